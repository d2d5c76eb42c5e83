#pragma once

#include <cstdint>

namespace kradin {

// The seeded pseudo-random generator of the original C run-time library. Puzzle identities and
// shuffles are made from it, so it is injected wherever they are made: tests hand in their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    // One draw in 0..RandMax.
    virtual int Next() = 0;

    static constexpr int RandMax = 0x7FFF;
};

// The run-time library's linear congruential generator, draw for draw, so that the same seed
// gives the same digits and the same shuffles as the original programs.
class CrtRandom final : public RandomSource {
public:
    void Seed(std::uint32_t seed) override { state_ = seed; }
    int Next() override {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_ = 1;
};

} // namespace kradin
