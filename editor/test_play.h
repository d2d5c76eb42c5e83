#pragma once

#include "document/puzzle_document.h"
#include "platform/i18n/translation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

// Test play: the held puzzle, written to a temporary file, played by the game at once.

inline constexpr const char* noGameProgramMessage = N_("Error: Cannot find the game to play on!");
inline constexpr const char* cannotStartGameMessage = N_("Error: Cannot start the game!");

// The game program the editor at `editorProgram` starts: `kradin` in the editor's own folder, as
// both are installed in one bin folder; else KradinWin in game/ beside the editor's folder, as
// the build tree lays them out. Nothing when neither is there.
std::optional<std::filesystem::path> FindGameProgram(const std::filesystem::path& editorProgram);

// Writes the document as a puzzle file, through the document's writer, to a new temporary file in
// $TMPDIR (else /tmp). The document itself is left as it is: nothing is saved. The file's path,
// or why not, as a save would say it.
Result<std::filesystem::path> WriteTrialPuzzle(const PuzzleDocument& document,
                                               EntropySource& entropy);

// The game's command line that plays `puzzle` straight away at Easy in `gameFolder`.
std::vector<std::string> TrialCommandLine(const std::filesystem::path& game,
                                          const std::filesystem::path& puzzle,
                                          const std::filesystem::path& gameFolder);

// Starts the game found beside the editor at `editorProgram` on the trial puzzle, in the
// player's game folder, and removes the puzzle file once the game has ended. The game's process
// id, or why not (the file is then removed at once).
Result<long> PlayTrialPuzzle(const std::filesystem::path& editorProgram,
                             const std::filesystem::path& puzzle);

} // namespace kradin
