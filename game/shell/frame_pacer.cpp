#include "game/shell/frame_pacer.h"

#include <utility>

namespace kradin {

namespace {

constexpr int unknownRefreshRate = 60;
constexpr std::int64_t microsecondsPerSecond = 1000000;

} // namespace

FramePacer::FramePacer(int refreshRate, Clock clock)
    : clock_(std::move(clock)),
      period_(microsecondsPerSecond / (refreshRate > 0 ? refreshRate : unknownRefreshRate)),
      lastFrame_(clock_() - period_) {}

FramePacer FramePacer::Unpaced() {
    return FramePacer();
}

int FramePacer::MillisecondsToNextFrame() const {
    if (period_ == 0) {
        return 0;
    }
    const std::int64_t left = lastFrame_ + period_ - clock_();
    return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

void FramePacer::FrameShown() {
    if (period_ != 0) {
        lastFrame_ = clock_();
    }
}

void FramePacer::ShowNextFrameAtOnce() {
    if (period_ != 0) {
        lastFrame_ = clock_() - period_;
    }
}

int FramePacer::RefreshRate() const {
    return period_ == 0 ? 0 : static_cast<int>((microsecondsPerSecond + period_ / 2) / period_);
}

} // namespace kradin
