#pragma once

#include "game/render/puzzle_renderer.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace kradin {

// A slide drawn as its blocks moving from their old cells into their new ones together over a
// set time, eased, while the model is already in its new state. With no time set, a slide is a
// jump.
class SlideAnimation {
public:
    using Clock = std::chrono::steady_clock;

    explicit SlideAnimation(int durationMs = 0) : duration_(durationMs) {}

    // A slide begins, with no block on its way yet.
    void Start(Clock::time_point now);
    // A block has just moved in the slide begun last; `fromOffset` takes it back to where it
    // came from.
    void Add(std::int32_t block, const Vec3& fromOffset);
    // Ends the running slide at once: its blocks are drawn where the model has them.
    void Finish() { blocks_.clear(); }
    // Whether a slide is on its way.
    bool Running() const { return !blocks_.empty(); }
    // Where the moving blocks are drawn now; none once the slide has ended.
    const std::vector<MovingBlock>& At(Clock::time_point now);

private:
    std::chrono::milliseconds duration_;
    std::vector<MovingBlock> blocks_; // each with the offset it starts from
    std::vector<MovingBlock> drawn_;  // each where it is drawn now
    Clock::time_point start_;
};

} // namespace kradin
