#include "game/app/command_line.h"
#include "game/app/game_screens.h"
#include "game/play/catalogue.h"
#include "game/play/game_context.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/icon/app_icon.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kradin {
namespace {

bool VsyncWanted() {
    // Benchmarks switch the wait for the display off to measure the frame itself.
    const char* vsync = std::getenv("KRADIN_VSYNC");
    return vsync == nullptr || std::strcmp(vsync, "0") != 0;
}

// Frames at the display's refresh, unless the wait for the display is off.
FramePacer MakePacer(const GameWindow& window) {
    if (!VsyncWanted()) {
        return FramePacer::Unpaced();
    }
    return FramePacer(window.RefreshRate(), [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    });
}

// Everything drawn with the device, released before it in the shutdown's order: the puzzle's
// textures, the hint box's buffer, the interface's pictures and buffer, the puzzle's side
// buffers, and then the device with its fonts.
struct Graphics {
    std::unique_ptr<Display> display;
    std::unique_ptr<Interface> ui;
    PuzzleRenderer puzzle;

    ~Graphics() {
        puzzle.ReleaseTextures();
        puzzle.ReleaseHintBuffer();
        ui.reset();
        puzzle.ReleaseSideBuffers();
        display.reset();
    }
};

// The settings, best times, skin and puzzle list every run starts from. False when there is no
// puzzle to offer, after saying so.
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

Result<std::unique_ptr<GameWindow>> OpenWindow(const GameConfig& config) {
    WindowSettings settings;
    settings.width = config.options.screenWidth;
    settings.height = config.options.screenHeight;
    settings.fullScreen = config.media.fullScreen != 0;
    settings.vsync = VsyncWanted();
    settings.icon = AppIcon(appIconSizes.back());
    return GameWindow::Create(settings);
}

// Runs the game in the window until the player leaves it. The graphics go before the window;
// without a device there is nothing to play on, which the player is told.
void PlayInWindow(GameContext& context, ScreenStack& stack, GameWindow* window, std::string error) {
    Graphics graphics;
    if (window != nullptr) {
        auto display = Display::Create(*window, context.skin, context.gameFolder);
        if (display) {
            graphics.display = std::move(*display);
        } else {
            error = display.error();
        }
    }
    if (!graphics.display) {
        std::cerr << "KradinWin: cannot draw: " << error << '\n';
        ShowMessageBox("Error: CreateDevice()", "Initialization Error", MessageBoxIcon::None);
        return;
    }
    graphics.ui = Interface::Build(*graphics.display, context.gameFolder);
    context.window = window;
    context.display = graphics.display.get();
    context.ui = graphics.ui.get();
    context.puzzleRenderer = &graphics.puzzle;

    window->Show();
    stack.RenderTop();
    MessageLoop loop(*window, stack, context, MakePacer(*window));
    loop.Run();

    context.window = nullptr;
    context.display = nullptr;
    context.ui = nullptr;
    context.puzzleRenderer = nullptr;
}

int RunGame() {
    GameContext context;
    if (!LoadGameFiles(context)) {
        return 0;
    }
    ScreenStack stack(GameScreens(context));

    auto opened = OpenWindow(context.config);
    std::unique_ptr<GameWindow> window = opened ? std::move(*opened) : nullptr;
    SoundSystem sound(context.config);
    sound.Start(context.gameFolder);
    context.sound = &sound;
    PlayInWindow(context, stack, window.get(), opened.error());
    window.reset();
    context.sound = nullptr;
    sound.Shutdown();
    return 0;
}

} // namespace
} // namespace kradin

// KradinWin plays in the folder it is started in; kradin, the game as installed, in the player's
// game folder.
#ifdef KRADIN_PLAYER_FOLDER_START
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Player;
#else
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Working;
#endif

int main(int argc, char** argv) {
    if (const auto exitCode = kradin::EnterGameFolder(argc, argv, bareStart)) {
        return *exitCode;
    }
    const int code = kradin::RunGame();
    SDL_Quit();
    return code;
}
