/*
 * Checks the vertex data of a box's squares and the pulsing colour of its space. Build takes a
 * shell through PuzzleGeometry into BoxVertices, and the tests read the vertices back per side,
 * six to a block and indexed by block number. They measure the outline, compare texture
 * coordinates with each side's home tiles, and move blocks to compare them with an untouched copy.
 * The SpacePulse test stands apart and counts steps against the alpha byte.
 */
#include "game/render/box_vertices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kradin {
namespace {

// The bounds start inverted, so the first coordinate folded in replaces both.
struct Extent {
    float low = 1e9f;
    float high = -1e9f;
};

std::array<Extent, 3> BoxExtent(const BoxVertices& squares) {
    std::array<Extent, 3> extent;
    for (int side = 0; side < SideCount; ++side) {
        for (const PuzzleVertex& v : squares.side(side)) {
            const float axes[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a) {
                extent[a].low = std::min(extent[a].low, axes[a]);
                extent[a].high = std::max(extent[a].high, axes[a]);
            }
        }
    }
    return extent;
}

struct Built {
    PuzzleGeometry geometry;
    BoxVertices squares;
};

// The shell belongs to the caller because a test may go on to read its grids. The geometry has to
// be built before the squares, which are built from it. Block 0 is the space.
Built Build(int width, int height, int depth, BoxShell& shell) {
    shell.Create(width, height, depth, 0);
    Built built;
    built.geometry.Build(shell);
    built.squares.Build(shell, built.geometry);
    return built;
}

TEST(BoxVertices, CubesWithGapsCentredOnTheOrigin) {
    BoxShell shell;
    const Built cube = Build(3, 3, 3, shell);
    EXPECT_FLOAT_EQ(cube.geometry.cellSize(), 0.5f);
    for (const Extent& axis : BoxExtent(cube.squares)) {
        // Three cubes of 0.5 and two gaps of 0.01 make 1.52, so each axis reaches 0.76 either way.
        EXPECT_NEAR(axis.low, -0.76f, 1e-5f);
        EXPECT_NEAR(axis.high, 0.76f, 1e-5f);
    }
    const Built flat = Build(16, 2, 2, shell);
    EXPECT_FLOAT_EQ(flat.geometry.cellSize(), 0.09375f);
    const auto extent = BoxExtent(flat.squares);
    // Sixteen cubes have fifteen gaps: (1.5 + 0.15) / 2 = 0.825. Two cubes along y have one:
    // (0.1875 + 0.01) / 2 = 0.09875.
    EXPECT_NEAR(extent[0].high, (16 * 0.09375f + 15 * 0.01f) / 2, 1e-5f);
    EXPECT_NEAR(extent[1].high, (2 * 0.09375f + 0.01f) / 2, 1e-5f);
    // The hint box lies just inside the puzzle's outer faces, without gaps.
    EXPECT_NEAR(flat.squares.hintBox()[1].x, 0.75f, 1e-6f);
}

TEST(BoxVertices, EachBlockShowsItsTileOnItsHomeSidesOnly) {
    BoxShell shell;
    const BoxVertices squares = Build(3, 3, 3, shell).squares;
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        std::vector<bool> onSide(static_cast<std::size_t>(shell.blockCount()), false);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                // Tiles are numbered six to a block, so tile 26 belongs to block 4.
                const int block = grid.homeTiles[row * grid.columns + column] / 6;
                onSide[block] = true;
                const PuzzleVertex* square = &squares.side(side)[block * 6];
                // Vertices 0 and 4 are opposite corners of the tile: row 1, column 2 gives (2/3,
                // 1/3) and (1, 2/3).
                EXPECT_FLOAT_EQ(square[0].u, static_cast<float>(column) / 3.0f);
                EXPECT_FLOAT_EQ(square[0].v, static_cast<float>(row) / 3.0f);
                EXPECT_FLOAT_EQ(square[4].u, static_cast<float>(column + 1) / 3.0f);
                EXPECT_FLOAT_EQ(square[4].v, static_cast<float>(row + 1) / 3.0f);
            }
        }
        for (int block = 0; block < shell.blockCount(); ++block) {
            if (!onSide[block]) {
                // A shown tile has a u of at least 1/3 at this corner, so 0 marks a square without
                // a picture.
                EXPECT_EQ(squares.side(side)[block * 6 + 4].u, 0.0f) << "side " << side;
            }
            EXPECT_EQ(squares.side(side)[block * 6].colour, 0xFFFFFFFFu);
        }
    }
    // The centre block of the front faces the viewer: its front square lies at the front.
    const int centre = shell.grid(SideFront).homeTiles[4] / 6;
    EXPECT_NEAR(squares.side(SideFront)[centre * 6].z, -0.76f, 1e-5f);
    // The front layer's cube runs from z = -0.76 to -0.26, and its Back square lies at the far
    // end.
    EXPECT_NEAR(squares.side(SideBack)[centre * 6].z, -0.25f - 0.01f + 0.0f, 1e-5f);
}

