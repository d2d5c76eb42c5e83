/*
 * Tracks one sliding block by the clock: Start records it, and At gives its shrinking offset until
 * the time is up, then clears it.
 */
#include "game/play/slide_animation.h"

#include <algorithm>

namespace kradin {

void SlideAnimation::Start(std::int32_t block, const Vec3& fromOffset, Clock::time_point now) {
    if (duration_.count() <= 0) {
        return;
    }
    block_ = block;
    from_ = fromOffset;
    start_ = now;
}

std::optional<MovingBlock> SlideAnimation::At(Clock::time_point now) {
    if (block_ < 0) {
        return std::nullopt;
    }
    const double t =
        std::chrono::duration<double>(now - start_) / std::chrono::duration<double>(duration_);
    if (t >= 1.0) {
        Finish();
        return std::nullopt;
    }
    // Eased out: quick from the old cell, settling gently into the new one.
    const double left = 1.0 - std::max(t, 0.0);
    // Halfway through, left is 0.5 and remaining 0.125, so an eighth of the offset is still to go.
    const auto remaining = static_cast<float>(left * left * left);
    return MovingBlock{block_, {from_.x * remaining, from_.y * remaining, from_.z * remaining}};
}

} // namespace kradin
