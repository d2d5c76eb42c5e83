/*
 * Turns SDL's event queue into the game's InputEvents. The polling function and the two waiting
 * ones each take one SDL event and pass it to Translate, which sets the fields that belong to its
 * type and leaves the rest at their defaults. An event with no counterpart still comes out, as
 * Other, so true means that an event was taken, not that it matters. On false the caller's event
 * is left as it was.
 */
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
    // SDL sends this for every size change, the program's own included. SDL_WINDOWEVENT_RESIZED,
    // which may follow it, becomes Other, so one change is not reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return InputEventType::Resized;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return InputEventType::Exposed;
    default:
        return InputEventType::Other;
    }
}

// Buttons with no counterpart, such as X, Back and the stick presses, become Other.
PadButton PadButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return PadButton::Other;
    }
}

// The right stick and the triggers become Other, but their events still arrive as PadStick with a
// value, so a reader must look at padAxis first.
PadAxis PadAxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    default:
        return PadAxis::Other;
    }
}

InputEvent Translate(const GameWindow& window, const SDL_Event& sdl) {
    InputEvent event;
    switch (sdl.type) {
    case SDL_KEYDOWN: {
        const bool numLock = (sdl.key.keysym.mod & KMOD_NUM) != 0;
        // A key the game does not know leaves the event as Other, with no key or modifiers set.
        if (auto press = KeyPressFromSdl(sdl.key.keysym.scancode, sdl.key.keysym.sym, numLock,
                                         sdl.key.repeat != 0)) {
            event.type = InputEventType::KeyDown;
            event.key = *press;
            const Uint16 mod = sdl.key.keysym.mod;
            // Each mask joins the left and right key, so either one counts. The order is that of
            // KeyModifiers: control, shift, alt.
            event.modifiers = {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0,
                               (mod & KMOD_ALT) != 0};
        }
        break;
    }
    case SDL_MOUSEMOTION:
        event.type = InputEventType::MouseMove;
        // A pointer over the bars beside the picture gives positions outside the back buffer: with
        // 800 x 600 shown in a 1000 x 600 window the left bar is 100 wide, and window x 50 becomes
        // -50.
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
        // A flipped wheel reports the opposite sign, so it is negated back: -1 becomes 1, away
        // from the user.
        event.wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        break;
    // By default SDL also queues this when the last window is closed, so one closing can arrive as
    // two Close events.
    case SDL_QUIT:
        event.type = InputEventType::Close;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        event.type = sdl.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::PadButtonDown
                                                          : InputEventType::PadButtonUp;
        event.padButton = PadButtonOf(sdl.cbutton.button);
        break;
    case SDL_CONTROLLERAXISMOTION:
        event.type = InputEventType::PadStick;
        event.padAxis = PadAxisOf(sdl.caxis.axis);
        event.padValue = sdl.caxis.value;
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        event.type = sdl.type == SDL_CONTROLLERDEVICEADDED ? InputEventType::PadAdded
                                                           : InputEventType::PadRemoved;
        // A device index when added but an instance id when removed, so the two numbers must not
        // be compared; Gamepads::Added and Gamepads::Removed take them as they come.
        event.padDevice = sdl.cdevice.which;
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
    // Zero stands for a timeout and for an error alike.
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

std::int64_t EventClockMilliseconds() {
    // The 64-bit count does not wrap after some 49 days, as a 32-bit one would.
    return static_cast<std::int64_t>(SDL_GetTicks64());
}

void WaitForInputEvent() {
    // Given null, SDL leaves the event queued for the next PollInputEvent or WaitInputEvent.
    SDL_WaitEvent(nullptr);
}

} // namespace kradin
