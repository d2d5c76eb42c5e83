#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kradin::assets {

// Every effect is played as 16-bit mono at this rate.
inline constexpr int soundSampleRate = 22050;

struct SoundEffectRecipe {
    const char* fileName; // in the game folder's Sounds/
    std::vector<std::int16_t> (*synthesise)();
};

// The seven effects in the game's effect order: error, menu slide, confirm, cancel, puzzle
// slide, puzzle win, menu open.
extern const std::array<SoundEffectRecipe, 7> soundEffects;

// A RIFF/WAVE file with the canonical 44-byte header ("fmt " chunk of 16 bytes, then "data").
std::vector<std::uint8_t> EncodeWave(std::span<const std::int16_t> samples);

} // namespace kradin::assets
