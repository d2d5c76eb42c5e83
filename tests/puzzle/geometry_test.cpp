/*
 * Builds vertex data for boxes of known size and compares positions, picture coordinates and
 * colours with values worked out by hand. Geometry is built from a freshly created shell, which
 * also supplies the grids for finding which block belongs in which cell. In the vertex array of
 * each side, block b owns the six vertices starting at b * 6, and that index stays with the block
 * when it moves. Tests of movement therefore compare one block's vertices with the home vertices
 * of another.
 */
#include "game/puzzle/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kradin {
namespace {

// Starts inverted, low above high, so the first vertex measured replaces both bounds.
struct Extent {
    float low = 1e9f;
    float high = -1e9f;
};

std::array<Extent, 3> BoxExtent(const PuzzleGeometry& geometry) {
    std::array<Extent, 3> extent;
    for (int side = 0; side < SideCount; ++side) {
        for (const PuzzleVertex& v : geometry.side(side)) {
            const float axes[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a) {
                extent[a].low = std::min(extent[a].low, axes[a]);
                extent[a].high = std::max(extent[a].high, axes[a]);
            }
        }
    }
    return extent;
}

// The caller owns the shell and can read its grids afterwards. Each call creates the box anew in
// it, with block 0 as the space.
PuzzleGeometry Built(int width, int height, int depth, BoxShell& shell) {
    shell.Create(width, height, depth, 0);
    PuzzleGeometry geometry;
    geometry.Build(shell);
    return geometry;
}

TEST(PuzzleGeometry, CubesWithGapsCentredOnTheOrigin) {
    BoxShell shell;
    const PuzzleGeometry cube = Built(3, 3, 3, shell);
    // The longest edge of the cells without gaps is 1.5, so three cells give 0.5 each. With two
    // gaps of 0.01 the half extent is (1.5 + 0.02) / 2 = 0.76.
    EXPECT_FLOAT_EQ(cube.cellSize(), 0.5f);
    for (const Extent& axis : BoxExtent(cube)) {
        EXPECT_NEAR(axis.low, -0.76f, 1e-5f);
        EXPECT_NEAR(axis.high, 0.76f, 1e-5f);
    }
    const PuzzleGeometry flat = Built(16, 2, 2, shell);
    // The 16-cell edge sets the size for all axes: 1.5 / 16 = 0.09375. The short axes keep that
    // cell size and are not stretched.
    EXPECT_FLOAT_EQ(flat.cellSize(), 0.09375f);
    const auto extent = BoxExtent(flat);
    EXPECT_NEAR(extent[0].high, (16 * 0.09375f + 15 * 0.01f) / 2, 1e-5f);
    EXPECT_NEAR(extent[1].high, (2 * 0.09375f + 0.01f) / 2, 1e-5f);
    // The hint box lies just inside the puzzle's outer faces, without gaps.
    EXPECT_NEAR(flat.hintBox()[1].x, 0.75f, 1e-6f);
}

TEST(PuzzleGeometry, EachBlockShowsItsTileOnItsHomeSidesOnly) {
    BoxShell shell;
    const PuzzleGeometry geometry = Built(3, 3, 3, shell);
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        std::vector<bool> onSide(static_cast<std::size_t>(shell.blockCount()), false);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                // A tile id divided by 6 gives its block. The 6 in the vertex index below is a
                // different one, the vertices of a square.
                const int block = grid.homeTiles[row * grid.columns + column] / 6;
                onSide[block] = true;
                const PuzzleVertex* square = &geometry.side(side)[block * 6];
                // Vertices 0 and 4 are opposite corners of the square, so together they fix the
                // tile's part of the picture. Column 1 runs from u = 1/3 to 2/3, and v grows
                // downwards with the row.
                EXPECT_FLOAT_EQ(square[0].u, static_cast<float>(column) / 3.0f);
                EXPECT_FLOAT_EQ(square[0].v, static_cast<float>(row) / 3.0f);
                EXPECT_FLOAT_EQ(square[4].u, static_cast<float>(column + 1) / 3.0f);
                EXPECT_FLOAT_EQ(square[4].v, static_cast<float>(row + 1) / 3.0f);
            }
        }
        for (int block = 0; block < shell.blockCount(); ++block) {
            if (!onSide[block]) {
                // On a home side this corner has u of at least 1/3, so zero shows that the block
                // carries no picture here.
                EXPECT_EQ(geometry.side(side)[block * 6 + 4].u, 0.0f) << "side " << side;
            }
            EXPECT_EQ(geometry.side(side)[block * 6].colour, 0xFFFFFFFFu);
        }
    }
    // The centre block of the front faces the viewer: its front square lies at the front.
    const int centre = shell.grid(SideFront).homeTiles[4] / 6;
    // Cell 4 is row 1, column 1 of the 3 x 3 grid. The block's back square lies one cell behind
    // its front square: -0.76 + 0.5 = -0.26.
    EXPECT_NEAR(geometry.side(SideFront)[centre * 6].z, -0.76f, 1e-5f);
    EXPECT_NEAR(geometry.side(SideBack)[centre * 6].z, -0.25f - 0.01f + 0.0f, 1e-5f);
}

