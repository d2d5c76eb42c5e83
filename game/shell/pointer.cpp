/*
 * Follows the left button from press to release and reports drag steps or a click; lastX_ and
 * lastY_ keep the press point until a drag starts, then its latest position.
 */
#include "game/shell/pointer.h"

#include <cstdlib>

namespace kradin {

void PointerGesture::Press(int x, int y) {
    pressed_ = true;
    dragging_ = false;
    lastX_ = x;
    lastY_ = y;
}

std::optional<PointerEvent> PointerGesture::Move(int x, int y) {
    if (!pressed_) {
        return std::nullopt;
    }
    // After a press at (100, 100), (104, 104) is no drag yet; (105, 100) starts one from (100,
    // 100).
    if (!dragging_ && std::abs(x - lastX_) <= dragThreshold &&
        std::abs(y - lastY_) <= dragThreshold) {
        return std::nullopt;
    }
    dragging_ = true;
    PointerEvent drag{
        .kind = PointerEvent::Kind::Drag, .x = x, .y = y, .fromX = lastX_, .fromY = lastY_};
    lastX_ = x;
    lastY_ = y;
    return drag;
}

std::optional<PointerEvent> PointerGesture::Release() {
    const bool click = pressed_ && !dragging_;
    pressed_ = false;
    dragging_ = false;
    if (!click) {
        return std::nullopt;
    }
    return PointerEvent{.kind = PointerEvent::Kind::Click, .x = lastX_, .y = lastY_};
}

} // namespace kradin
