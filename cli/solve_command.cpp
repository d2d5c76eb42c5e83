/*
 * Works out the slides that finish a saved game, or just their number and a lower bound. The
 * puzzle file supplies the box's dimensions, the box built from them supplies the block count, and
 * that count decides how long a good save is; the parsed save is then restored into the same box,
 * which goes to the solver. Each step needs the one before it, so the order is fixed. The first
 * failure writes one line to `err` and returns the failure code, with nothing yet written to
 * `out`.
 */
#include "cli/solve_command.h"

#include "cli/puzzle_tool.h"
#include "formats/file_io.h"
#include "formats/puzzle_file.h"
#include "formats/saved_game_file.h"
#include "game/puzzle/solver.h"
#include "platform/i18n/translation.h"

#include <array>
#include <string>

namespace kradin {
namespace {

// Indexed by the numeric value of a slide's side, so the words must stay in the order of that
// enumeration.
constexpr std::array<const char*, SideCount> sideWords = {"front", "right", "back",
                                                          "left",  "top",   "bottom"};
// Indexed the same way by a slide's direction; a changed order would print wrong moves without any
// error.
constexpr std::array<const char*, 4> directionWords = {"up", "down", "left", "right"};

// What a saved game that does not fit the puzzle is, in the tool's words.
std::string SaveProblem(SavedGameError error) {
    switch (error) {
    case SavedGameError::WrongBlockCount:
        return Translate("not a saved game of this puzzle");
    case SavedGameError::WrongSize:
        return Translate("damaged (not as long as its fields say)");
    case SavedGameError::BadCounters:
        return Translate("damaged (a negative move count, or a clock that is not a time)");
    case SavedGameError::CannotOpen:
    case SavedGameError::BadPosition:
        // These kinds have no wording of their own here and leave the switch for the plain
        // "damaged" below.
        break;
    }
    return Translate("damaged");
}

int Refuse(std::ostream& err, const std::string& problem) {
    err << "kradin-puzzle: " << problem << "\n";
    return toolFailure;
}

} // namespace

int RunSolve(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    // Both operands must be present by now, as indexing does not check the count.
    const std::string& puzzlePath = parsed.operands[0];
    const std::string& savePath = parsed.operands[1];
    const PuzzleReadResult puzzle = ReadPuzzleHeaderForGame(puzzlePath);
    if (!puzzle) {
        return Refuse(err, puzzlePath + ": " + puzzle.message());
    }
    const PuzzleHeader& header = puzzle->header;
    BoxShell shell;
    if (!shell.Create(header.width, header.height, header.depth, 0)) {
        return Refuse(err, Filled(Translate("%s: not a box the game can play"), {puzzlePath}));
    }
    const std::int32_t blockCount = shell.blockCount();
    // One byte more than a good save holds, to tell a longer file from a good one.
    const auto bytes = ReadFileBytes(savePath, SavedGameSize(blockCount) + 1);
    if (!bytes) {
        return Refuse(err, Filled(Translate("%s: cannot be read"), {savePath}));
    }
    const SavedGameParse saved = ParseSavedGame(bytes->data(), bytes->size(), blockCount);
    if (!saved) {
        return Refuse(err, savePath + ": " + SaveProblem(saved.kind()));
    }
    const Outcome<RestoreError> restored = shell.Restore(saved->stateVector, saved->spaceBlock);
    if (!restored) {
        return Refuse(err, Filled(Translate("%s: damaged (%s)"), {savePath, restored.message()}));
    }
    const auto solution = SolveBox(shell);
    if (!solution) {
        return Refuse(err, savePath + ": " + solution.message());
    }
    if (parsed.Has("--count")) {
        out << "slides " << solution->size() << "\nlower_bound " << SolutionLowerBound(shell)
            << "\n";
        return toolSuccess;
    }
    // A solution without slides prints nothing and still succeeds.
    for (const SolverSlide& slide : *solution) {
        out << sideWords[static_cast<std::size_t>(slide.side)] << " "
            << directionWords[static_cast<std::size_t>(slide.direction)] << "\n";
    }
    return toolSuccess;
}

} // namespace kradin
