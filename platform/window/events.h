#pragma once

#include "platform/input/keys.h"

namespace kradin {

class GameWindow;

enum class InputEventType {
    KeyDown,    // a key press or auto-repeat of a key the game knows
    MouseMove,  // the pointer moved; x, y in back-buffer pixels
    Close,      // the window is being closed
    FocusLost,  // the window lost the keyboard focus
    Exposed,    // what the window showed was lost or has to be shown again: draw it anew
    Other,      // anything else: it still counts as one message of the loop
    ButtonDown, // a mouse button went down at x, y (back-buffer pixels)
    ButtonUp,   // a mouse button went up at x, y
    Wheel,      // the wheel turned by `wheel` notches, away from the user positive
};

// The mouse buttons as `button` numbers them.
inline constexpr int leftButton = 1;

struct InputEvent {
    InputEventType type = InputEventType::Other;
    KeyPress key;
    int x = 0;
    int y = 0;
    int button = 0;
    int wheel = 0;
};

// Takes the next queued event of the game window, if there is one.
bool PollInputEvent(const GameWindow& window, InputEvent& event);

// Waits at most `milliseconds` for an event and takes it; false when none came.
bool WaitInputEvent(const GameWindow& window, InputEvent& event, int milliseconds);

// Waits as long as it takes for an event and takes it; false only when waiting failed.
bool WaitInputEvent(const GameWindow& window, InputEvent& event);

// Blocks until an event is queued, without taking it.
void WaitForInputEvent();

} // namespace kradin
