#pragma once

#include <cstdint>
#include <span>

namespace kradin {

// The seeded pseudo-random generator of the original C run-time library. Shuffles are made from
// it, so it is injected wherever they are made: tests hand in their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    // One draw in 0..RandMax.
    virtual int Next() = 0;

    static constexpr int RandMax = 0x7FFF;
};

// The run-time library's linear congruential generator, draw for draw, so that the same seed
// gives the same shuffles as the original programs.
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

// Random bytes with no seed a caller shares: puzzle identities are made from them, so that two
// made in the same second still differ. Injected wherever identities are made.
class EntropySource {
public:
    virtual ~EntropySource() = default;
    // Fills `bytes` whole; false when no such bytes can be had.
    [[nodiscard]] virtual bool Fill(std::span<std::uint8_t> bytes) = 0;
};

// The kernel's random source (getrandom), whose bytes no two processes share.
class SystemEntropy final : public EntropySource {
public:
    bool Fill(std::span<std::uint8_t> bytes) override;
};

// Bytes that follow from a 64-bit seed alone (the splitmix64 sequence): for an identity that must
// come out the same from the same puzzle on every machine, and for tests.
class SeededEntropy final : public EntropySource {
public:
    explicit SeededEntropy(std::uint64_t seed) : state_(seed) {}
    bool Fill(std::span<std::uint8_t> bytes) override;

private:
    std::uint64_t state_;
};

} // namespace kradin
