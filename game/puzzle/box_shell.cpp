/*
 * Models a box whose six sides are grids of block numbers, one block being the space that a slide
 * swaps with a neighbour. A cubelet on an edge or corner shows on two or three sides, so a change
 * on one side is copied across the shared borders to the others. Create must succeed first: it
 * sizes the grids, numbers the home positions and records the solved tiles. Restore and Serialize
 * pass a position in and out as one block per home position. Slide marks the sides it touched, and
 * UpdateWholeSides reads and clears those marks.
 */
#include "game/puzzle/box_shell.h"

#include <algorithm>
#include <numeric>

namespace kradin {
namespace {

enum class Axis { Width, Height, Depth };

// A cubelet coordinate as a function of a cell's row and column; Last is the axis size - 1.
enum class Coord { Zero, Last, Row, Column, LastMinusRow, LastMinusColumn };

// Width goes with x, height with y and depth with z. Row 0 of the four upright sides is the upper
// edge, where y is greatest, hence their LastMinusRow.
struct SideShape {
    Axis columns;
    Axis rows;
    Coord x;
    Coord y;
    Coord z;
};

// Grid size of each side and the cubelet that cell (row, column) shows.
constexpr std::array<SideShape, SideCount> SideShapes = {{
    {Axis::Width, Axis::Height, Coord::Column, Coord::LastMinusRow, Coord::Zero},          // Front
    {Axis::Depth, Axis::Height, Coord::Last, Coord::LastMinusRow, Coord::Column},          // Right
    {Axis::Width, Axis::Height, Coord::LastMinusColumn, Coord::LastMinusRow, Coord::Last}, // Back
    {Axis::Depth, Axis::Height, Coord::Zero, Coord::LastMinusRow, Coord::LastMinusColumn}, // Left
    {Axis::Width, Axis::Depth, Coord::Column, Coord::Last, Coord::LastMinusRow},           // Top
    {Axis::Width, Axis::Depth, Coord::Column, Coord::Zero, Coord::Row},                    // Bottom
}};

// A row or column index along a shared border, n running over the border.
enum class Along { First, Last, N, LastMinusN };

// Target[targetRow][targetColumn] = Source[sourceRow][sourceColumn], four rows per source side in
// the order the copies are made.
struct SharedBorder {
    int source;
    int target;
    Along targetRow;
    Along targetColumn;
    Along sourceRow;
    Along sourceColumn;
};

using enum Along;
// Both ends of an entry must name the same cubelet under SideShapes. In the first one, front cell
// (n, last column) and right cell (n, 0) both show x = width - 1, y = height - 1 - n, z = 0.
constexpr std::array<SharedBorder, 4 * SideCount> SharedBorders = {{
    {SideFront, SideRight, N, First, N, Last},
    {SideFront, SideLeft, N, Last, N, First},
    {SideFront, SideTop, Last, N, First, N},
    {SideFront, SideBottom, First, N, Last, N},
    {SideRight, SideBack, N, First, N, Last},
    {SideRight, SideFront, N, Last, N, First},
    {SideRight, SideTop, LastMinusN, Last, First, N},
    {SideRight, SideBottom, N, Last, Last, N},
    {SideBack, SideLeft, N, First, N, Last},
    {SideBack, SideRight, N, Last, N, First},
    {SideBack, SideTop, First, LastMinusN, First, N},
    {SideBack, SideBottom, Last, LastMinusN, Last, N},
    {SideLeft, SideFront, N, First, N, Last},
    {SideLeft, SideBack, N, Last, N, First},
    {SideLeft, SideTop, N, First, First, N},
    {SideLeft, SideBottom, LastMinusN, First, Last, N},
    {SideTop, SideFront, First, N, Last, N},
    {SideTop, SideRight, First, N, LastMinusN, Last},
    {SideTop, SideBack, First, LastMinusN, First, N},
    {SideTop, SideLeft, First, N, N, First},
    {SideBottom, SideFront, Last, N, First, N},
    {SideBottom, SideRight, Last, N, N, Last},
    {SideBottom, SideBack, Last, LastMinusN, Last, N},
    {SideBottom, SideLeft, Last, N, LastMinusN, First},
}};

// The side across each border of a side's grid.
struct BorderNeighbours {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

// Has to agree with SharedBorders: a neighbour left out here is not marked after a slide, and
// CopyEdges would then skip it and leave old blocks in its cells.
constexpr std::array<BorderNeighbours, SideCount> TouchedNeighbours = {{
    {SideTop, SideBottom, SideLeft, SideRight}, // Front
    {SideTop, SideBottom, SideFront, SideBack}, // Right
    {SideTop, SideBottom, SideRight, SideLeft}, // Back
    {SideTop, SideBottom, SideBack, SideFront}, // Left
    {SideBack, SideFront, SideLeft, SideRight}, // Top
    {SideFront, SideBack, SideLeft, SideRight}, // Bottom
}};

bool ValidSide(int side) {
    return side >= 0 && side < SideCount;
}

int AxisSize(Axis axis, int width, int height, int depth) {
    switch (axis) {
    case Axis::Width:
        return width;
    case Axis::Height:
        return height;
    case Axis::Depth:
        return depth;
    }
    return 0;
}

int CoordValue(Coord coord, int axisSize, int row, int column) {
    switch (coord) {
    case Coord::Zero:
        return 0;
    case Coord::Last:
        return axisSize - 1;
    case Coord::Row:
        return row;
    case Coord::Column:
        return column;
    case Coord::LastMinusRow:
        return axisSize - 1 - row;
    case Coord::LastMinusColumn:
        return axisSize - 1 - column;
    }
    return 0;
}

int AlongValue(Along along, int size, int n) {
    switch (along) {
    case First:
        return 0;
    case Last:
        return size - 1;
    case N:
        return n;
    case LastMinusN:
        return size - 1 - n;
    }
    return 0;
}

int BorderCell(const SideGrid& grid, Along row, Along column, int n) {
    return AlongValue(row, grid.rows, n) * grid.columns + AlongValue(column, grid.columns, n);
}

// Tells a border that runs down a column, and so is as long as the grid has rows, from one that
// runs along a row.
bool RunsAlongRows(Along along) {
    return along == N || along == LastMinusN;
}

// A refused position, with why in words.
Failure<RestoreError> Refused(RestoreError error) {
    switch (error) {
    case RestoreError::WrongLength:
        return {error, "the position does not hold one block for every home position"};
    case RestoreError::BlockOutOfRange:
        return {error, "the position holds a block number outside the box"};
    case RestoreError::RepeatedBlock:
        return {error, "the position holds a block more than once"};
    case RestoreError::SpaceOutOfRange:
        return {error, "the space block is outside the box"};
    }
    return {error, "the position is refused"};
}

} // namespace

bool BoxShell::Create(int width, int height, int depth, std::int32_t spaceBlock) {
    // Both arguments are checked before any member is written, so a refusal leaves the box as it
    // was.
    if (!BoxSizeInRange(width, height, depth)) {
        return false;
    }
    const std::int32_t count = BlockCount(width, height, depth);
    if (spaceBlock < 0 || spaceBlock >= count) {
        return false;
    }
    width_ = width;
    height_ = height;
    depth_ = depth;
    blockCount_ = count;
    BuildGrids();

    // In the solved box home position k holds block k. The placing runs while homeTiles is still
    // -1, so the wrong-cell counts mean nothing until CountWrongCells at the end.
    std::vector<std::int32_t> solved(count);
    std::iota(solved.begin(), solved.end(), 0);
    PlaceAtHomePositions(solved);

    // Maps a cubelet and a side to the cell showing it, -1 where the cubelet is not on that side.
    // Because the box is solved at this moment, the block number in a cell is also the number of
    // its cubelet.
    cubeletCells_.assign(static_cast<std::size_t>(count) * SideCount, -1);
    for (int side = 0; side < SideCount; ++side) {
        SideGrid& grid = grids_[side];
        for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
            grid.homeTiles[cell] = TileId(grid.cells[cell], side);
            cubeletCells_[grid.cells[cell] * SideCount + side] = static_cast<int>(cell);
        }
    }
    // The two start out equal. Afterwards slides leave spaceBlock_ alone and change spaceCubelet_,
    // the place where that block is.
    spaceBlock_ = spaceBlock;
    spaceCubelet_ = spaceBlock;
    CountWrongCells();
    return true;
}

// Sizes the grids, walks them in home-numbering order (a cell gets the next number when its
// cubelet has none yet) and resolves the shared-border table for this size.
void BoxShell::BuildGrids() {
    for (int side = 0; side < SideCount; ++side) {
        SideGrid& grid = grids_[side];
        grid.columns = AxisSize(SideShapes[side].columns, width_, height_, depth_);
        grid.rows = AxisSize(SideShapes[side].rows, width_, height_, depth_);
        grid.cells.assign(static_cast<std::size_t>(grid.columns) * grid.rows, -1);
        grid.homeTiles.assign(grid.cells.size(), -1);
    }

    std::vector<std::uint8_t> numbered(static_cast<std::size_t>(width_) * height_ * depth_, 0);
    homePositions_.clear();
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = grids_[side];
        for (int cell = 0; cell < grid.columns * grid.rows; ++cell) {
            const Cubelet c = CellCubelet(side, cell / grid.columns, cell % grid.columns);
            // Gives every cubelet of the box its own slot, inner ones included. With width 3,
            // height 4 and depth 5, cubelet (1, 2, 3) lands at (1 * 4 + 2) * 5 + 3 = 33.
            std::uint8_t& seen = numbered[(c.x * height_ + c.y) * depth_ + c.z];
            if (!seen) {
                seen = 1;
                // The index in this list is the number used in state vectors, so another walking
                // order would change what an existing vector means. In a 3 by 3 by 3 box the sides
                // add 9, 6, 6, 3, 1 and 1 positions, 26 in all.
                homePositions_.push_back({side, cell});
            }
        }
    }

