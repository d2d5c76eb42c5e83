#include "platform/window/events.h"

#include "platform/window/window.h"

#include <SDL.h>

namespace kradin {

namespace {

InputEventType WindowEventType(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_CLOSE:
        return InputEventType::Close;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return InputEventType::FocusLost;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return InputEventType::Exposed;
    default:
        return InputEventType::Other;
    }
}

InputEvent Translate(const GameWindow& window, const SDL_Event& sdl) {
    InputEvent event;
    switch (sdl.type) {
    case SDL_KEYDOWN: {
        const bool numLock = (sdl.key.keysym.mod & KMOD_NUM) != 0;
        if (auto press = KeyPressFromSdl(sdl.key.keysym.scancode, sdl.key.keysym.sym, numLock,
                                         sdl.key.repeat != 0)) {
            event.type = InputEventType::KeyDown;
            event.key = *press;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        event.type = InputEventType::MouseMove;
        window.WindowToBackBuffer(sdl.motion.x, sdl.motion.y, event.x, event.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.type =
            sdl.type == SDL_MOUSEBUTTONDOWN ? InputEventType::ButtonDown : InputEventType::ButtonUp;
        event.button = sdl.button.button;
        window.WindowToBackBuffer(sdl.button.x, sdl.button.y, event.x, event.y);
        break;
    case SDL_MOUSEWHEEL:
        event.type = InputEventType::Wheel;
        event.wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        break;
    case SDL_QUIT:
        event.type = InputEventType::Close;
        break;
    case SDL_WINDOWEVENT:
        event.type = WindowEventType(sdl.window.event);
        break;
    default:
        break;
    }
    return event;
}

} // namespace

bool PollInputEvent(const GameWindow& window, InputEvent& event) {
    SDL_Event sdl;
    if (SDL_PollEvent(&sdl) == 0) {
        return false;
    }
    event = Translate(window, sdl);
    return true;
}

bool WaitInputEvent(const GameWindow& window, InputEvent& event, int milliseconds) {
    SDL_Event sdl;
    if (SDL_WaitEventTimeout(&sdl, milliseconds) == 0) {
        return false;
    }
    event = Translate(window, sdl);
    return true;
}

bool WaitInputEvent(const GameWindow& window, InputEvent& event) {
    SDL_Event sdl;
    if (SDL_WaitEvent(&sdl) == 0) {
        return false;
    }
    event = Translate(window, sdl);
    return true;
}

void WaitForInputEvent() {
    SDL_WaitEvent(nullptr);
}

} // namespace kradin
