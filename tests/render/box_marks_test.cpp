#include "game/render/box_marks.h"
#include "tests/support/box_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace kradin {
namespace {

constexpr std::array<GameCommand, 4> moveCommands = {GameCommand::MoveUp, GameCommand::MoveDown,
                                                     GameCommand::MoveLeft, GameCommand::MoveRight};

// A box whose space is in the given cell of the front side.
BoxShell ShellWithFrontSpace(int width, int height, int depth, int cell) {
    BoxShell shell;
    for (std::int32_t space = 0;; ++space) {
        EXPECT_TRUE(shell.Create(width, height, depth, space));
        if (shell.FindSpace(SideFront) == cell) {
            return shell;
        }
    }
}

int OppositeSide(int side) {
    return side < SideTop ? (side + 2) % 4 : SideTop + SideBottom - side;
}

// Where a movement key points on the screen, y running down.
ScreenPoint KeyOnScreen(GameCommand command) {
    switch (command) {
    case GameCommand::MoveUp:
        return {0.0f, -1.0f};
    case GameCommand::MoveDown:
        return {0.0f, 1.0f};
    case GameCommand::MoveLeft:
        return {-1.0f, 0.0f};
    default:
        return {1.0f, 0.0f};
    }
}

// The movement key whose slide takes the block in `cell` of the facing side, on a copy.
std::optional<GameCommand> KeyMoving(const BoxShell& shell, const ViewSides& view, bool moveSpace,
                                     int cell) {
    const std::int32_t block = shell.grid(view.frontSide).cells[static_cast<std::size_t>(cell)];
    for (const GameCommand command : moveCommands) {
        BoxShell copy = shell;
        const auto slide = CommandToSlide(command, view.frontSide, view.upSide, moveSpace);
        const auto moved = copy.Slide(view.frontSide, *slide);
        if (moved && moved->block == block) {
            return command;
        }
    }
    return std::nullopt;
}

// In every squarely facing view, and moving the space or the blocks, each arrow sits on a block
// that one movement key slides, there is one arrow for each key that slides a block, and on the
// screen the arrow points as that key does.
TEST(BoxMarks, EachArrowPointsOnTheScreenAsTheKeyThatMovesItsBlock) {
    for (int front = 0; front < SideCount; ++front) {
        for (int up = 0; up < SideCount; ++up) {
            if (up == front || up == OppositeSide(front)) {
                continue;
            }
            const Matrix world = SnapToStepOrientation(up, front);
            BoxView view;
            view.world = world;
            UpdateViewSides(view, world, view.cameraEye, view.cameraTarget, boxCameraUp);
            ASSERT_EQ(view.frontSide, front);
            ASSERT_EQ(view.upSide, up);
            // The space in the middle of a 3 x 3 side and in a corner of a 4 x 4 one.
            for (const int size : {3, 4}) {
                BoxShell shell;
                for (std::int32_t space = 0;; ++space) {
                    ASSERT_TRUE(shell.Create(size, size, size, space));
                    if (shell.FindSpace(front) == (size == 3 ? 4 : 0)) {
                        break;
                    }
                }
                PuzzleGeometry geometry;
                geometry.Build(shell);
                const test::BoxCamera camera = test::GameCamera(world, -4.0f);
                for (const bool moveSpace : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "front " << front << " up " << up << " size "
                                                    << size << " moveSpace " << moveSpace);
                    const auto arrows = SpaceKeyArrows(shell, view, moveSpace);
                    EXPECT_EQ(arrows.size(), size == 3 ? 4u : 2u);
                    for (const KeyArrow& arrow : arrows) {
                        const auto key = KeyMoving(shell, view, moveSpace, arrow.cell);
                        ASSERT_TRUE(key) << "no key moves the block in cell " << arrow.cell;
                        const CellOnScreen cell =
                            ProjectCell(shell, geometry, front, arrow.cell,
                                        camera.worldViewProjection, camera.box);
                        const ScreenPoint towards = cell.Towards(arrow.direction);
                        const ScreenPoint expected = KeyOnScreen(*key);
                        const float length = std::hypot(towards.x, towards.y);
                        EXPECT_GT((towards.x * expected.x + towards.y * expected.y) / length, 0.99f)
                            << "cell " << arrow.cell;
                    }
                }
            }
        }
    }
}

