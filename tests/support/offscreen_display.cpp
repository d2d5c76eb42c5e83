#include "tests/support/offscreen_display.h"

#include <cstdlib>

namespace kradin::test {

Result<OffscreenDisplay> MakeOffscreenDisplay(int width, int height,
                                              const std::filesystem::path& gameFolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = GameWindow::Create({.width = width, .height = height, .vsync = false});
    if (!window) {
        return Failure(window.error());
    }
    auto display =
        Display::Create(**window, DeriveSkin(DefaultSkinParameters(), width, height), gameFolder);
    if (!display) {
        return Failure(display.error());
    }
    return OffscreenDisplay{std::move(*window), std::move(*display)};
}

} // namespace kradin::test
