#pragma once

#include "platform/image/image.h"
#include "platform/result/result.h"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace kradin {

// A window's place on the desktop, in window coordinates.
struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowArea&) const = default;
};

struct WindowSettings {
    const char* title = "Kradin for Windows";
    int width = 800; // the back buffer's size, whatever the window's; a desktop window's shape
    int height = 600;
    bool fullScreen = false;
    bool vsync = true;
    Picture icon{}; // the window's icon; an empty picture leaves the desktop's own
    // A window of the desktop: titled, movable, resizable down to minWidth x minHeight and
    // drawn at its own size, in the shape of width x height. It opens at `place` when it has
    // one, else width x height in the middle of the screen.
    bool desktop = false;
    int minWidth = 0;
    int minHeight = 0;
    std::optional<WindowArea> place{};
};

// The largest back buffer of the shape shapeWidth x shapeHeight that an area of areaWidth x
// areaHeight pixels shows at its own size; at least 1 x 1.
struct BackBufferSize {
    int width;
    int height;
    bool operator==(const BackBufferSize&) const = default;
};
BackBufferSize FitBackBuffer(int areaWidth, int areaHeight, int shapeWidth, int shapeHeight);

// The one game window with its OpenGL 3.3 core context. The game always draws a back buffer of
// exactly width x height; on a full screen of another size it is scaled to fit with black bars,
// so every layout value holds at any monitor size. A desktop window instead takes the back
// buffer's size from its own whenever that changes (FitDrawing), keeping the shape it was made
// with, black bars beside it where the window's shape is another.
class GameWindow {
public:
    // Starts SDL's video and makes the window at (0, 0), or says why it cannot.
    static Result<std::unique_ptr<GameWindow>> Create(const WindowSettings& settings);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Where the back buffer lies in the window's drawable area, in drawable pixels from the
    // bottom left, as OpenGL counts them.
    struct Placement {
        int x, y, width, height;
        int drawableWidth, drawableHeight;
    };
    Placement BackBufferPlacement() const;

    // Converts a position in window coordinates to back-buffer pixels and back.
    void WindowToBackBuffer(int windowX, int windowY, int& x, int& y) const;
    void BackBufferToWindow(int x, int y, int& windowX, int& windowY) const;

    // Moves the pointer to a back-buffer position.
    void WarpMouse(int x, int y);
    // Shows or hides the pointer over the window; it starts hidden.
    void ShowPointer(bool shown);

    void SwapBuffers();
    // Whether ShowPart can show part of the back buffer, leaving the back buffer as it is.
    bool CanShowPart() const { return copySubBuffer_ != nullptr; }
    // Shows a rectangle of the back buffer (drawable pixels from the bottom left) in the window
    // without swapping: the back buffer keeps the frame, to be drawn on again in part.
    void ShowPart(int x, int y, int width, int height);
    // Makes the window's OpenGL context the current one again, where a program has several.
    void MakeCurrent();
    void Show();
    // The refresh rate of the display the window is on, in hertz; 0 when unknown.
    int RefreshRate() const;

    bool Desktop() const { return desktop_; }
    void SetTitle(const std::string& title);
    bool FullScreen() const;
    // Between the window and the desktop's full screen; the window comes back where it was.
    void SetFullScreen(bool fullScreen);
    // A desktop window's back buffer made the largest of its shape that the window shows at its
    // own size; true when that changed the size.
    bool FitDrawing();
    // Where the window is, or was before it went full screen, to be opened there again.
    WindowArea WindowedArea() const;

private:
    GameWindow() = default;
    WindowArea CurrentArea() const;
    // Finds how part of the back buffer can be shown, where the display has a way.
    void FindPartShowing();

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    // GLX's copy of a sub-buffer, with the display and drawable it copies on; null where there
    // is none (EGL, Wayland, a server without it).
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    CopySubBuffer copySubBuffer_ = nullptr;
    void* glxDisplay_ = nullptr;
    unsigned long glxDrawable_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool desktop_ = false;
    int shapeWidth_ = 0;
    int shapeHeight_ = 0;
    // The window's place before it went full screen.
    WindowArea windowedArea_;
};

} // namespace kradin
