#pragma once

#include "game/render/display.h"
#include "platform/window/window.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace kradin::test {

// A test over a real window (200 x 150 unless the test says otherwise before SetUp) and display
// drawing off screen through Mesa, with no X display at all, the default skin and a game folder
// of its own. Skipped where OpenGL 3.3 cannot be had off screen.
class OffscreenDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int width = 200;
    int height = 150;
    ScratchFolder folder;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
};

} // namespace kradin::test
