#include "cli/solve_command.h"

#include "cli/puzzle_tool.h"
#include "formats/file_io.h"
#include "formats/puzzle_file.h"
#include "game/puzzle/solver.h"

#include <array>
#include <cstring>

namespace kradin {
namespace {

constexpr std::array<const char*, SideCount> sideWords = {"front", "right", "back",
                                                          "left",  "top",   "bottom"};
constexpr std::array<const char*, 4> directionWords = {"up", "down", "left", "right"};

// Where the saved game's fields lie: the puzzle's identity (33 bytes), then the block count,
// the space block, the move count and the clock, then the block at each home position.
constexpr std::size_t blockCountOffset = 33;
constexpr std::size_t spaceBlockOffset = 37;
constexpr std::size_t positionOffset = 49;

std::int32_t FieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

int Refuse(std::ostream& err, const std::string& problem) {
    err << "kradin-puzzle: " << problem << "\n";
    return toolFailure;
}

} // namespace

int RunSolve(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err) {
    const std::string& puzzlePath = parsed.operands[0];
    const std::string& savePath = parsed.operands[1];
    const PuzzleReadResult puzzle = ReadPuzzleHeaderForGame(puzzlePath);
    if (!puzzle) {
        return Refuse(err, puzzlePath + ": " + puzzle.message());
    }
    const PuzzleHeader& header = puzzle->header;
    BoxShell shell;
    if (!shell.Create(header.width, header.height, header.depth, 0)) {
        return Refuse(err, puzzlePath + ": not a box the game can play");
    }
    const std::int32_t blockCount = shell.blockCount();
    const std::size_t size = positionOffset + 4 * static_cast<std::size_t>(blockCount);
    // One byte more than a good save holds, to tell a longer file from a good one.
    const auto bytes = ReadFileBytes(savePath, size + 1);
    if (!bytes) {
        return Refuse(err, savePath + ": cannot be read");
    }
    if (bytes->size() < positionOffset || FieldAt(*bytes, blockCountOffset) != blockCount) {
        return Refuse(err, savePath + ": not a saved game of this puzzle");
    }
    if (bytes->size() != size) {
        return Refuse(err, savePath + ": damaged (not as long as its fields say)");
    }
    std::vector<std::int32_t> position(static_cast<std::size_t>(blockCount));
    std::memcpy(position.data(), bytes->data() + positionOffset, 4 * position.size());
    const Outcome<RestoreError> restored =
        shell.Restore(position, FieldAt(*bytes, spaceBlockOffset));
    if (!restored) {
        return Refuse(err, savePath + ": damaged (" + restored.message() + ")");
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
    for (const SolverSlide& slide : *solution) {
        out << sideWords[static_cast<std::size_t>(slide.side)] << " "
            << directionWords[static_cast<std::size_t>(slide.direction)] << "\n";
    }
    return toolSuccess;
}

} // namespace kradin