    std::array<int, SideCount> copiesPerSource{};
    for (const SharedBorder& border : SharedBorders) {
        const SideGrid& source = grids_[border.source];
        const SideGrid& target = grids_[border.target];
        // Each border becomes a start and a stride, taken from its cells 0 and 1. On a grid of 4
        // columns the last column starts at cell 3 with stride 4; the first row run backwards
        // starts at 3 with stride -1.
        const int sourceStart = BorderCell(source, border.sourceRow, border.sourceColumn, 0);
        const int targetStart = BorderCell(target, border.targetRow, border.targetColumn, 0);
        borderCopies_[border.source][copiesPerSource[border.source]++] = {
            border.target,
            sourceStart,
            BorderCell(source, border.sourceRow, border.sourceColumn, 1) - sourceStart,
            targetStart,
            BorderCell(target, border.targetRow, border.targetColumn, 1) - targetStart,
            RunsAlongRows(border.sourceRow) ? source.rows : source.columns,
        };
    }
}

// Home positions take the given blocks, the other cells are cleared, and the border copies of
// all six sides fill them in.
void BoxShell::PlaceAtHomePositions(std::span<const std::int32_t> blocks) {
    for (SideGrid& grid : grids_) {
        std::fill(grid.cells.begin(), grid.cells.end(), -1);
    }
    for (std::size_t k = 0; k < homePositions_.size(); ++k) {
        grids_[homePositions_[k].side].cells[homePositions_[k].cell] = blocks[k];
    }
    // With every mark set, CopyEdges skips no target. The marks stay set, so the next
    // UpdateWholeSides looks at all six sides.
    touched_.fill(1);
    // The order matters. A cubelet's home cell is on the lowest-numbered side that shows it, so by
    // the time a side serves as source, the sides before it have filled its borders. Going
    // backwards would copy cleared cells over placed blocks.
    for (int side = 0; side < SideCount; ++side) {
        CopyEdges(side);
    }
}

