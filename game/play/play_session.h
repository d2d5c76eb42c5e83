#pragma once

#include "formats/replay_file.h"
#include "game/puzzle/commands.h"
#include "game/puzzle/game_code.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/puzzle/shuffle.h"
#include "game/puzzle/solver.h"
#include "platform/i18n/translation.h"
#include "platform/random/random.h"
#include "platform/result/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

struct GameContext;
class PuzzleRenderer;

namespace gpu {
class Device;
}

inline constexpr const char* damagedPuzzleFile = N_("Error: Puzzle file is damaged!");

// Reads a puzzle file whole and makes it the puzzle to play: the six side textures, the solved
// box with a space block drawn from `random`, its geometry and its buffers. A file that is
// damaged, or whose sizes or block count the game cannot play, is refused. Everything is made
// aside and replaces `puzzle` and `renderer` only once all of it succeeded; on failure both stay
// as they were.
Outcome<> LoadPuzzle(gpu::Device& device, const std::filesystem::path& path,
                     const std::string& fileName, RandomSource& random, LoadedPuzzle& puzzle,
                     PuzzleRenderer& renderer);

// The catalogue's puzzle file `fileName` made the puzzle to play, with its best time at the
// chosen difficulty. Needs the display and the puzzle renderer.
Outcome<> LoadCataloguePuzzle(GameContext& context, const std::string& fileName);

// The puzzle file at `path`, wherever it lies, made the puzzle to play on trial (see
// GameContext::onTrial), with no best time. Needs the display and the puzzle renderer.
Outcome<> LoadTrialPuzzle(GameContext& context, const std::filesystem::path& path);

// Whether the loaded puzzle has a saved game at the chosen difficulty.
bool HasSavedGame(const GameContext& context);

// A new game of the loaded puzzle: shuffled for the chosen difficulty, no moves, the clock at
// zero. No game starts when the box cannot be shuffled (it was never made from a puzzle file)
// or play cannot start.
Outcome<> StartNewGame(GameContext& context);

// A new game of the loaded puzzle shuffled from `seed`: with game codes the space block comes
// from the seed too, so that the seed and the puzzle give the whole start; without them the
// shuffle is the original's, seeded with `seed`.
Outcome<> StartSeededGame(GameContext& context, std::uint32_t seed);

// The game in progress started again from its shuffle: the same start, no moves, the clock at
// zero. Refused for a game continued from a saved game, whose shuffle is not known.
Outcome<> RestartGame(GameContext& context);

// The game's code, for a game whose seed is known.
std::optional<std::string> CurrentGameCode(const GameContext& context);

// Loads the catalogue's puzzle the code names and starts its shuffle at its difficulty; refused,
// saying so, when no puzzle of Puzzles/ has the code's tag.
Outcome<> StartGameFromCode(GameContext& context, const GameCode& code);

// The finished game as a replay: its puzzle, difficulty, seed, space and slides.
std::optional<Replay> FinishedReplay(const GameContext& context);

// With replays on, keeps the finished game in Replays/, and as the best of its puzzle and
// difficulty when it is unaided and faster than the best kept (fewer moves deciding a tie).
Outcome<> KeepReplay(GameContext& context);

// Where the best game of a puzzle and difficulty is kept.
std::filesystem::path BestReplayPath(const std::filesystem::path& gameFolder,
                                     std::string_view puzzleId, Difficulty difficulty);

// The saved game of the loaded puzzle, checked whole before anything changes, with its moves, its
// time and the puzzleId it was saved under.
Outcome<> ContinueSavedGame(GameContext& context);

// Readies play on the loaded puzzle once its model holds the position to play: the blocks'
// squares go where the model has the blocks and reach the GPU, the history starts empty, the clock
// restarts (from zero for a new game), the box turns the side holding the space towards the viewer,
// and the side map shows which sides are whole from the first frame. Refused, as
// PuzzleRenderer::UploadPosition refuses, when the puzzle's buffers cannot take the geometry.
Outcome<> PreparePlay(GameContext& context, bool resetClock);

enum class SlideOutcome { Refused, Moved, Completed };

// What a command's slides changed in the model, for the screen to sound and the renderer and the
// animation to show: the outcome of the last slide made, and every block moved, in the order
// they moved. Nothing moved when refused.
struct SlidesMade {
    SlideOutcome outcome = SlideOutcome::Refused;
    std::vector<BlockMove> moves;
};

// Slides a block on the side facing the viewer for a movement command: the move is counted and
// the slide goes into the history (an action of its own unless the history has one open).
// Completed when the slide made all six sides whole.
SlidesMade SlideBlock(GameContext& context, GameCommand command);

// Makes a slide the solver gave (a hint's, a solution's), which may be on any side: counted,
// into the history as a slide of its own, and the game marked as helped.
SlidesMade SolverSlideAction(GameContext& context, SolverSlide slide);

// Takes the history's last action back: its slides reversed, last first, each counted as a move
// and tested for completion as any slide is. Refused, with nothing changed, when there is none.
SlidesMade UndoAction(GameContext& context);
// Makes the last action taken back again, each slide counted as a move.
SlidesMade RedoAction(GameContext& context);

// Writes the game in progress as the saved game of the puzzle and difficulty, marked beside it
// when the solver helped (and any old mark removed when it did not); on failure the saved game
// already there stays whole. A game on trial is left without writing anything.
Outcome<> SaveGame(GameContext& context);

// Removes the saved game of the finished puzzle and difficulty, and its mark; none for a puzzle
// on trial.
void ForgetSavedGame(GameContext& context);

// Puts the finished game's time into the best times of its puzzle and difficulty, and the table
// into scores.kds; a puzzle on trial, or a game the solver helped, keeps no time.
void RecordBestTime(GameContext& context);

// Whether the game in play was helped on its way (a slide taken back, a hint or Solve), so that
// its finish does not count as unaided.
bool UsedHelp(const GameContext& context);

// With statistics on, counts the finished game (its solve, its time played and, unaided, its time
// and moves against the best) and writes statistics.txt; keeps what it did in lastFinish. A failed
// write is not reported: the table in memory keeps the count and the next write has it. Nothing is
// counted for a puzzle on trial.
void CountFinishedGame(GameContext& context);

// With statistics on, counts the time of the sitting that is ending while the game is left
// unfinished (saved, given up, or the window closed in play).
void CountSittingLeft(GameContext& context);

// "Easy", "Medium", "Hard" or "Impossible".
const char* DifficultyName(Difficulty difficulty);

// The play clock as the status panel shows it, "h:mm:ss".
std::string ClockText(float gameSeconds);

} // namespace kradin
