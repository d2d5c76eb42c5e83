#pragma once

#include "platform/result/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kradin {

// Where the game and the settings tool work when no folder is named: KradinWin and KradinTool in
// the folder they are started in, as they always have; the installed kradin and kradin-settings
// in the player's own game folder.
enum class StartFolder { Working, Player };

// The game folder of an installed game, one per player: "kradin" in the XDG data folder,
// `xdgDataHome` when it is an absolute path, else "~/.local/share". Refused when neither that nor
// `home` gives an absolute path. Either may be null, as an unset variable reads.
Result<std::filesystem::path> PlayerGameFolder(const char* xdgDataHome, const char* home);

// The same for the running program, from its environment.
Result<std::filesystem::path> PlayerGameFolder();

// The folder a program works in: the one `named` on its command line, else the folder it is
// started in (none) or the player's game folder, as `bare` says.
Result<std::optional<std::filesystem::path>>
ChooseGameFolder(const std::optional<std::string>& named, StartFolder bare);

// The folder a program works in when none is named: the working folder or the player's game
// folder, as `bare` says; nothing when the player's cannot be found.
std::optional<std::filesystem::path> BareGameFolder(StartFolder bare);

// The game's own data as installed with the program: `fromProgram` taken from the folder that
// holds the running program.
std::filesystem::path DataBesideProgram(const std::filesystem::path& fromProgram);

// Makes the game folder when it is missing and completes it from the game's data (`data`, laid
// out as a game folder) and the title font. Puzzles/, Saves/ and Sounds/ are made; a bundled
// puzzle is copied only when its file is missing, so its identity, which keys saved games and
// best times, never changes under the player (unless the player's copies of two bundled puzzles
// share one identity, when they are replaced); the game's own files (pictures, effects, the
// title font as k-title.ttf) are replaced when they differ, each whole or not at all. Nothing
// else is touched: the player's puzzles, Saves/, config.ini, scores.kds and skin.cfg stay.
// Fails with the reason when the folder cannot be made or completed.
Outcome<> CompleteGameFolder(const std::filesystem::path& data,
                             const std::filesystem::path& titleFont,
                             const std::filesystem::path& folder);

} // namespace kradin
