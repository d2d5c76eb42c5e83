/*
 * Makes a fresh solved puzzle from a header, checking its sizes and block count before anything is
 * drawn or built.
 */
#include "game/puzzle/loaded_puzzle.h"

namespace kradin {

std::optional<LoadedPuzzle> BuildLoadedPuzzle(const PuzzleHeader& header,
                                              const std::string& fileName, RandomSource& random) {
    if (!BoxSizeInRange(header.width, header.height, header.depth) ||
        header.blockCount != BlockCount(header.width, header.height, header.depth)) {
        return std::nullopt;
    }
    const std::int32_t blockCount = header.blockCount;
    LoadedPuzzle puzzle;
    puzzle.currentHeader = header;
    puzzle.currentFileName = fileName;
    // The check above keeps the divisor above zero, and a header it refuses uses up no draw.
    const std::int32_t space = random.Next() % blockCount;
    if (!puzzle.shell.Create(header.width, header.height, header.depth, space)) {
        return std::nullopt;
    }
    // Needs the created shell, whose sizes and home tiles it reads.
    puzzle.geometry.Build(puzzle.shell);
    return puzzle;
}

} // namespace kradin