// Counts from scratch, which is needed after PlaceAtHomePositions because that clears and fills
// cells without going through SetCell.
void BoxShell::CountWrongCells() {
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = grids_[side];
        int wrong = 0;
        for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
            wrong += TileId(grid.cells[cell], side) != grid.homeTiles[cell];
        }
        wrongCells_[side] = wrong;
    }
}

void BoxShell::SetCell(int side, int cell, std::int32_t block) {
    SideGrid& grid = grids_[side];
    std::int32_t& current = grid.cells[cell];
    if (current == block) {
        return;
    }
    const std::int32_t home = grid.homeTiles[cell];
    // Adds 1 when a right cell turns wrong, takes 1 off when a wrong one turns right, and adds 0
    // when one wrong block replaces another.
    wrongCells_[side] += static_cast<int>(TileId(block, side) != home) -
                         static_cast<int>(TileId(current, side) != home);
    current = block;
}

Outcome<RestoreError> BoxShell::Restore(std::span<const std::int32_t> stateVector,
                                        std::int32_t spaceBlock) {
    // All checks come before the first write, so a refused position changes nothing. The right
    // length, numbers in range and no repeats together mean that each block occurs exactly once,
    // so the loop at the end is sure to find the space.
    if (stateVector.size() != static_cast<std::size_t>(blockCount_)) {
        return Refused(RestoreError::WrongLength);
    }
    std::vector<std::uint8_t> seen(blockCount_, 0);
    for (std::int32_t block : stateVector) {
        if (block < 0 || block >= blockCount_) {
            return Refused(RestoreError::BlockOutOfRange);
        }
        if (seen[block]) {
            return Refused(RestoreError::RepeatedBlock);
        }
        seen[block] = 1;
    }
    if (spaceBlock < 0 || spaceBlock >= blockCount_) {
        return Refused(RestoreError::SpaceOutOfRange);
    }

    spaceBlock_ = spaceBlock;
    PlaceAtHomePositions(stateVector);
    CountWrongCells();
    // Home position k shows the cubelet whose home block is k.
    for (std::size_t k = 0; k < stateVector.size(); ++k) {
        if (stateVector[k] == spaceBlock) {
            spaceCubelet_ = static_cast<std::int32_t>(k);
        }
    }
    return Done{};
}

