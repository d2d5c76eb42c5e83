#include "game/app/game_screens.h"
#include "game/play/game_context.h"
#include "game/render/display.h"
#include "tests/support/offscreen_display.h"

#include <gtest/gtest.h>

#include <optional>

namespace kradin {
namespace {

using enum GameCommand;

void ExpectSameMatrix(const Matrix& actual, const Matrix& expected) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(actual.m[row][column], expected.m[row][column]) << row << ", " << column;
        }
    }
}

// The game settings page over a real device, off screen, with the box turned freely so that
// Back is at the top and Right faces the viewer.
class SettingsSnapTest : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        OffscreenDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.view.frontSide = SideRight;
        context.view.upSide = SideBack;
        stack.emplace(GameScreens(context));
        stack->Push(ScreenId::OptionsMenu);
    }
    void TearDown() override {
        stack.reset();
        OffscreenDisplayTest::TearDown();
    }

    void SetWorld(const Matrix& world) { context.view.world = world; }
    void ExpectWorld(const Matrix& expected) { ExpectSameMatrix(context.view.world, expected); }
    void Send(std::initializer_list<GameCommand> commands) {
        for (GameCommand command : commands) {
            ASSERT_TRUE(stack->Dispatch(command));
        }
    }

    GameContext context;
    std::optional<ScreenStack> stack;
};

TEST_F(SettingsSnapTest, SavingStepOverFreeSquaresTheBoxEvenWhenTheSaveFails) {
    const Matrix turned = MatrixRotationYawPitchRoll(2.0f, -1.3f, 0.4f);
    const Matrix square = SnapToStepOrientation(SideBack, SideRight);
    const std::filesystem::path config = folder / configFileName;

    // Free to Step with the file blocked by a folder: the box is squared all the same.
    std::filesystem::create_directory(config);
    SetWorld(turned);
    stack->Push(ScreenId::GameSettings);
    Send({Confirm, MoveUp, Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::Message);
    ExpectWorld(square);
    EXPECT_EQ(context.view.frontSide, SideRight);
    EXPECT_EQ(context.view.upSide, SideBack);

    // Free is still stored, so the save that works squares the box again.
    std::filesystem::remove(config);
    SetWorld(turned);
    Send({Cancel, Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
    EXPECT_EQ(context.config.options.freeRotation, 0);
    ExpectWorld(square);

    // With Step stored, neither another option nor Free moves the box.
    SetWorld(turned);
    stack->Push(ScreenId::GameSettings);
    Send({MoveDown, MoveDown, Confirm, MoveUp, MoveUp, Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
    ExpectWorld(turned);
    stack->Push(ScreenId::GameSettings);
    Send({MoveDown, Confirm, MoveUp, Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
    EXPECT_EQ(context.config.options.freeRotation, 1);
    ExpectWorld(turned);
}

} // namespace
} // namespace kradin
