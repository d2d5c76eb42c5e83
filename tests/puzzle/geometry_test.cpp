/*
 * Checks the placement that PuzzleGeometry derives from a created BoxShell: cube size, centring,
 * outer square planes, and the offsets between home positions. Each test creates the shell first
 * and then passes it to Build, because the geometry takes its dimensions and home positions from
 * there.
 */
#include "game/puzzle/geometry.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(PuzzleGeometry, CubesWithGapsCentredOnTheOrigin) {
    struct Case {
        int width;
        int height;
        int depth;
        float cellSize;
    };
    // Each expected size is 1.5 divided by the largest dimension: 1.5 / 3 = 0.5 and 1.5 / 16 =
    // 0.09375.
    for (const Case c : {Case{3, 3, 3, 0.5f}, Case{16, 2, 2, 0.09375f}, Case{4, 7, 3, 1.5f / 7}}) {
        BoxShell shell;
        ASSERT_TRUE(shell.Create(c.width, c.height, c.depth, 0));
        PuzzleGeometry geometry;
        geometry.Build(shell);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.depth);
        EXPECT_FLOAT_EQ(geometry.cellSize(), c.cellSize);
        for (int axis = 0; axis < 3; ++axis) {
            const int cubes = geometry.cubes()[axis];
            // A row of n cubes has n - 1 gaps. Three cubes of 0.5 span 1.5 + 2 * 0.01 = 1.52, so
            // half is 0.76.
            const float half =
                (static_cast<float>(cubes) * c.cellSize + static_cast<float>(cubes - 1) * 0.01f) /
                2;
            EXPECT_NEAR(geometry.CubeStart(axis, 0), -half, 1e-5f);
            EXPECT_NEAR(geometry.CubeStart(axis, cubes - 1) + c.cellSize, half, 1e-5f);
        }
        // A side's own squares lie on its outer face.
        EXPECT_NEAR(geometry.SquarePlane(SideFront, 0), geometry.CubeStart(2, 0), 1e-6f);
        EXPECT_NEAR(geometry.SquarePlane(SideRight, c.width - 1),
                    geometry.CubeStart(0, c.width - 1) + c.cellSize, 1e-6f);
    }
}

TEST(PuzzleGeometry, OffsetsRunBetweenTheHomeCubesOfTwoPositions) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 3, 3, 0));
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const float step = geometry.cellSize() + cubeletGap;
    // Front's top row, left to right, is positions 0, 1 and 2.
    EXPECT_EQ(geometry.positionCube(0), (Cubelet{0, 2, 0}));
    EXPECT_EQ(geometry.positionCube(2), (Cubelet{2, 2, 0}));
    const Vec3 across = geometry.Offset(0, 2);
    EXPECT_FLOAT_EQ(across.x, 2 * step);
    EXPECT_FLOAT_EQ(across.y, 0.0f);
    EXPECT_FLOAT_EQ(across.z, 0.0f);
    // Swapping the two positions must flip the sign, so an offset runs from the first argument to
    // the second.
    const Vec3 back = geometry.Offset(2, 0);
    EXPECT_FLOAT_EQ(back.x, -2 * step);
}

} // namespace
} // namespace kradin
