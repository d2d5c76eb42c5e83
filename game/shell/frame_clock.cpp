/*
 * Adds up play time from differences between counter readings; Start must come first, since the
 * other two methods call the counter it stores.
 */
#include "game/shell/frame_clock.h"

#include <utility>

namespace kradin {

void FrameClock::Start(std::int64_t frequency, Counter counter) {
    counter_ = std::move(counter);
    secondsPerTick_ = 1.0f / static_cast<float>(frequency);
    lastCounter_ = counter_();
}

void FrameClock::AdvanceClock(bool paused) {
    const std::int64_t now = counter_();
    const std::int64_t delta = now - lastCounter_;
    // Moved on even while paused, or the first unpaused call would add the whole pause.
    lastCounter_ = now;
    if (!paused) {
        gameSeconds += static_cast<float>(delta) * secondsPerTick_;
    }
}

void FrameClock::Reset() {
    gameSeconds = 0.0f;
    lastCounter_ = counter_();
}

} // namespace kradin
