#pragma once

#include <cstdint>
#include <functional>

namespace kradin {

// Keeps the loop to the display's refresh when nothing else does: where vsync holds the frame
// back, a frame is always due by the time the loop asks; where it does not (a virtual display,
// a driver that ignores the swap interval), the loop waits for the next refresh instead of
// drawing frames that are never shown.
class FramePacer {
public:
    // Microseconds from any fixed start.
    using Clock = std::function<std::int64_t()>;

    // Frames at most refreshRate times a second (60 when the rate is unknown, 0 or less).
    FramePacer(int refreshRate, Clock clock);
    // No waiting at all: frames as fast as they can be drawn.
    static FramePacer Unpaced();

    // Whole milliseconds, rounded up, until the next frame is due; 0 when it is due.
    int MillisecondsToNextFrame() const;
    // A frame has just been drawn and shown.
    void FrameShown();
    // What the player did changed the picture: the next frame is due at once, so that it is not
    // held back until the next refresh.
    void ShowNextFrameAtOnce();
    // The frames a second it keeps to at most; 0 when unpaced.
    int RefreshRate() const;

private:
    FramePacer() = default;

    Clock clock_;
    std::int64_t period_ = 0;
    std::int64_t lastFrame_ = 0;
};

} // namespace kradin
