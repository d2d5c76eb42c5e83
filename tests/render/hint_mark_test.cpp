/*
 * Checks the hint mark's triangles against the slide they announce, and the rows of a menu panel
 * against the screen layout. For the mark, a copy of the shell makes the real slide, which tells
 * whether a mark is due and which block it belongs to. CellMiddle then gives the middles of the
 * block's and the space's cells, and each vertex and the arrow's head are measured from these.
 * Tolerances are fractions of the cell size, so they hold whatever size the geometry gives.
 */
#include "game/render/hint_mark.h"

#include "game/render/layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kradin {
namespace {

float Coordinate(const HintMarkVertex& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The middle of a cell's square on its side's picture, in the box's coordinates.
Vec3 CellMiddle(const BoxShell& shell, const PuzzleGeometry& geometry, int side, int cell) {
    // The cell is turned into its cube, and the middle is taken half a cell in from the cube's
    // start along each axis.
    const int columns = shell.grid(side).columns;
    const Cubelet cube = shell.CellCubelet(side, cell / columns, cell % columns);
    const int index[3] = {cube.x, cube.y, cube.z};
    float middle[3];
    for (int axis = 0; axis < 3; ++axis) {
        middle[axis] = geometry.CubeStart(axis, index[axis]) + 0.5f * geometry.cellSize();
    }
    const int facing = sideAxes[side].axis;
    // The facing axis needs the plane of the square instead, or the point would be the cube's
    // centre, behind the picture.
    middle[facing] = geometry.SquarePlane(side, index[facing]);
    return {middle[0], middle[1], middle[2]};
}

float Distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

TEST(HintMark, OutlinesTheBlockOutsideItsSideWithTheArrowTowardTheSpace) {
    // On every side that shows the space of a box of three different lengths (its block 0, a
    // corner), every way the space can go.
    BoxShell shell;
    // With three different lengths, a mix-up of axes or of rows and columns shows in the results.
    ASSERT_TRUE(shell.Create(4, 3, 2, 0));
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const float cell = geometry.cellSize();
    for (int side = 0; side < SideCount; ++side) {
        // A negative cell means that the side does not show the space, so there is nothing to
        // slide on it.
        const int spaceCell = shell.FindSpace(side);
        if (spaceCell < 0) {
            continue;
        }
        const SideAxis facing = sideAxes[side];
        const int layers = geometry.cubes()[facing.axis];
        // The outermost layer is the last one on a positive side and 0 on a negative one; with 4
        // cubes along the axis that is 3 or 0.
        const float plane = geometry.SquarePlane(side, facing.positive ? layers - 1 : 0);
        for (const SlideDirection direction :
             {SlideDirection::SpaceUp, SlideDirection::SpaceDown, SlideDirection::SpaceLeft,
              SlideDirection::SpaceRight}) {
            SCOPED_TRACE(testing::Message()
                         << "side " << side << " direction " << static_cast<int>(direction));
            // The slide is made on a copy because the mark is drawn for the box before the move,
            // and the next direction starts from the same state.
            BoxShell moved = shell;
            const auto move = moved.Slide(side, direction);
            const std::vector<HintMarkVertex> mark =
                HintMarkTriangles(shell, geometry, side, direction);
            if (!move) {
                EXPECT_TRUE(mark.empty()) << "no mark for a slide the box refuses";
                continue;
            }
            // This has to stop the test, since the loop over the last triangle starts at size() -
            // 3, which would wrap round on an empty mark.
            ASSERT_FALSE(mark.empty());
            ASSERT_EQ(mark.size() % 3, 0u);
            // The block that slides is the one the space's cell is left for.
            const int blockCell = moved.FindSpace(side);
            const Vec3 block = CellMiddle(shell, geometry, side, blockCell);
            const Vec3 space = CellMiddle(shell, geometry, side, spaceCell);
            for (const HintMarkVertex& v : mark) {
                const float out = Coordinate(v, facing.axis) - plane;
                // The sign is turned on negative sides, so that outward counts as positive on
                // both.
                EXPECT_GT(facing.positive ? out : -out, 0.0f) << "in front of the picture";
                EXPECT_LT(std::abs(out), 0.1f * cell);
                // A cell's corner is about 0.707 of a cell from its middle; 0.72 also leaves room
                // for the small lift off the plane.
                EXPECT_LE(Distance({v.x, v.y, v.z}, block), 0.72f * cell) << "on the block";
                EXPECT_EQ(v.colour, hintMarkColour);
            }
            // The arrow's head, the last triangle, points from the block's middle straight at
            // the space.
            Vec3 head{};
            for (std::size_t i = mark.size() - 3; i < mark.size(); ++i) {
                head = {head.x + mark[i].x / 3, head.y + mark[i].y / 3, head.z + mark[i].z / 3};
            }
            // This is how much nearer the space the head is than the block's middle. Only a head
            // on the straight line has the same distance from the block: with the space 1 away, a
            // head 0.2 along gives 0.2 for both, but one 0.2 to the side gives about -0.02.
            const float ahead = Distance(block, space) - Distance(head, space);
            EXPECT_GT(ahead, 0.1f * cell);
            EXPECT_NEAR(Distance(head, block), ahead, 0.05f * cell) << "in line with the slide";
        }
    }
    // SideCount is one past the last side and must give an empty mark.
    EXPECT_TRUE(HintMarkTriangles(shell, geometry, SideCount, SlideDirection::SpaceUp).empty());
}

TEST(MenuPanelRows, ThreeAreTheLayoutsOwnAndMoreShareTheirSpanEvenly) {
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    const std::vector<LayoutRect> three = MenuPanelRows(layout, 3);
    ASSERT_EQ(three.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The layout's menu buttons have consecutive ids from MenuButton on, so row k is matched
        // by adding k.
        EXPECT_EQ(three[static_cast<std::size_t>(k)],
                  layout.rects[static_cast<std::size_t>(RectId::MenuButton + k)]);
    }
    const std::vector<LayoutRect> four = MenuPanelRows(layout, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four.front().top, three.front().top);
    EXPECT_EQ(four.back().bottom, three.back().bottom);
    for (std::size_t k = 0; k < four.size(); ++k) {
        EXPECT_EQ(four[k].left, three[0].left);
        EXPECT_EQ(four[k].right, three[0].right);
        // The slack of 1 allows for rounding: a span of 90 gives 22.5 a row, and rows of 22 and 23
        // both pass.
        EXPECT_NEAR(four[k].bottom - four[k].top, (three.back().bottom - three.front().top) / 4.0,
                    1.0);
        if (k > 0) {
            EXPECT_EQ(four[k].top, four[k - 1].bottom) << "no gap, no overlap";
        }
    }
}

} // namespace
} // namespace kradin
