/*
 * Checks the way from a mouse pixel to a cell and from a clicked cell to slides. The picking tests
 * project known points of a side to pixels with a test camera and expect PickSideCell to lead back
 * to the same cell, or to nothing for gaps and pixels off the side. The last test feeds a clicked
 * cell to CommandsTowardSpace, turns each command into a slide with CommandToSlide and plays them
 * on a real shell, so the two translations are tested against each other.
 */
#include "game/render/pick.h"
#include "tests/support/box_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kradin {
namespace {

using test::CellPoint;
using test::GameCamera;
using test::PixelOf;

struct Shape {
    int width, height, depth;
};

TEST(Pick, EveryCellOfTheFacingSideIsFoundUnderItsPixelAndNoneInTheGaps) {
    struct Turn {
        float yaw, pitch, roll, eyeZ;
    };
    // Angles are in radians. The turns bring different sides to the front, and the eye distance
    // changes the perspective.
    const Turn turns[] = {{0, 0, 0, -4},           {0.4f, 0.3f, 0, -4},     {-0.6f, 0.5f, 0.3f, -3},
                          {2.9f, -0.2f, 0.1f, -9}, {1.3f, 1.1f, -0.8f, -5}, {0.05f, -1.45f, 0, -3}};
    for (const Shape shape : {Shape{3, 3, 3}, Shape{16, 16, 16}, Shape{2, 5, 9}}) {
        BoxShell shell;
        ASSERT_TRUE(shell.Create(shape.width, shape.height, shape.depth, 0));
        PuzzleGeometry geometry;
        geometry.Build(shell);
        for (const Turn& turn : turns) {
            const Matrix world = MatrixRotationYawPitchRoll(turn.yaw, turn.pitch, turn.roll);
            ViewSides view;
            // The look-at point moves with the eye, so the view runs straight along z at every
            // distance. The front side is worked out from the same world matrix that the camera
            // projects with.
            UpdateViewSides(view, world, {0, 0, turn.eyeZ}, {0, 0, turn.eyeZ + 4}, {0, 1, 0});
            const test::BoxCamera camera = GameCamera(world, turn.eyeZ);
            const int side = view.frontSide;
            const SideGrid& grid = shell.grid(side);
            int found = 0;
            int gapsRefused = 0;
            for (int row = 0; row < grid.rows; ++row) {
                for (int column = 0; column < grid.columns; ++column) {
                    const SideCell cell{row, column};
                    // The last argument chooses between a point on the cell itself and one in the
                    // gap after it.
                    const auto [x, y] =
                        PixelOf(CellPoint(shell, geometry, side, cell, false), camera);
                    const auto picked = PickSideCell(shell, geometry, side,
                                                     camera.worldViewProjection, camera.box, x, y);
                    // An empty result never equals a cell, so a miss and a wrong cell both leave
                    // the count short.
                    found += picked == cell ? 1 : 0;
                    // The last column has no gap after it, so a row of 3 cells gives 2 gap checks.
                    if (column + 1 < grid.columns) {
                        const auto [gapX, gapY] =
                            PixelOf(CellPoint(shell, geometry, side, cell, true), camera);
                        gapsRefused +=
                            PickSideCell(shell, geometry, side, camera.worldViewProjection,
                                         camera.box, gapX, gapY)
                                ? 0
                                : 1;
                    }
                }
            }
            SCOPED_TRACE(testing::Message()
                         << shape.width << "x" << shape.height << "x" << shape.depth << " yaw "
                         << turn.yaw << " side " << side);
            // Hits are totalled for the whole side: a 16 x 16 side needs 256 cells found and 16 *
            // 15 = 240 gaps refused.
            EXPECT_EQ(found, grid.rows * grid.columns);
            EXPECT_EQ(gapsRefused, grid.rows * (grid.columns - 1));
        }
    }
}

TEST(Pick, PixelsOffTheSideFindNothing) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 3, 3, 0));
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const test::BoxCamera camera = GameCamera(MatrixIdentity(), -4);
    // With no turn the box's middle projects to the middle of the viewport, which is cell 1, 1 of
    // a 3 x 3 side.
    const float middleX = static_cast<float>(camera.box.x + camera.box.width / 2);
    const float middleY = static_cast<float>(camera.box.y + camera.box.height / 2);
    EXPECT_EQ(PickSideCell(shell, geometry, SideFront, camera.worldViewProjection, camera.box,
                           middleX, middleY),
              (SideCell{1, 1}));
    // The first two pixels are on the viewport's left and top edges, inside it but beside the box;
    // the third is outside the viewport.
    for (const auto& [x, y] :
         {std::pair{static_cast<float>(camera.box.x), middleY},
          std::pair{middleX, static_cast<float>(camera.box.y)}, std::pair{-50.0f, -50.0f}}) {
        EXPECT_FALSE(
            PickSideCell(shell, geometry, SideFront, camera.worldViewProjection, camera.box, x, y))
            << x << ", " << y;
    }
    // A side turned away is never hit through the one in front.
    EXPECT_FALSE(PickSideCell(shell, geometry, SideBack, camera.worldViewProjection, camera.box,
                              middleX, middleY));
}

