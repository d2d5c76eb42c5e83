#pragma once

#include "game/render/puzzle_renderer.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace kradin {

// A slide drawn as the block moving from its old cell into the space over a set time, eased,
// while the model is already in its new state. With no time set, a slide is a jump.
class SlideAnimation {
public:
    using Clock = std::chrono::steady_clock;

    explicit SlideAnimation(int durationMs = 0) : duration_(durationMs) {}

    // A block has just moved; `fromOffset` takes it back to where it came from.
    void Start(std::int32_t block, const Vec3& fromOffset, Clock::time_point now);
    // Ends the running slide at once: the block is drawn where the model has it.
    void Finish() { block_ = -1; }
    // Where the moving block is drawn now; nothing once the slide has ended.
    std::optional<MovingBlock> At(Clock::time_point now);

private:
    std::chrono::milliseconds duration_;
    std::int32_t block_ = -1;
    Vec3 from_;
    Clock::time_point start_;
};

} // namespace kradin