TEST(PuzzleGeometry, ArrangeAndSlidesMovePositionsButNotPictures) {
    BoxShell shell;
    PuzzleGeometry geometry = Built(3, 3, 3, shell);
    const PuzzleGeometry home = geometry;
    std::vector<std::int32_t> solved(static_cast<std::size_t>(shell.blockCount()));
    std::iota(solved.begin(), solved.end(), 0);
    geometry.Arrange(solved);
    // Arranging the blocks in solved order must reproduce the built vertices byte for byte, with
    // no rounding drift.
    EXPECT_EQ(0, std::memcmp(geometry.side(2).data(), home.side(2).data(),
                             home.side(2).size() * sizeof(PuzzleVertex)));

    // Blocks 3 and 7 change places.
    std::swap(solved[3], solved[7]);
    geometry.Arrange(solved);
    for (int side = 0; side < SideCount; ++side) {
        // Entry 3 of the arrangement now names block 7, so block 7 takes the position of home 3
        // while its u stays its own.
        EXPECT_EQ(geometry.side(side)[7 * 6 + 2].x, home.side(side)[3 * 6 + 2].x);
        EXPECT_EQ(geometry.side(side)[7 * 6 + 2].u, home.side(side)[7 * 6 + 2].u);
    }

    geometry = home;
    // The first argument is the space and the second the block that moved. They exchange
    // positions, and the space is left with alpha 0xBF, about three quarters, while the moved
    // block is opaque.
    geometry.ApplySlide(0, 5);
    for (int side = 0; side < SideCount; ++side) {
        for (int v = 0; v < 6; ++v) {
            EXPECT_EQ(geometry.side(side)[5 * 6 + v].y, home.side(side)[0 * 6 + v].y);
            EXPECT_EQ(geometry.side(side)[0 * 6 + v].z, home.side(side)[5 * 6 + v].z);
            EXPECT_EQ(geometry.side(side)[5 * 6 + v].v, home.side(side)[5 * 6 + v].v);
            EXPECT_EQ(geometry.side(side)[0 * 6 + v].colour, 0xBFFFFFFFu);
            EXPECT_EQ(geometry.side(side)[5 * 6 + v].colour, 0xFFFFFFFFu);
        }
    }
}

TEST(PuzzleGeometry, TheSpacePulsesDownAndBackOverTwoHundredFrames) {
    BoxShell shell;
    PuzzleGeometry geometry = Built(2, 2, 2, shell);
    // Captures by reference, so each call reads the current alpha from the top byte of the colour.
    const auto alpha = [&] { return geometry.side(SideTop)[3 * 6].colour >> 24; };
    geometry.PulseSpace(3);
    EXPECT_EQ(alpha(), static_cast<std::uint32_t>(0.99f * 255.0f + 0.5f));
    // With the call above, this makes 99 steps of 0.01 down from 1, leaving 0.01: 0.01 * 255 + 0.5
    // = 3.05, cut to 3. The 100th call reaches 0 and the 101st is already rising.
    for (int frame = 1; frame < 99; ++frame) {
        geometry.PulseSpace(3);
    }
    EXPECT_EQ(alpha(), 3u); // 0.01
    geometry.PulseSpace(3);
    EXPECT_EQ(alpha(), 0u);
    geometry.PulseSpace(3);
    EXPECT_EQ(alpha(), 3u);
    // These 99 calls bring the total to 200, where the alpha is full again.
    for (int frame = 0; frame < 99; ++frame) {
        geometry.PulseSpace(3);
    }
    EXPECT_EQ(alpha(), 255u);
    EXPECT_EQ(geometry.side(SideTop)[3 * 6].colour & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
} // namespace kradin