TEST(Pick, AClickInLineWithTheSpaceSlidesEveryBlockBetween) {
    // The space in row 1, column 1 of a 4 x 4 Front.
    const std::int32_t space = 1 * 4 + 1;
    // Front stays in front while each of its four neighbours is up in turn. The commands may
    // differ with the up side and with moveSpace, but the slides they lead to must not.
    const ViewSides views[] = {{SideFront, SideTop},
                               {SideFront, SideRight},
                               {SideFront, SideBottom},
                               {SideFront, SideLeft}};
    for (const ViewSides& view : views) {
        for (const bool moveSpace : {false, true}) {
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    // Each click needs a fresh shell, because the slides below move its blocks.
                    BoxShell shell;
                    ASSERT_TRUE(shell.Create(4, 4, 4, space));
                    const SideCell clicked{row, column};
                    const auto commands = CommandsTowardSpace(shell, view, moveSpace, clicked);
                    SCOPED_TRACE(testing::Message()
                                 << "up side " << view.upSide << " move space " << moveSpace
                                 << " cell " << row << ", " << column);
                    // Exactly one of the two may match. Both match on the space's own cell and
                    // neither on a cell out of line, and in both cases no command is due.
                    const bool inLine = (row == 1) != (column == 1);
                    if (!inLine) {
                        EXPECT_TRUE(commands.empty());
                        continue;
                    }
                    // One of the two terms is 0 here, so the sum is the number of blocks to move:
                    // a click on row 1, column 3 needs 2.
                    EXPECT_EQ(static_cast<int>(commands.size()),
                              std::abs(row - 1) + std::abs(column - 1));
                    // The block has to be noted before the slides, which put the space in this
                    // cell.
                    const std::int32_t clickedBlock = shell.grid(SideFront).cells[row * 4 + column];
                    for (const GameCommand command : commands) {
                        const auto direction =
                            CommandToSlide(command, view.frontSide, view.upSide, moveSpace);
                        ASSERT_TRUE(direction.has_value());
                        // The slides depend on each other: each starts from where the one before
                        // left the space, so a refused one ends the test.
                        ASSERT_TRUE(shell.Slide(SideFront, *direction));
                    }
                    // The space now stands where the click was; the clicked block moved one
                    // step towards where the space was.
                    EXPECT_EQ(shell.FindSpace(SideFront), row * 4 + column);
                    // The step is one cell in the direction of row 1, column 1: a click on row 3,
                    // column 1 expects its block in row 2, column 1.
                    const int towardsRow = row + (row < 1 ? 1 : row > 1 ? -1 : 0);
                    const int towardsColumn = column + (column < 1 ? 1 : column > 1 ? -1 : 0);
                    EXPECT_EQ(shell.grid(SideFront).cells[towardsRow * 4 + towardsColumn],
                              clickedBlock);
                }
            }
        }
    }
}

} // namespace
} // namespace kradin
