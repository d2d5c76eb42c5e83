/*
 * Gives each test a window and a display made on it, skipping the test when either cannot be had.
 */
#include "tests/support/offscreen_display.h"

#include <SDL.h>

#include <cstdlib>

namespace kradin::test {

void OffscreenDisplayTest::SetUp() {
    // SDL reads this when its video starts, so it must come before the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto madeWindow = GameWindow::Create({.width = width, .height = height, .vsync = false});
    if (!madeWindow) {
        GTEST_SKIP() << "no off-screen window: " << madeWindow.message();
    }
    window = std::move(*madeWindow);
    auto madeDisplay =
        Display::Create(*window, DeriveSkin(DefaultSkinParameters(), width, height), folder.path());
    if (!madeDisplay) {
        GTEST_SKIP() << "no off-screen OpenGL 3.3: " << madeDisplay.message();
    }
    display = std::move(*madeDisplay);
}

void OffscreenDisplayTest::TearDown() {
    // The display was made on the window, so it goes first.
    display.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace kradin::test
