/*
 * Turns the moves of a slide into drawing offsets that shrink to nothing: Start stamps the time,
 * Add collects the blocks, and At scales every offset by one factor for the moment asked about.
 */
#include "game/play/slide_animation.h"

#include <algorithm>

namespace kradin {

void SlideAnimation::Start(Clock::time_point now) {
    blocks_.clear();
    start_ = now;
}

void SlideAnimation::Add(std::int32_t block, const Vec3& fromOffset) {
    // With no duration nothing is collected, so At returns before it would divide by zero.
    if (duration_.count() > 0) {
        blocks_.push_back({block, fromOffset});
    }
}

const std::vector<MovingBlock>& SlideAnimation::At(Clock::time_point now) {
    drawn_.clear();
    if (blocks_.empty()) {
        return drawn_;
    }
    const double t =
        std::chrono::duration<double>(now - start_) / std::chrono::duration<double>(duration_);
    if (t >= 1.0) {
        Finish();
        return drawn_;
    }
    // Eased out: quick from the old cell, settling gently into the new one.
    const double left = 1.0 - std::max(t, 0.0);
    // Halfway through, left is 0.5 and an eighth of the offset remains.
    const auto remaining = static_cast<float>(left * left * left);
    for (const MovingBlock& moving : blocks_) {
        const Vec3& from = moving.offset;
        drawn_.push_back(
            {moving.block, {from.x * remaining, from.y * remaining, from.z * remaining}});
    }
    return drawn_;
}

} // namespace kradin
