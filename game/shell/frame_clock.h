#pragma once

#include <cstdint>
#include <functional>

namespace kradin {

// The play clock, advanced from a high-resolution counter. The counter is injected so that tests
// run on a clock of their own.
class FrameClock {
public:
    using Counter = std::function<std::int64_t()>;

    // Starts the clock on a counter ticking `frequency` times a second.
    void Start(std::int64_t frequency, Counter counter);

    // Consumes the time since the last reading; it counts towards gameSeconds only when not
    // paused, so time spent paused never reaches the play time.
    void AdvanceClock(bool paused);

    // A new game's clock: zero seconds, counting from now.
    void Reset();

    float gameSeconds = 0.0f;

private:
    Counter counter_;
    float secondsPerTick_ = 0.0f;
    std::int64_t lastCounter_ = 0;
};

} // namespace kradin
