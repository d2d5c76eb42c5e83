#pragma once

#include "platform/image/image.h"
#include "platform/result/result.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace kradin {

struct WindowSettings {
    const char* title = "Kradin for Windows";
    int width = 800; // the back buffer's size, whatever the window's
    int height = 600;
    bool fullScreen = false;
    bool vsync = true;
    Picture icon{}; // the window's icon; an empty picture leaves the desktop's own
};

// The one borderless game window with its OpenGL 3.3 core context. The game always draws a
// back buffer of exactly width x height; on a full screen of another size it is scaled to fit
// with black bars, so every layout value holds at any monitor size.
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
    // Makes the window's OpenGL context the current one again, where a program has several.
    void MakeCurrent();
    void Show();
    // The refresh rate of the display the window is on, in hertz; 0 when unknown.
    int RefreshRate() const;

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace kradin
