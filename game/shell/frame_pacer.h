#pragma once

#include <cstdint>
#include <functional>

namespace kradin {

// Keeps the loop to the display's refresh when nothing else does: where vsync holds the frame
// back, a frame is always due by the time the loop asks; where it does not (a virtual display,
// a driver that ignores the swap interval), the loop waits for the next refresh instead of
// drawing frames that are never shown. Frames are due on a fixed beat, one period after the one
// before was due, so the time a frame takes to draw comes out of the wait rather than on top of
// it; a frame drawn late moves the beat to when it was shown instead of hurrying the next ones.
class FramePacer {
public:
    // Microseconds from any fixed start.
    using Clock = std::function<std::int64_t()>;

    // Frames at most refreshRate times a second (60 when the rate is unknown, 0 or less); the
    // first is due at once.
    FramePacer(int refreshRate, Clock clock);
    // No waiting at all: frames as fast as they can be drawn.
    static FramePacer Unpaced();

    // Microseconds until the next frame is due; 0 when it is due.
    std::int64_t MicrosecondsToNextFrame() const;
    // A frame has just been drawn and shown: the next is due one period after this one was due,
    // or at once when that time has already passed.
    void FrameShown();
    // What the player did changed the picture: the next frame is due at once, so that it is not
    // held back until the next refresh, and the beat counts from it.
    void ShowNextFrameAtOnce();
    // The frames a second it keeps to at most; 0 when unpaced.
    int RefreshRate() const;

private:
    FramePacer() = default;

    Clock clock_;
    std::int64_t period_ = 0;
    // When the next frame is due, on the clock.
    std::int64_t due_ = 0;
};

} // namespace kradin
