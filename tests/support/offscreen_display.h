#pragma once

#include "game/render/display.h"
#include "platform/window/window.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace kradin::test {

// A test over a real 200 x 150 window and display drawing off screen through Mesa, with no X
// display at all, the default skin and a game folder of its own. Skipped where OpenGL 3.3
// cannot be had off screen.
class OffscreenDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchFolder folder;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
};

} // namespace kradin::test