// Reading the home cells is enough, as the other cells repeat them. The result is in the form that
// Restore takes.
void BoxShell::Serialize(std::vector<std::int32_t>& stateVector) const {
    stateVector.resize(homePositions_.size());
    for (std::size_t k = 0; k < homePositions_.size(); ++k) {
        stateVector[k] = grids_[homePositions_[k].side].cells[homePositions_[k].cell];
    }
}

// Each grid holds a block at most once, so the cell showing the space's cubelet is the first
// (and only) cell holding the space.
int BoxShell::FindSpace(int side) const {
    if (!ValidSide(side) || spaceCubelet_ < 0) {
        return -1;
    }
    return CellOfCubelet(spaceCubelet_, side);
}

int BoxShell::PickSpaceSide(RandomSource& random) const {
    // Tries the sides in turn from a random one. With the space on sides 0 and 1, a start of 1
    // gives 1 and any other start gives 0.
    const int first = random.Next() % SideCount;
    for (int k = 0; k < SideCount; ++k) {
        const int side = (first + k) % SideCount;
        if (FindSpace(side) != -1) {
            return side;
        }
    }
    return -1;
}

std::optional<BlockMove> BoxShell::Slide(int side, SlideDirection direction) {
    const int i = FindSpace(side);
    if (i < 0) {
        return std::nullopt;
    }
    const SideGrid& grid = grids_[side];
    const int row = i / grid.columns;
    const int column = i % grid.columns;
    int t = 0;
    // The direction is that of the space; the block goes the opposite way. A step over the border
    // of this side's grid is refused before anything changes, even though the space may show on
    // the side beyond.
    switch (direction) {
    case SlideDirection::SpaceUp:
        if (row == 0) {
            return std::nullopt;
        }
        t = i - grid.columns;
        break;
    case SlideDirection::SpaceDown:
        if (row == grid.rows - 1) {
            return std::nullopt;
        }
        t = i + grid.columns;
        break;
    case SlideDirection::SpaceLeft:
        if (column == 0) {
            return std::nullopt;
        }
        t = i - 1;
        break;
    case SlideDirection::SpaceRight:
        if (column == grid.columns - 1) {
            return std::nullopt;
        }
        t = i + 1;
        break;
    default:
        return std::nullopt;
    }

    // Has to be read before the next line puts the space into cell t.
    const std::int32_t moved = grid.cells[t];
    SetCell(side, t, spaceBlock_);
    SetCell(side, i, moved);
    const std::int32_t left = spaceCubelet_;
    // A home tile belongs to the place and not to the block now in it, so dividing by SideCount
    // gives the cubelet at t whatever has been moved there.
    spaceCubelet_ = grid.homeTiles[t] / SideCount;
    // The marks must be set before CopyEdges, which passes over unmarked sides.
    MarkTouched(side, t, i);
    CopyEdges(side);
    // The block, the cubelet it came from, where the space now is, and the cubelet it went to.
    return BlockMove{moved, spaceCubelet_, left};
}

