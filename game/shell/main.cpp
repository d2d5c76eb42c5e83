/*
 * Builds the game's objects one after another, runs the message loop, then takes them down again.
 * The context is filled in along the way: configuration, skin and catalogue come before the
 * screens, and the window, sound, display and interface after them. A failed catalogue or display
 * ends the run early with a message box and the same exit code, 0, as a normal end.
 */
#include "game/play/catalogue.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/game_screens.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace kradin {
namespace {

bool VsyncWanted() {
    // Benchmarks switch the wait for the display off to measure the frame itself.
    const char* vsync = std::getenv("KRADIN_VSYNC");
    // Just the exact text 0 switches vsync off; unset, empty or "00" leaves it on.
    return vsync == nullptr || std::strcmp(vsync, "0") != 0;
}

int RunGame() {
    GameContext context;
    context.messageText.clear();
    context.clock.Start(static_cast<std::int64_t>(SDL_GetPerformanceFrequency()),
                        [] { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); });
    context.config = LoadConfig(context.gameFolder / configFileName);
    context.bestTimes = LoadBestTimes(context.gameFolder);
    const OptionsBlock& options = context.config.options;
    context.skin = LoadSkin(context.gameFolder, options.screenWidth, options.screenHeight);

    CatalogueResult catalogue = BuildCatalogue(context.gameFolder);
    if (!catalogue.ok()) {
        ShowMessageBox(catalogue.error, "Error", MessageBoxIcon::Error);
        return 0;
    }
    context.catalogue = std::move(catalogue.catalogue);

    ScreenStack stack(GameScreens(context));

    WindowSettings settings;
    settings.width = options.screenWidth;
    settings.height = options.screenHeight;
    settings.fullScreen = context.config.media.fullScreen != 0;
    settings.vsync = VsyncWanted();
    std::string error;
    std::unique_ptr<GameWindow> window = GameWindow::Create(settings, error);
    SoundSystem sound(context.config);
    sound.Start(context.gameFolder);
    context.sound = &sound;
    // A failed window leaves the display null as well, so the one check below covers both.
    std::unique_ptr<Display> display =
        window ? Display::Create(*window, context.skin, context.gameFolder, error) : nullptr;
    if (!display) {
        ShowMessageBox("Error: CreateDevice()", "Initialization Error", MessageBoxIcon::None);
        return 0;
    }
    // The context only borrows these pointers; the local unique_ptrs own the objects.
    context.window = window.get();
    context.display = display.get();
    std::unique_ptr<Interface> ui = Interface::Build(*display, context.gameFolder);
    context.ui = ui.get();

    window->Show();
    stack.RenderTop();
    MessageLoop loop(*window, stack, context);
    loop.Run();

    // Released in the original's order: the device's objects, then the device itself.
    context.ui = nullptr;
    // Each pointer in the context is cleared before its object goes, so that Screen's null checks
    // hold during the teardown too.
    ui.reset();
    context.display = nullptr;
    display.reset();
    context.window = nullptr;
    window.reset();
    context.sound = nullptr;
    sound.Shutdown();
    return 0;
}

} // namespace
} // namespace kradin

int main() {
    const int code = kradin::RunGame();
    // Called once RunGame has returned, when its locals, the screen stack among them, are already
    // destroyed.
    SDL_Quit();
    return code;
}
