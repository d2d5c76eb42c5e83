#pragma once

#include "formats/game_folder.h"
#include "game/puzzle/shuffle.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kradin {

// A puzzle file to play at once (--play), shuffled at the difficulty of --difficulty; or a
// replay to watch at once (--replay), with no puzzle.
struct PlayRequest {
    std::filesystem::path puzzle; // absolute, as it was named before the game folder was entered
    Difficulty difficulty = Difficulty::Easy;
    // --seed: the shuffle of that seed, as a game code gives it.
    std::optional<std::uint32_t> seed;
    // --replay: absolute, as --play's puzzle is.
    std::optional<std::filesystem::path> replay;
};

// Reads the game's command line and enters the folder the game plays in: the working folder as
// it is, or the folder named with --folder (the player's game folder when `bare` says so), made
// and completed from the game's installed data first. Gives nothing when the game is to be
// played there, with `play` set when a puzzle is to be played straight away; or the exit code
// when it is to end at once: after --help or --version, a command line it does not take, a
// folder made with --prepare, or a folder that cannot be made, which is said on standard error
// and, when the game was to be played, in a message box.
std::optional<int> EnterGameFolder(int argc, char** argv, StartFolder bare,
                                   std::optional<PlayRequest>& play);

} // namespace kradin