void BoxShell::MarkTouched(int side, int t, int i) {
    if (!ValidSide(side)) {
        return;
    }
    // Earlier marks are dropped, so a side touched by one slide and not examined before the next
    // can keep an outdated flag. Call UpdateWholeSides after each slide, or ExamineAllSides after
    // a run of them.
    touched_.fill(0);
    touched_[side] = 1;
    const SideGrid& grid = grids_[side];
    const BorderNeighbours& neighbours = TouchedNeighbours[side];
    // Both cells count, since one may lie on a border that the other does not touch. A corner cell
    // marks two neighbours.
    for (int cell : {t, i}) {
        if (cell < 0 || cell >= grid.columns * grid.rows) {
            continue;
        }
        const int row = cell / grid.columns;
        const int column = cell % grid.columns;
        if (row == 0) {
            touched_[neighbours.firstRow] = 1;
        }
        if (row == grid.rows - 1) {
            touched_[neighbours.lastRow] = 1;
        }
        if (column == 0) {
            touched_[neighbours.firstColumn] = 1;
        }
        if (column == grid.columns - 1) {
            touched_[neighbours.lastColumn] = 1;
        }
    }
}

void BoxShell::CopyEdges(int side) {
    if (!ValidSide(side)) {
        return;
    }
    const std::int32_t* source = grids_[side].cells.data();
    // One pass from the side that changed is enough, because any other side showing a changed
    // cubelet borders this one directly. Whole borders are copied, and SetCell returns early for
    // the cells that already match.
    for (const BorderCopy& copy : borderCopies_[side]) {
        if (!touched_[copy.target]) {
            continue;
        }
        for (int n = 0; n < copy.count; ++n) {
            SetCell(copy.target, copy.targetStart + n * copy.targetStride,
                    source[copy.sourceStart + n * copy.sourceStride]);
        }
    }
}

// A side is whole when none of its cells is wrong; the count of wrong cells is kept up to date
// by every cell change, so examining a side costs nothing.
bool BoxShell::ExamineSides(PlayFlags& flags, bool all) {
    bool allWhole = true;
    for (int side = 0; side < SideCount; ++side) {
        // An unmarked side keeps the flag it already has in `flags`, so partial calls need the
        // same PlayFlags each time, filled by an earlier examination.
        if (touched_[side] || all) {
            flags.sideWhole[side] = wrongCells_[side] == 0 ? 1 : 0;
            touched_[side] = 0;
        }
        // Takes in the kept flags as well as the fresh ones, so the answer is about the whole box
        // and not just the touched sides.
        allWhole = allWhole && flags.sideWhole[side];
    }
    return allWhole;
}

bool BoxShell::UpdateWholeSides(PlayFlags& flags) {
    return ExamineSides(flags, false);
}

bool BoxShell::ExamineAllSides(PlayFlags& flags) {
    return ExamineSides(flags, true);
}

Cubelet BoxShell::CellCubelet(int side, int row, int column) const {
    // On the front of a box of width 4 and height 3, row 0 and column 1 give x = 1, y = 2, z = 0.
    const SideShape& shape = SideShapes[side];
    return {CoordValue(shape.x, width_, row, column), CoordValue(shape.y, height_, row, column),
            CoordValue(shape.z, depth_, row, column)};
}

} // namespace kradin
