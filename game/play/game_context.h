#pragma once

#include "formats/replay_file.h"
#include "game/play/best_times.h"
#include "game/play/catalogue.h"
#include "game/play/statistics.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/puzzle/shuffle.h"
#include "game/puzzle/solver.h"
#include "game/puzzle/view_orientation.h"
#include "game/shell/shell_context.h"

#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace kradin {

class PuzzleRenderer;

// The game's whole state: what the shell holds, the puzzles on offer and their best times, the
// chosen difficulty, and the puzzle being played with its view and its drawing.
struct GameContext : ShellContext {
    PuzzleCatalogue catalogue;
    BestTimes bestTimes;
    // With statistics on: every puzzle's games, read at start and written as they change.
    Statistics statistics;
    // The game clock when this sitting of the game began, for the time played.
    float sittingStartSeconds = 0.0f;
    // What the last finished game did to its statistics, for the completion screen.
    FinishRecorded lastFinish;
    // The difficulty chosen on the puzzle selection screen; Easy at every start.
    Difficulty difficulty = Difficulty::Easy;
    LoadedPuzzle puzzle;
    // The puzzle is played on trial, straight from a file named on the command line: nothing of
    // its games is kept in the game folder (no saved game, no best time), since the file may be
    // gone once it has been tried.
    bool onTrial = false;
    // How the box is seen: its turn, the zoom and the sides facing the viewer and the top.
    BoxView view;
    // The calendar time in whole seconds, which seeds each new game's shuffle.
    std::function<std::time_t()> calendarTime = [] { return std::time(nullptr); };
    // The solver helped this game (a hint or a solve, with hints on): it keeps no best time, and
    // its saved game is marked so that it stays helped when continued.
    bool helpUsed = false;
    // A solution the pause menu's Solve asked for, for the gameplay screen to play from its next
    // tick.
    std::optional<std::vector<SolverSlide>> solutionToPlay;
    // A replay handed to the replay screen to be watched from its start; it takes it up.
    std::optional<Replay> replayToWatch;
    // The loaded puzzle's textures and buffers, beside the display; null until it exists.
    PuzzleRenderer* puzzleRenderer = nullptr;
};

} // namespace kradin
