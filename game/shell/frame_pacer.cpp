/*
 * Decides how long the loop must wait before its next frame, by keeping a single due time on the
 * clock it was given. A period of 0 means unpaced, and then the clock is not called.
 */
#include "game/shell/frame_pacer.h"

#include <algorithm>
#include <utility>

namespace kradin {

namespace {

constexpr int unknownRefreshRate = 60;
constexpr std::int64_t microsecondsPerSecond = 1000000;

} // namespace

FramePacer::FramePacer(int refreshRate, Clock clock)
    : clock_(std::move(clock)),
      period_(microsecondsPerSecond / (refreshRate > 0 ? refreshRate : unknownRefreshRate)),
      due_(clock_()) {}

FramePacer FramePacer::Unpaced() {
    return FramePacer();
}

std::int64_t FramePacer::MicrosecondsToNextFrame() const {
    if (period_ == 0) {
        return 0;
    }
    return std::max<std::int64_t>(due_ - clock_(), 0);
}

void FramePacer::FrameShown() {
    if (period_ != 0) {
        // With a period of 16666, due at 100000: shown at 105000 gives 116666, shown at 120000
        // gives 120000.
        due_ = std::max(due_ + period_, clock_());
    }
}

void FramePacer::ShowNextFrameAtOnce() {
    if (period_ != 0) {
        due_ = clock_();
    }
}

int FramePacer::RefreshRate() const {
    return period_ == 0 ? 0 : static_cast<int>((microsecondsPerSecond + period_ / 2) / period_);
}

} // namespace kradin
