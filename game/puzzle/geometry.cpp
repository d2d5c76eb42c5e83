/*
 * Works out where the box's cubes lie in space from the sizes and home tiles of a shell. Build
 * must run first: it sets the cell size, centring and home cubes that the other methods read.
 */
#include "game/puzzle/geometry.h"

#include <algorithm>

namespace kradin {

namespace {

// How far to move an axis so that the box sits centred on the origin.
float Centring(int cubes, float cellSize) {
    // Half the box's length: half of each 0.01 gap plus half of the cells. Three cubes of 0.5 give
    // 0.76, so CubeStart runs from -0.76 and the last cube ends at 0.76.
    return static_cast<float>(cubes - 1) * 0.005f + cellSize * static_cast<float>(cubes) / 2.0f;
}

} // namespace

void PuzzleGeometry::Build(const BoxShell& solvedShell) {
    blockCount_ = solvedShell.blockCount();
    const int width = solvedShell.width();
    const int height = solvedShell.height();
    const int depth = solvedShell.depth();
    cellSize_ = 1.5f / static_cast<float>(std::max({width, height, depth}));
    cubes_ = {width, height, depth};
    centre_ = {Centring(width, cellSize_), Centring(height, cellSize_), Centring(depth, cellSize_)};
    homeCubes_.assign(static_cast<std::size_t>(blockCount_), Cubelet{});
    // Every block's home is the cube its home cells show.
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = solvedShell.grid(side);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                // Undoes TileId: tile 27 is side 3 of block 4. An edge or corner block is met on
                // several sides, each time with the same cube.
                const std::int32_t block = grid.homeTiles[row * grid.columns + column] / 6;
                homeCubes_[block] = solvedShell.CellCubelet(side, row, column);
            }
        }
    }
}

float PuzzleGeometry::CubeStart(int axis, int index) const {
    return static_cast<float>(index) * (cellSize_ + cubeletGap) - centre_[axis];
}

Vec3 PuzzleGeometry::Offset(std::int32_t from, std::int32_t to) const {
    const float step = cellSize_ + cubeletGap;
    const Cubelet& a = homeCubes_[from];
    const Cubelet& b = homeCubes_[to];
    // The centring is the same for both cubes and cancels out, so only whole steps remain.
    return {static_cast<float>(b.x - a.x) * step, static_cast<float>(b.y - a.y) * step,
            static_cast<float>(b.z - a.z) * step};
}

float PuzzleGeometry::SquarePlane(int side, int layer) const {
    const SideAxis facing = sideAxes[side];
    const float start = CubeStart(facing.axis, layer);
    return facing.positive ? start + cellSize_ : start;
}

} // namespace kradin
