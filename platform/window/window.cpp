#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kradin {

namespace {

// SDL reads these attributes when the window and its context are created, so they have to be set
// before SDL_CreateWindow.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game draws straight into the window, depth-tested.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// A window whose icon cannot be set is still a window to play in.
void SetIcon(SDL_Window* window, const Picture& icon) {
    // The pixels must be tightly packed, 4 bytes each: a 32 x 32 icon needs exactly 4096. The
    // signs are tested first because a negative size would turn into a huge unsigned one, and the
    // cast makes the product size_t rather than int.
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
        return;
    }
    // SDL only reads the pixels, and copies them before the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Left to itself SDL falls back to drawing off screen when there is no display, and the game
// would then run where no one can see it: unless SDL_VIDEODRIVER names a driver, only those that
// put a window on a screen the player sees are tried. Wayland only where a session names its
// display, so that an X-only desktop is not told of a Wayland display it never had.
void KeepToShownVideoDrivers() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named == nullptr || *named == '\0') {
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const bool waylandNamed = wayland != nullptr && *wayland != '\0';
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, waylandNamed ? "x11,wayland" : "x11",
                                SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER); // named since an earlier window of this process
    }
}

// Where the display was looked for, as the environment names it.
std::string DisplaysLookedFor() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        names += names.empty() ? "" : ", ";
        names += std::string(variable) + (value != nullptr ? "=" + std::string(value) : " not set");
    }
    return names;
}

// An X server named in DISPLAY may refuse a connection for a moment (busy, or a session still
// starting), and the game would then end at once: it is asked again for a short while, so that
// only a display that is really not there ends the game, still within a few seconds.
bool StartVideo() {
    constexpr int attempts = 10;
    constexpr Uint32 pauseMs = 200;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        const char* display = SDL_getenv("DISPLAY");
        if (attempt == attempts || display == nullptr || *display == '\0') {
            return false;
        }
        SDL_Delay(pauseMs);
    }
}

// Where a window is made: a full-screen one the size of the desktop from the start (without a
// window manager nothing would resize it, and the scaled picture would be cut); a desktop window
// where it was, or in the middle; the original's at the top left.
SDL_Rect FirstArea(const WindowSettings& settings) {
    SDL_Rect area{0, 0, settings.width, settings.height};
    if (settings.desktop) {
        area = settings.place ? SDL_Rect{settings.place->x, settings.place->y,
                                         settings.place->width, settings.place->height}
                              : SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                         static_cast<int>(SDL_WINDOWPOS_CENTERED), settings.width,
                                         settings.height};
    }
    SDL_Rect desktop;
    if (settings.fullScreen && SDL_GetDisplayBounds(0, &desktop) == 0) {
        return desktop;
    }
    return area;
}

} // namespace

BackBufferSize FitBackBuffer(int areaWidth, int areaHeight, int shapeWidth, int shapeHeight) {
    if (areaWidth <= 0 || areaHeight <= 0 || shapeWidth <= 0 || shapeHeight <= 0) {
        return {1, 1};
    }
    // Compared crosswise in 64 bits, so that an exact fit is found exactly.
    const std::int64_t wide = std::int64_t{areaWidth} * shapeHeight;
    const std::int64_t tall = std::int64_t{areaHeight} * shapeWidth;
    if (wide <= tall) {
        return {areaWidth, std::max(1, static_cast<int>(wide / shapeWidth))};
    }
    return {std::max(1, static_cast<int>(tall / shapeHeight)), areaHeight};
}

