#include "game/app/game_screens.h"
#include "game/play/game_context.h"
#include "game/play/gameplay_screen.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "tests/support/box_camera.h"
#include "tests/support/offscreen_display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kradin {
namespace {

// Play on a real display, off screen, clicked where the box is drawn.
class GameplayClickTest : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        OffscreenDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.clock.Start(1000, [] { return std::int64_t{0}; });
    }

    void TearDown() override {
        renderer = PuzzleRenderer{};
        OffscreenDisplayTest::TearDown();
    }

    // Starts a game of a 4 x 4 x 4 box that one slide of the space to the right of its home,
    // in the top row of the front side, keeps from whole; drawn by `renderer` when asked.
    void StartOneSlideFromWhole(bool drawn = false) {
        BoxShell& shell = context.puzzle.shell;
        std::int32_t space = 0;
        while (shell.Create(4, 4, 4, space) && shell.FindSpace(SideFront) != 1) {
            ++space;
        }
        ASSERT_TRUE(shell.Slide(SideFront, SlideDirection::SpaceRight));
        ASSERT_EQ(shell.FindSpace(SideFront), 2);
        context.puzzle.geometry.Build(shell);
        if (drawn) {
            const Outcome<> made =
                renderer.CreateBuffers(display->device(), shell, context.puzzle.geometry);
            ASSERT_TRUE(made) << made.message();
            context.puzzleRenderer = &renderer;
        }
        ASSERT_TRUE(PreparePlay(context, true));
        ASSERT_EQ(context.view.frontSide, SideFront);
        stack.Push(ScreenId::PuzzleSelect);
        stack.Push(ScreenId::Gameplay);
    }

    void Click(SideCell cell) {
        const test::BoxCamera camera =
            test::GameCamera(context.view.world, context.view.cameraEye.z, width, height);
        const auto [x, y] = test::PixelOf(
            test::CellPoint(context.puzzle.shell, context.puzzle.geometry, SideFront, cell),
            camera);
        stack.PointerTop({.kind = PointerEvent::Kind::Click,
                          .x = static_cast<int>(std::lround(x)),
                          .y = static_cast<int>(std::lround(y))});
    }

    // Every position's slots draw the block the model has there, and the block's squares stand
    // where the position's home squares do.
    void ExpectDrawnAsTheModelHasIt() const {
        ASSERT_TRUE(renderer.order());
        const SquareOrder& order = *renderer.order();
        BoxVertices home;
        home.Build(context.puzzle.shell, context.puzzle.geometry);
        std::vector<std::int32_t> position;
        context.puzzle.shell.Serialize(position);
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(position.size()); ++k) {
            const std::int32_t block = position[static_cast<std::size_t>(k)];
            for (int side = 0; side < SideCount; ++side) {
                EXPECT_EQ(order.indices(side)[order.SlotOf(side, k) * squareVertices],
                          block * squareVertices)
                    << "position " << k << " side " << side;
                const PuzzleVertex& drawn = renderer.vertices().side(side)[block * squareVertices];
                const PuzzleVertex& there = home.side(side)[k * squareVertices];
                EXPECT_EQ(drawn.x, there.x) << "block " << block;
                EXPECT_EQ(drawn.y, there.y) << "block " << block;
                EXPECT_EQ(drawn.z, there.z) << "block " << block;
            }
        }
    }

    GameContext context;
    ScreenStack stack{GameScreens(context)};
    PuzzleRenderer renderer;
};

TEST_F(GameplayClickTest, ClicksSlideAsManyBlocksAsLieBetweenAndStopAtTheCompletion) {
    StartOneSlideFromWhole();
    const int space = context.puzzle.shell.FindSpace(SideFront);

    // Out of line, or on the space: nothing moves.
    for (const SideCell cell : {SideCell{1, 1}, SideCell{3, 3}, SideCell{0, 2}}) {
        Click(cell);
        EXPECT_EQ(context.puzzle.moveCount, 0) << cell.row << ", " << cell.column;
        EXPECT_EQ(context.puzzle.shell.FindSpace(SideFront), space);
    }
    // Two blocks down the column: two moves, the space where the click was.
    Click({2, 2});
    EXPECT_EQ(context.puzzle.moveCount, 2);
    EXPECT_EQ(context.puzzle.shell.FindSpace(SideFront), 2 * 4 + 2);
    // And back up, then along the row: its first slide makes the box whole, and the game ends
    // there, the click's second slide left unmade.
    Click({0, 2});
    EXPECT_EQ(context.puzzle.moveCount, 4);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    Click({0, 0});
    EXPECT_EQ(context.puzzle.moveCount, 5);
    EXPECT_EQ(context.puzzle.shell.FindSpace(SideFront), 1);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
}