TEST(BoxVertices, ArrangeAndSlidesMovePositionsButNotPictures) {
    BoxShell shell;
    BoxVertices squares = Build(3, 3, 3, shell).squares;
    const BoxVertices home = squares;
    std::vector<std::int32_t> solved(static_cast<std::size_t>(shell.blockCount()));
    std::iota(solved.begin(), solved.end(), 0);
    squares.Arrange(solved);
    EXPECT_EQ(0, std::memcmp(squares.side(2).data(), home.side(2).data(),
                             home.side(2).size() * sizeof(PuzzleVertex)));

    // Blocks 3 and 7 change places.
    std::swap(solved[3], solved[7]);
    squares.Arrange(solved);
    for (int side = 0; side < SideCount; ++side) {
        // After the swap solved[7] is 3, so block 7 stands at position 3 but keeps its own u.
        EXPECT_EQ(squares.side(side)[7 * 6 + 2].x, home.side(side)[3 * 6 + 2].x);
        EXPECT_EQ(squares.side(side)[7 * 6 + 2].u, home.side(side)[7 * 6 + 2].u);
    }

    // The exchange above has to be undone first, as the checks below compare with the home
    // positions.
    squares = home;
    squares.ApplySlide(0, 5);
    for (int side = 0; side < SideCount; ++side) {
        for (int v = 0; v < 6; ++v) {
            EXPECT_EQ(squares.side(side)[5 * 6 + v].y, home.side(side)[0 * 6 + v].y);
            EXPECT_EQ(squares.side(side)[0 * 6 + v].z, home.side(side)[5 * 6 + v].z);
            EXPECT_EQ(squares.side(side)[5 * 6 + v].v, home.side(side)[5 * 6 + v].v);
            // Block 0, the space, drops to alpha 0xBF, while the block it changed places with
            // stays opaque.
            EXPECT_EQ(squares.side(side)[0 * 6 + v].colour, 0xBFFFFFFFu);
            EXPECT_EQ(squares.side(side)[5 * 6 + v].colour, 0xFFFFFFFFu);
        }
    }
}

TEST(SpacePulse, TheSpacePulsesDownAndBackOverTwoHundredFrames) {
    SpacePulse pulse;
    const auto alpha = [&] { return pulse.Colour() >> 24; };
    pulse.Step();
    // 0.99 * 255 + 0.5 is 252.95, which the cast cuts to 252.
    EXPECT_EQ(alpha(), static_cast<std::uint32_t>(0.99f * 255.0f + 0.5f));
    // These 98 steps and the one before make 99, leaving 0.01: 2.55 + 0.5 is cut to 3.
    for (int frame = 1; frame < 99; ++frame) {
        pulse.Step();
    }
    EXPECT_EQ(alpha(), 3u); // 0.01
    pulse.Step();
    EXPECT_EQ(alpha(), 0u);
    pulse.Step();
    EXPECT_EQ(alpha(), 3u);
    for (int frame = 0; frame < 99; ++frame) {
        pulse.Step();
    }
    // This is step 200: 100 down to nothing and 100 back up to full.
    EXPECT_EQ(alpha(), 255u);
    EXPECT_EQ(pulse.Colour() & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
} // namespace kradin