TEST(BoxMarks, NoArrowsWhenTheSpaceIsNotOnTheFacingSide) {
    const BoxShell shell = ShellWithFrontSpace(3, 3, 3, 4);
    ViewSides view;
    view.frontSide = SideBack;
    EXPECT_TRUE(SpaceKeyArrows(shell, view, true).empty());
}

// A cell's square lands where the box's drawing puts it: its corners clockwise towards the eye,
// its centre on the cell's middle, and about a cell across.
TEST(BoxMarks, ACellIsProjectedWhereTheBoxIsDrawn) {
    const BoxShell shell = ShellWithFrontSpace(3, 3, 3, 4);
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const test::BoxCamera camera = test::GameCamera(MatrixIdentity(), -4.0f);
    for (const int side : {SideFront, SideBack, SideTop}) {
        for (int cell = 0; cell < 9; ++cell) {
            const CellOnScreen onScreen =
                ProjectCell(shell, geometry, side, cell, camera.worldViewProjection, camera.box);
            EXPECT_EQ(onScreen.Facing(), side == SideFront) << side << " " << cell;
            if (side != SideFront) {
                continue;
            }
            const auto [x, y] =
                test::PixelOf(test::CellPoint(shell, geometry, side, {cell / 3, cell % 3}), camera);
            EXPECT_NEAR(onScreen.Centre().x, x, 0.01f);
            EXPECT_NEAR(onScreen.Centre().y, y, 0.01f);
            // The picture's top left corner is at the top left of the screen.
            EXPECT_LT(onScreen.corners[0].x, onScreen.corners[2].x);
            EXPECT_LT(onScreen.corners[0].y, onScreen.corners[2].y);
            const auto [rightX, rightY] = test::PixelOf(
                test::CellPoint(shell, geometry, side, {cell / 3, cell % 3}, true), camera);
            // From the middle of the cell to the middle of the gap is half a cell and half a gap.
            const float step = (geometry.cellSize() + cubeletGap) / geometry.cellSize();
            EXPECT_NEAR(onScreen.Size() / 2.0f * step, rightX - x, 0.05f);
        }
    }
}

TEST(BoxMarks, TileNumbersAreTheHomeCellsOfTheSidesOwnTiles) {
    BoxShell shell = ShellWithFrontSpace(3, 3, 3, 4);
    std::vector<TileNumber> numbers;
    FindTileNumbers(shell, SideFront, numbers);
    const std::vector<TileNumber> solved = {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 4, true},
                                            {5, 6, true}, {6, 7, true}, {7, 8, true}, {8, 9, true}};
    EXPECT_EQ(numbers, solved);

    // The block above the space comes down: it shows where it belongs, away from it.
    ASSERT_TRUE(shell.Slide(SideFront, SlideDirection::SpaceUp));
    FindTileNumbers(shell, SideFront, numbers);
    const std::vector<TileNumber> slid = {{0, 1, true}, {2, 3, true}, {3, 4, true}, {4, 2, false},
                                          {5, 6, true}, {6, 7, true}, {7, 8, true}, {8, 9, true}};
    EXPECT_EQ(numbers, slid);

    // A block brought from the middle of the top side carries no tile of the front: it has no
    // number there. The front's top row is the top side's bottom one.
    ASSERT_TRUE(shell.Slide(SideTop, SlideDirection::SpaceUp));
    FindTileNumbers(shell, SideFront, numbers);
    const std::vector<TileNumber> brought = {{0, 1, true},  {2, 3, true}, {3, 4, true},
                                             {4, 2, false}, {5, 6, true}, {6, 7, true},
                                             {7, 8, true},  {8, 9, true}};
    EXPECT_EQ(numbers, brought);
}

} // namespace
} // namespace kradin
