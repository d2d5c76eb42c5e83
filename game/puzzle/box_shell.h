#pragma once

#include "formats/box_size.h"
#include "platform/random/random.h"
#include "platform/result/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kradin {

// Where the space moves inside one side's grid.
enum class SlideDirection : std::int32_t {
    SpaceUp = 0,
    SpaceDown = 1,
    SpaceLeft = 2,
    SpaceRight = 3
};

// The tile of a given side that a given block carries.
constexpr std::int32_t TileId(std::int32_t block, int side) {
    return 6 * block + side;
}

// One side of the box as a grid of cells, stored row by row; row 0 is the top of the side's
// picture and column 0 its left edge, seen from outside the box.
struct SideGrid {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::int32_t> cells;     // the block in each cell
    std::vector<std::int32_t> homeTiles; // the TileId that belongs in each cell when solved
};

// A cubelet of the box: x from left to right, y from bottom to top, z from front to back.
struct Cubelet {
    int x = 0;
    int y = 0;
    int z = 0;
    friend bool operator==(const Cubelet&, const Cubelet&) = default;
};

// Flags the gameplay screen keeps beside the model for its side map and completion test.
struct PlayFlags {
    std::array<std::uint8_t, SideCount> sideWhole{};
};

// What a slide changed: the block that moved, from the position (home cube) it stood in, where
// the space now is, to the one the space left.
struct BlockMove {
    std::int32_t block = -1;
    std::int32_t from = -1;
    std::int32_t to = -1;
    friend bool operator==(const BlockMove&, const BlockMove&) = default;
};

enum class RestoreError { WrongLength, BlockOutOfRange, RepeatedBlock, SpaceOutOfRange };

// The puzzle: which block sits in each cell of each side. A block on an edge or a corner is held
// in two or three grids; every change copies the changed borders so that all copies agree.
class BoxShell {
public:
    // The solved box with spaceBlock as the space. False, with nothing changed, for a dimension
    // outside 2..16 or a space block that is not one of the box's blocks.
    bool Create(int width, int height, int depth, std::int32_t spaceBlock);
    // Puts the blocks where stateVector says (one entry per home position). The input is checked
    // whole before anything changes: it must be a permutation of the box's blocks.
    Outcome<RestoreError> Restore(std::span<const std::int32_t> stateVector,
                                  std::int32_t spaceBlock);
    // The current position, one block per home position.
    void Serialize(std::vector<std::int32_t>& stateVector) const;

    // The first cell of the side that holds the space, or -1.
    int FindSpace(int side) const;
    // A side that holds the space, searched from one draw mod 6; -1 if none.
    int PickSpaceSide(RandomSource& random) const;
    // Moves the space one cell inside the side's grid; what moved, or nothing (nothing changes)
    // when the space is not on that side or would leave the grid.
    std::optional<BlockMove> Slide(int side, SlideDirection direction);
    // Copies the side's borders into the neighbouring sides whose touched flag is set.
    void CopyEdges(int side);
    // Sets the touched flags to the side and the neighbours across the borders of cells t and i.
    void MarkTouched(int side, int t, int i);
    // Re-examines the touched sides and records in sideWhole whether each shows its whole
    // picture; true when all six do.
    bool UpdateWholeSides(PlayFlags& flags);
    // The same for all six sides, touched or not: what play starts from, so that its first frame
    // shows every side as it is.
    bool ExamineAllSides(PlayFlags& flags);

    // The cubelet that a cell of a side shows (side 0..5, row and column inside its grid).
    Cubelet CellCubelet(int side, int row, int column) const;

    // Read-only views for the drawing and the tests; side 0..5.
    const SideGrid& grid(int side) const { return grids_[side]; }
    const std::array<std::uint8_t, SideCount>& touched() const { return touched_; }
    std::int32_t spaceBlock() const { return spaceBlock_; }
    std::int32_t blockCount() const { return blockCount_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }

private:
    struct HomePosition {
        int side;
        int cell;
    };
    // One row of the shared-border table, resolved to cell indices for the current size.
    struct BorderCopy {
        int target;
        int sourceStart;
        int sourceStride;
        int targetStart;
        int targetStride;
        int count;
    };

    void BuildGrids();
    void PlaceAtHomePositions(std::span<const std::int32_t> blocks);
    void SetCell(int side, int cell, std::int32_t block);
    void CountWrongCells();
    bool ExamineSides(PlayFlags& flags, bool all);
    int CellOfCubelet(std::int32_t cubelet, int side) const {
        return cubeletCells_[cubelet * SideCount + side];
    }

    int width_ = 0;
    int height_ = 0;
    int depth_ = 0;
    std::int32_t blockCount_ = 0;
    std::array<std::uint8_t, SideCount> touched_{};
    std::array<SideGrid, SideCount> grids_;
    std::int32_t spaceBlock_ = -1;

    // Caches that keep a slide and the whole test independent of the grid size; they change
    // no result. A cubelet is named by the home block of its cells.
    std::vector<HomePosition> homePositions_;
    std::vector<int> cubeletCells_;  // per cubelet and side: the cell showing it, or -1
    std::int32_t spaceCubelet_ = -1; // the cubelet the space is in, -1 before Create
    std::array<int, SideCount> wrongCells_{};
    std::array<std::array<BorderCopy, 4>, SideCount> borderCopies_{};
};

} // namespace kradin
