#pragma once

#include <optional>

namespace kradin {

// What the pointer did when the mouse points and clicks, in back-buffer pixels.
struct PointerEvent {
    enum class Kind {
        Click, // the left button went down and up without dragging, at (x, y) where it went down
        Drag,  // the pointer moved from (fromX, fromY) to (x, y) with the left button held
        Wheel, // the wheel turned `wheelSteps` notches, away from the user positive
    };
    Kind kind = Kind::Click;
    int x = 0;
    int y = 0;
    int fromX = 0;
    int fromY = 0;
    int wheelSteps = 0;
};

// Tells a click of the left button from a drag: the press becomes a drag once the pointer has
// gone more than a few pixels from where it went down, and then every motion until the release
// is a step of it; a release that never dragged is a click.
class PointerGesture {
public:
    static constexpr int dragThreshold = 4;

    void Press(int x, int y);
    // Whether the left button is held.
    bool pressed() const { return pressed_; }
    std::optional<PointerEvent> Move(int x, int y);
    std::optional<PointerEvent> Release();

private:
    bool pressed_ = false;
    bool dragging_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
};

} // namespace kradin