Result<std::unique_ptr<GameWindow>> GameWindow::Create(const WindowSettings& settings) {
    KeepToShownVideoDrivers();
    if (!StartVideo()) {
        return Failure{Fault::Unavailable, "no display to show the window on (" +
                                               DisplaysLookedFor() + "): " + SDL_GetError()};
    }
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                   (settings.desktop ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS);
    if (settings.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->width_ = settings.width;
    window->height_ = settings.height;
    window->desktop_ = settings.desktop;
    window->shapeWidth_ = settings.width;
    window->shapeHeight_ = settings.height;
    const SDL_Rect area = FirstArea(settings);
    window->window_ = SDL_CreateWindow(settings.title, area.x, area.y, area.w, area.h, flags);
    if (window->window_ == nullptr) {
        return Failure{Fault::Unavailable, SDL_GetError()};
    }
    if (settings.desktop) {
        SDL_SetWindowMinimumSize(window->window_, settings.minWidth, settings.minHeight);
        window->windowedArea_ =
            settings.place.value_or(WindowArea{area.x, area.y, settings.width, settings.height});
        if (!settings.fullScreen) {
            window->windowedArea_ = window->CurrentArea();
        }
    }
    SetIcon(window->window_, settings.icon);
    window->glContext_ = SDL_GL_CreateContext(window->window_);
    if (window->glContext_ == nullptr) {
        return Failure{Fault::Unavailable, SDL_GetError()};
    }
    SDL_GL_MakeCurrent(window->window_, window->glContext_);
    // Some servers refuse to change the swap interval; the game runs either way.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    window->FindPartShowing();
    SDL_ShowCursor(SDL_DISABLE);
    if (settings.desktop) {
        window->FitDrawing();
    }
    return window;
}

// The context goes before the window it was made for. Either may be null when Create gave up part
// of the way.
GameWindow::~GameWindow() {
    if (glContext_ != nullptr) {
        SDL_GL_DeleteContext(glContext_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

// Returns the picture's rectangle in drawable pixels, with y counted from the bottom edge as
// OpenGL does. An 800 x 600 back buffer in a 1920 x 1080 drawable gets scale min(2.4, 1.8) = 1.8,
// so the picture is 1440 x 1080 at x = 240, y = 0.
GameWindow::Placement GameWindow::BackBufferPlacement() const {
    int drawableWidth = width_;
    int drawableHeight = height_;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    Placement placement{0, 0, drawableWidth, drawableHeight, drawableWidth, drawableHeight};
    // A size of zero leaves no ratio to compute, so the picture is given the whole drawable.
    if (drawableWidth <= 0 || drawableHeight <= 0 || width_ <= 0 || height_ <= 0) {
        return placement;
    }
    // Keep the back buffer's shape: bars left and right, or above and below.
    const double scale = std::min(static_cast<double>(drawableWidth) / width_,
                                  static_cast<double>(drawableHeight) / height_);
    // Rounded to the nearest pixel, and at least 1 because WindowToBackBuffer divides by it.
    placement.width = std::max(1, static_cast<int>(width_ * scale + 0.5));
    placement.height = std::max(1, static_cast<int>(height_ * scale + 0.5));
    placement.x = (drawableWidth - placement.width) / 2;
    placement.y = (drawableHeight - placement.height) / 2;
    return placement;
}

// Scales window units to drawable pixels, takes off the bar, then scales down to the back buffer.
// With an 800 x 600 back buffer in a 1920 x 1080 window, x = 960 becomes (960 - 240) * 800 / 1440
// = 400. The result is not clamped: x = 0, in the left bar, gives -133.
void GameWindow::WindowToBackBuffer(int windowX, int windowY, int& x, int& y) const {
    int windowWidth = width_;
    int windowHeight = height_;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Placement placement = BackBufferPlacement();
    // Window coordinates may be in points while the drawable is in pixels.
    const double toDrawableX = windowWidth > 0 ? double(placement.drawableWidth) / windowWidth : 1;
    const double toDrawableY =
        windowHeight > 0 ? double(placement.drawableHeight) / windowHeight : 1;
    // Mouse positions count from the top but placement.y from the bottom. The two bars can differ
    // by a pixel when the spare height is odd, so the top one is computed rather than taken to
    // equal placement.y.
    const double topOffset = placement.drawableHeight - placement.y - placement.height;
    x = static_cast<int>((windowX * toDrawableX - placement.x) * width_ / placement.width);
    y = static_cast<int>((windowY * toDrawableY - topOffset) * height_ / placement.height);
}

// The same steps in reverse: in the example of WindowToBackBuffer, x = 400 becomes 240 + 400 *
// 1440 / 800 = 960. Both directions drop the fraction, so a round trip can be off by a pixel when
// the scale is not whole.
void GameWindow::BackBufferToWindow(int x, int y, int& windowX, int& windowY) const {
    int windowWidth = width_;
    int windowHeight = height_;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Placement placement = BackBufferPlacement();
    const double toWindowX =
        placement.drawableWidth > 0 ? double(windowWidth) / placement.drawableWidth : 1;
    const double toWindowY =
        placement.drawableHeight > 0 ? double(windowHeight) / placement.drawableHeight : 1;
    const double topOffset = placement.drawableHeight - placement.y - placement.height;
    windowX = static_cast<int>((placement.x + double(x) * placement.width / width_) * toWindowX);
    windowY = static_cast<int>((topOffset + double(y) * placement.height / height_) * toWindowY);
}

// Takes back-buffer pixels, the same units in which the mouse events report positions.
void GameWindow::WarpMouse(int x, int y) {
    int windowX = x;
    int windowY = y;
    BackBufferToWindow(x, y, windowX, windowY);
    SDL_WarpMouseInWindow(window_, windowX, windowY);
}

void GameWindow::ShowPointer(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// A context is current per thread, so this binds it to the thread that calls.
void GameWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, glContext_);
}

void GameWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void GameWindow::FindPartShowing() {
    // Looked up through SDL, so that nothing links GLX where SDL draws through EGL.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using GetContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    const auto getDisplay =
        reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto getDrawable =
        reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto getContext =
        reinterpret_cast<GetContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto queryContext =
        reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    const auto queryExtensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (getDisplay == nullptr || getDrawable == nullptr || getContext == nullptr ||
        queryContext == nullptr || queryExtensions == nullptr) {
        return;
    }
    void* display = getDisplay();
    void* context = getContext();
    constexpr int glxScreen = 0x800C;
    int screen = 0;
    if (display == nullptr || context == nullptr ||
        queryContext(display, context, glxScreen, &screen) != 0) {
        return;
    }
    const char* extensions = queryExtensions(display, screen);
    // A whole name in the list, not the start of a longer one.
    const std::string names = std::string(" ") + (extensions ? extensions : "") + " ";
    if (names.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) {
        return;
    }
    copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    glxDisplay_ = display;
    glxDrawable_ = getDrawable();
}

void GameWindow::ShowPart(int x, int y, int width, int height) {
    if (copySubBuffer_ != nullptr) {
        copySubBuffer_(glxDisplay_, glxDrawable_, x, y, width, height);
    }
}

// In hertz; 0 means the rate is unknown, either because the query failed or because SDL reports
// none. Callers must handle 0 before dividing by it.
int GameWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

void GameWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

bool GameWindow::FullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowArea GameWindow::CurrentArea() const {
    WindowArea area;
    SDL_GetWindowPosition(window_, &area.x, &area.y);
    SDL_GetWindowSize(window_, &area.width, &area.height);
    return area;
}

void GameWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == FullScreen()) {
        return;
    }
    if (fullScreen) {
        windowedArea_ = CurrentArea();
        // Without a window manager nothing makes the window the size of the desktop: it is made
        // so while it is still a window, which SDL resizes as asked.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
            SDL_SetWindowPosition(window_, desktop.x, desktop.y);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedArea_.width, windowedArea_.height);
    SDL_SetWindowPosition(window_, windowedArea_.x, windowedArea_.y);
}

WindowArea GameWindow::WindowedArea() const {
    return FullScreen() ? windowedArea_ : CurrentArea();
}

bool GameWindow::FitDrawing() {
    int drawableWidth = width_;
    int drawableHeight = height_;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    const BackBufferSize fitted =
        FitBackBuffer(drawableWidth, drawableHeight, shapeWidth_, shapeHeight_);
    const bool changed = fitted.width != width_ || fitted.height != height_;
    width_ = fitted.width;
    height_ = fitted.height;
    return changed;
}

// Raising comes after showing, so that the window appears in front and asks for the keyboard
// focus.
void GameWindow::Show() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

} // namespace kradin
