#pragma once

#include "platform/input/keys.h"

#include <cstdint>

namespace kradin {

class GameWindow;

enum class InputEventType {
    KeyDown,       // a key press or auto-repeat of a key the game knows
    MouseMove,     // the pointer moved; x, y in back-buffer pixels
    Close,         // the window is being closed
    FocusLost,     // the window lost the keyboard focus
    Exposed,       // what the window showed was lost or has to be shown again: draw it anew
    Resized,       // the window took a new size; what it showed has to be drawn anew
    PadButtonDown, // a button of an opened game controller; padButton
    PadButtonUp,
    PadStick,   // a stick of an opened game controller moved; padAxis, padValue
    PadAdded,   // a game controller came; padDevice is SDL's device index
    PadRemoved, // a game controller went; padDevice is SDL's instance id
    ButtonDown, // a mouse button went down at x, y (back-buffer pixels)
    ButtonUp,   // a mouse button went up at x, y
    Wheel,      // the wheel turned by `wheel` notches, away from the user positive
    Other,      // anything else: it still counts as one message of the loop
};

// The game controller's buttons the game knows, named as on the standard layout.
enum class PadButton { A, B, Y, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Other };
// The left stick's axes; x grows to the right, y downwards, from -32768 to 32767.
enum class PadAxis { LeftX, LeftY, Other };

// The mouse buttons as `button` numbers them.
inline constexpr int leftButton = 1;
inline constexpr int rightButton = 3;

struct InputEvent {
    InputEventType type = InputEventType::Other;
    KeyPress key;
    KeyModifiers modifiers; // with KeyDown
    int x = 0;
    int y = 0;
    PadButton padButton = PadButton::Other;
    PadAxis padAxis = PadAxis::Other;
    int padValue = 0;
    int padDevice = 0;
    int button = 0;
    int wheel = 0;
};

// Milliseconds from any fixed start, as the events' own clock counts them.
std::int64_t EventClockMilliseconds();

// Takes the next queued event of the game window, if there is one.
bool PollInputEvent(const GameWindow& window, InputEvent& event);

// Waits at most `milliseconds` for an event and takes it; false when none came.
bool WaitInputEvent(const GameWindow& window, InputEvent& event, int milliseconds);

// Waits as long as it takes for an event and takes it; false only when waiting failed.
bool WaitInputEvent(const GameWindow& window, InputEvent& event);

// Blocks until an event is queued, without taking it.
void WaitForInputEvent();

} // namespace kradin
