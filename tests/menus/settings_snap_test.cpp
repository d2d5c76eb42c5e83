#include "game/app/game_screens.h"
#include "game/play/game_context.h"
#include "game/render/display.h"
#include "platform/window/window.h"
#include "tests/support/offscreen_display.h"
#include "tests/support/scratch_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
class SettingsSnapTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto made = test::MakeOffscreenDisplay(200, 150, folder.path());
        if (!made) {
            GTEST_SKIP() << "no off-screen OpenGL 3.3: " << made.error();
        }
        window = std::move(made->window);
        display = std::move(made->display);
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.view = {.frontSide = SideRight, .upSide = SideBack};
        stack.emplace(GameScreens(context));
        stack->Push(ScreenId::OptionsMenu);
    }
    void TearDown() override {
        stack.reset();
        display.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetWorld(const Matrix& world) {
        display->worldMatrix = world;
        display->device().SetTransform(gpu::TransformKind::World, world);
    }
    void ExpectWorld(const Matrix& expected) {
        ExpectSameMatrix(display->worldMatrix, expected);
        ExpectSameMatrix(display->device().GetTransform(gpu::TransformKind::World), expected);
    }
    void Send(std::initializer_list<GameCommand> commands) {
        for (GameCommand command : commands) {
            ASSERT_TRUE(stack->Dispatch(command));
        }
    }

    test::ScratchFolder folder;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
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
