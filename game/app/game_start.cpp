/*
 * Takes the game from its files to its last frame. RunGame starts the picture reading in the
 * background, loads the files into a GameContext, opens the window, starts sound and gamepads, and
 * lets PlayInWindow build the graphics and run the loop. The context is the shared state: it holds
 * plain pointers to the window, display, interface, sound and gamepads, which are owned elsewhere,
 * so each is set once its object exists and cleared before that object goes. The graphics are
 * released first, then the window, and then the sound is shut down.
 */
#include "game/app/game_start.h"

#include "game/app/desktop_window.h"
#include "game/app/game_screens.h"
#include "game/render/display.h"
#include "game/shell/message_loop.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"
#include "platform/icon/app_icon.h"
#include "platform/window/gamepads.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

namespace kradin {

namespace {

bool VsyncWanted() {
    // Benchmarks switch the wait for the display off to measure the frame itself.
    const char* vsync = std::getenv("KRADIN_VSYNC");
    // Only the exact text 0 turns the wait off: unset, empty or 00 leaves it on. The window and
    // the frame pacer both ask here, so that they agree.
    return vsync == nullptr || std::strcmp(vsync, "0") != 0;
}

} // namespace

bool LoadGameFiles(GameContext& context) {
    context.clock.Start(static_cast<std::int64_t>(SDL_GetPerformanceFrequency()),
                        [] { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); });
    // The order matters: the skin needs the screen size from here, and the language, difficulty
    // and statistics depend on the preferences read next.
    context.config = LoadConfig(context.gameFolder / configFileName);
    context.preferences = PreferencesFile::Read(context.gameFolder).Values();
    StartTranslationFor(context.preferences.language, westernCodeset);
    if (context.preferences.rememberDifficulty) {
        // StartStraightInPlay overwrites this later for a puzzle named on the command line.
        context.difficulty = static_cast<Difficulty>(context.preferences.lastDifficulty);
    }
    context.bestTimes = LoadBestTimes(context.gameFolder);
    if (context.preferences.statistics) {
        context.statistics = LoadStatistics(context.gameFolder);
    }
    const OptionsBlock& options = context.config.options;
    context.skin = LoadSkin(context.gameFolder, options.screenWidth, options.screenHeight);
    CatalogueResult catalogue = BuildCatalogue(context.gameFolder);
    if (!catalogue) {
        ShowMessageBox(catalogue.message(), N_("Error"), MessageBoxIcon::Error);
        return false;
    }
    context.catalogue = std::move(*catalogue);
    return true;
}

Result<std::unique_ptr<GameWindow>> OpenGameWindow(const GameConfig& config,
                                                   const Preferences& preferences,
                                                   const std::optional<WindowPlace>& place) {
    WindowSettings settings;
    settings.width = config.options.screenWidth;
    settings.height = config.options.screenHeight;
    settings.fullScreen = config.media.fullScreen != 0;
    settings.vsync = VsyncWanted();
    settings.icon = AppIcon(appIconSizes.back());
    if (preferences.window == WindowMode::Desktop) {
        settings.title = desktopWindowTitle;
        settings.desktop = true;
        settings.minWidth = minWindowWidth;
        settings.minHeight = minWindowHeight;
        if (place) {
            // WindowPlace starts with the size and WindowArea with the position, so the four
            // values change order here.
            settings.place = WindowArea{place->x, place->y, place->width, place->height};
        }
    }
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
    // std::async copies the path into its task, so the caller's need not live on. The destructor
    // of the future waits for a read already running.
    return std::async(LoadInterfacePictures, gameFolder);
}

Result<std::unique_ptr<Graphics>> Graphics::Create(GameWindow& window, GameContext& context,
                                                   std::future<InterfacePictures> pictures) {
    if (window.Desktop()) {
        // Drawn at the window's own size from the first frame.
        context.skin = DeriveSkin(context.skin.parameters, window.width(), window.height());
    }
    auto display = Display::Create(window, context.skin, context.gameFolder);
    if (!display) {
        return display.failure();
    }
    // Made only after the display has succeeded, because the destructor takes the device from
    // display_ without a check.
    std::unique_ptr<Graphics> graphics(new Graphics(context));
    graphics->display_ = std::move(*display);
    // get() waits for pictures still being read, and can be called only once on this future.
    graphics->ui_ = Interface::Build(*graphics->display_, pictures.get());
    context.window = &window;
    context.display = graphics->display_.get();
    context.ui = graphics->ui_.get();
    context.puzzleRenderer = &graphics->puzzle_;
    return graphics;
}

Graphics::Graphics(GameContext& context) : context_(context) {}

