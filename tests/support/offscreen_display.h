#pragma once

#include "game/render/display.h"
#include "platform/result/result.h"
#include "platform/window/window.h"

#include <filesystem>
#include <memory>

namespace kradin::test {

// A window and a display drawing off screen through Mesa, with no X display at all.
struct OffscreenDisplay {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
};

// With the default skin at that size and the title font from `gameFolder`; the reason when
// OpenGL 3.3 cannot be had off screen.
Result<OffscreenDisplay> MakeOffscreenDisplay(int width, int height,
                                              const std::filesystem::path& gameFolder);

} // namespace kradin::test
