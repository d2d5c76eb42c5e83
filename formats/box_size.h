#pragma once

#include <cstdint>

namespace kradin {

// The box's six sides, numbered in the order of every per-side table and of the puzzle file.
enum PuzzleSide : int {
    SideFront = 0,
    SideRight = 1,
    SideBack = 2,
    SideLeft = 3,
    SideTop = 4,
    SideBottom = 5,
};
inline constexpr int SideCount = 6;

// Cubelets along each edge of a box the game can play.
inline constexpr int minDimension = 2;
inline constexpr int maxDimension = 16;

constexpr bool InDimensionRange(int cubelets) {
    return cubelets >= minDimension && cubelets <= maxDimension;
}

constexpr bool BoxSizeInRange(int width, int height, int depth) {
    return InDimensionRange(width) && InDimensionRange(height) && InDimensionRange(depth);
}

// Cubelets on the surface of a width x height x depth box.
constexpr std::int32_t BlockCount(int width, int height, int depth) {
    return 2 * (width - 2) * (depth - 2) + 2 * height * (width + depth - 2);
}

} // namespace kradin
