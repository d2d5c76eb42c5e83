#pragma once

#include "formats/puzzle_file.h"
#include "formats/replay_file.h"
#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/move_history.h"
#include "platform/random/random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

// The puzzle being played: its header and file, the model (the one holder of the position), the
// moves with their history and the box's geometry. Each load replaces all of it; its pictures,
// squares and buffers are the renderer's.
struct LoadedPuzzle {
    PuzzleHeader currentHeader{};
    std::string currentFileName;
    BoxShell shell;
    std::int32_t moveCount = 0;
    MoveHistory history;
    // Whether a slide of this sitting was taken back: such a game is finished with help.
    bool undoUsed = false;
    std::int32_t bestSeconds = -1;
    PlayFlags flags;
    PuzzleGeometry geometry;
    // The seed of the game's shuffle; none for a game continued from a saved game.
    std::optional<std::uint32_t> seed;
    // Every slide of the game since its shuffle, as its replay keeps them.
    std::vector<ReplaySlide> slides;

    std::int32_t spaceBlock() const { return shell.spaceBlock(); }
};

// The solved puzzle of a header the game's reader accepted: the box with a space block drawn
// The solved puzzle of a header the game's reader accepted: the box with a space block drawn
// from `random` and the geometry. Nothing for a header whose sizes or block count the box refuses.
std::optional<LoadedPuzzle> BuildLoadedPuzzle(const PuzzleHeader& header,
                                              const std::string& fileName, RandomSource& random);

} // namespace kradin