TEST_F(GameplayClickTest, OneClickIsTakenBackAndMadeAgainWhole) {
    StartOneSlideFromWhole();
    const int space = context.puzzle.shell.FindSpace(SideFront);
    Click({2, 2});
    ASSERT_EQ(context.puzzle.moveCount, 2);
    stack.Dispatch(GameCommand::Undo);
    EXPECT_EQ(context.puzzle.shell.FindSpace(SideFront), space) << "both slides taken back";
    EXPECT_EQ(context.puzzle.moveCount, 4) << "each slide back is a move";
    stack.Dispatch(GameCommand::Redo);
    EXPECT_EQ(context.puzzle.shell.FindSpace(SideFront), 2 * 4 + 2);
    EXPECT_EQ(context.puzzle.moveCount, 6);
}

// The renderer's squares follow every slide the screen makes: a key's, a click's several, and
// the click taken back and made again.
TEST_F(GameplayClickTest, TheDrawingFollowsEverySlide) {
    StartOneSlideFromWhole(true);
    ExpectDrawnAsTheModelHasIt();
    Click({3, 2});
    ASSERT_EQ(context.puzzle.moveCount, 3);
    ExpectDrawnAsTheModelHasIt();
    // The space on the bottom row, away from its home: a slide along the row either way.
    stack.Dispatch(GameCommand::MoveLeft);
    ASSERT_EQ(context.puzzle.moveCount, 4);
    ExpectDrawnAsTheModelHasIt();
    stack.Dispatch(GameCommand::Undo);
    stack.Dispatch(GameCommand::Undo);
    ASSERT_EQ(context.puzzle.moveCount, 8);
    ExpectDrawnAsTheModelHasIt();
    stack.Dispatch(GameCommand::Redo);
    ASSERT_EQ(context.puzzle.moveCount, 11);
    ExpectDrawnAsTheModelHasIt();
}

// With the slide animated, every block one click moves is on its way together, as is every block
// of the click taken back.
TEST_F(GameplayClickTest, AllTheBlocksOfOneClickMoveTogether) {
    context.preferences.slideAnimationMs = maxSlideAnimationMs;
    StartOneSlideFromWhole();
    auto& play = static_cast<GameplayScreen&>(stack.screen(ScreenId::Gameplay));
    const auto blockAt = [&](SideCell cell) {
        return context.puzzle.shell.grid(SideFront).cells[cell.row * 4 + cell.column];
    };
    const std::int32_t nearer = blockAt({1, 2});
    const std::int32_t farther = blockAt({2, 2});
    const auto clicked = SlideAnimation::Clock::now();
    Click({2, 2});
    ASSERT_EQ(context.puzzle.moveCount, 2);
    const auto expectMoving = [&](std::vector<std::int32_t> blocks) {
        const std::vector<MovingBlock>& moving = play.MovingBlocksAt(clicked);
        ASSERT_EQ(moving.size(), blocks.size());
        for (std::size_t n = 0; n < blocks.size(); ++n) {
            EXPECT_EQ(moving[n].block, blocks[n]);
            // Each from its own cell, one away from the cell it moves into.
            const Vec3& back = moving[n].offset;
            EXPECT_GT(std::abs(back.x) + std::abs(back.y) + std::abs(back.z), 0.0f);
        }
    };
    expectMoving({nearer, farther});
    stack.Dispatch(GameCommand::Undo);
    expectMoving({farther, nearer});
}

} // namespace
} // namespace kradin
