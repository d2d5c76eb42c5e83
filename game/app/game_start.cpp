#include "game/app/game_start.h"

#include "game/render/display.h"
#include "platform/icon/app_icon.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kradin {

namespace {

bool VsyncWanted() {
    // Benchmarks switch the wait for the display off to measure the frame itself.
    const char* vsync = std::getenv("KRADIN_VSYNC");
    return vsync == nullptr || std::strcmp(vsync, "0") != 0;
}

} // namespace

bool LoadGameFiles(GameContext& context) {
    context.clock.Start(static_cast<std::int64_t>(SDL_GetPerformanceFrequency()),
                        [] { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); });
    context.config = LoadConfig(context.gameFolder / configFileName);
    context.preferences = PreferencesFile::Read(context.gameFolder).Values();
    context.bestTimes = LoadBestTimes(context.gameFolder);
    const OptionsBlock& options = context.config.options;
    context.skin = LoadSkin(context.gameFolder, options.screenWidth, options.screenHeight);
    CatalogueResult catalogue = BuildCatalogue(context.gameFolder);
    if (!catalogue) {
        ShowMessageBox(catalogue.error(), "Error", MessageBoxIcon::Error);
        return false;
    }
    context.catalogue = std::move(*catalogue);
    return true;
}

Result<std::unique_ptr<GameWindow>> OpenGameWindow(const GameConfig& config) {
    WindowSettings settings;
    settings.width = config.options.screenWidth;
    settings.height = config.options.screenHeight;
    settings.fullScreen = config.media.fullScreen != 0;
    settings.vsync = VsyncWanted();
    settings.icon = AppIcon(appIconSizes.back());
    return GameWindow::Create(settings);
}

FramePacer MakeFramePacer(const GameWindow& window) {
    if (!VsyncWanted()) {
        return FramePacer::Unpaced();
    }
    return FramePacer(window.RefreshRate(), [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    });
}

std::future<InterfacePictures> ReadInterfacePicturesAside(const std::filesystem::path& gameFolder) {
    return std::async(LoadInterfacePictures, gameFolder);
}

Result<std::unique_ptr<Graphics>> Graphics::Create(GameWindow& window, GameContext& context,
                                                   std::future<InterfacePictures> pictures) {
    auto display = Display::Create(window, context.skin, context.gameFolder);
    if (!display) {
        return Failure(display.error());
    }
    std::unique_ptr<Graphics> graphics(new Graphics(context));
    graphics->display_ = std::move(*display);
    graphics->ui_ = Interface::Build(*graphics->display_, pictures.get());
    context.window = &window;
    context.display = graphics->display_.get();
    context.ui = graphics->ui_.get();
    context.puzzleRenderer = &graphics->puzzle_;
    return graphics;
}

Graphics::Graphics(GameContext& context) : context_(context) {}

Graphics::~Graphics() {
    context_.window = nullptr;
    context_.display = nullptr;
    context_.ui = nullptr;
    context_.puzzleRenderer = nullptr;
    puzzle_.ReleaseTextures();
    puzzle_.ReleaseHintBuffer();
    ui_.reset();
    puzzle_.ReleaseSideBuffers();
    display_.reset();
}

} // namespace kradin