Graphics::~Graphics() {
    // The context's pointers go first, so nothing can reach a half-released object through them.
    context_.window = nullptr;
    context_.display = nullptr;
    context_.ui = nullptr;
    context_.puzzleRenderer = nullptr;
    // The device belongs to display_, so display_ goes last: the puzzle's releases still need it.
    gpu::Device& device = display_->device();
    puzzle_.ReleaseTextures(device);
    puzzle_.ReleaseHintBuffer(device);
    ui_.reset();
    puzzle_.ReleaseSideBuffers(device);
    display_.reset();
}

namespace {

// Benchmarks time the start-up by a game that leaves, as if its window were closed, once its
// first frame is shown.
bool LeaveAfterFirstFrame() {
    const char* leave = std::getenv("KRADIN_FIRST_FRAME_ONLY");
    return leave != nullptr && std::strcmp(leave, "1") == 0;
}

// Benchmarks time the start-up to the moment the first frame is shown: when
// KRADIN_FIRST_FRAME_STAMP names a file, that moment goes into it in nanoseconds of the system
// clock, the clock the benchmark reads before starting the game.
void StampFirstFrame() {
    const char* path = std::getenv("KRADIN_FIRST_FRAME_STAMP");
    if (path == nullptr || *path == '\0') {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // 2 s and 5 ns are written as 2000000005; the LL keeps the product in 64 bits whatever the
    // width of tv_sec.
    std::ofstream(path) << now.tv_sec * 1000000000LL + now.tv_nsec << '\n';
}

// Runs the game in the window until the player leaves it. The graphics go before the window;
// without a device there is nothing to play on, which the player is told.
void PlayInWindow(GameContext& context, ScreenStack& stack, GameWindow* window, std::string error,
                  std::future<InterfacePictures> pictures, const std::optional<PlayRequest>& play) {
    std::unique_ptr<Graphics> graphics;
    if (window != nullptr) {
        auto made = Graphics::Create(*window, context, std::move(pictures));
        if (made) {
            graphics = std::move(*made);
        } else {
            error = made.message();
        }
    }
    // Covers both no window and no device; `error` holds the reason of whichever failed.
    if (!graphics) {
        std::cerr << "KradinWin: cannot draw: " << error << '\n';
        ShowMessageBox(N_("Error: CreateDevice()"), N_("Initialization Error"),
                       MessageBoxIcon::None);
        return;
    }
    // Declared after `graphics` so that it is destroyed before the display and interface it relies
    // on.
    std::optional<DesktopWindow> desktop;
    if (window->Desktop()) {
        context.desktop = &desktop.emplace(context, stack);
    }
    if (play) {
        StartStraightInPlay(context, stack, *play);
    }
    if (desktop) {
        desktop->ScreensChanged();
    }
    window->Show();
    stack.RenderTop();
    // The stamp directly follows the first frame; work put between them would count as start-up
    // time.
    StampFirstFrame();
    if (!LeaveAfterFirstFrame()) {
        MessageLoop loop(*window, stack, context, MakeFramePacer(*window));
        // Only closing the window saves the game here; a loop that ends in another way saves
        // nothing at this point.
        if (loop.Run() == LoopState::WindowClosed && desktop) {
            desktop->SaveGameInPlay();
        }
    }
    if (desktop) {
        // Needs the window, which RunGame releases after this function returns.
        desktop->RememberPlace();
        context.desktop = nullptr;
    }
}

// Without a window there was no display to play on: the program ends with a failure, after the
// device's message.
constexpr int noWindowExitCode = 1;

} // namespace

int RunGame(const std::optional<PlayRequest>& play) {
    GameContext context;
    std::future<InterfacePictures> pictures = ReadInterfacePicturesAside(context.gameFolder);
    if (!LoadGameFiles(context)) {
        // LoadGameFiles has already told the player why.
        return 0;
    }
    ScreenStack stack(GameScreens(context));

    auto opened = OpenGameWindow(context.config, context.preferences,
                                 PreferencesFile::Read(context.gameFolder).Place());
    std::unique_ptr<GameWindow> window = opened ? std::move(*opened) : nullptr;
    SoundSystem sound(context.config);
    sound.Start(context.gameFolder);
    context.sound = &sound;
    const std::unique_ptr<Gamepads> gamepads =
        context.preferences.gamepad ? Gamepads::Start() : nullptr;
    context.gamepads = gamepads.get();
    PlayInWindow(context, stack, window.get(), opened.message(), std::move(pictures), play);
    // Read before window.reset(), after which a good run would look like one without a display.
    const int exitCode = window ? 0 : noWindowExitCode;
    context.gamepads = nullptr;
    window.reset();
    context.sound = nullptr;
    sound.Shutdown();
    return exitCode;
}

} // namespace kradin
