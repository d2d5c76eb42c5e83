#pragma once

#include "platform/result/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kradin {

inline constexpr const char* missingWavMessage = "Error: LoadWAV(), missing sound file.";
inline constexpr const char* improperWavMessage = "Error, improper WAV format.";

// An effect's samples, or why its file was refused.
using WavSamples = Result<std::vector<std::int16_t>>;

// Reads an effect file: a RIFF/WAVE file with the canonical 44-byte header ("RIFF", "WAVE",
// "fmt " and "data" at offsets 0, 8, 12 and 36, the data size in bytes at 40) and the samples
// right behind it. The format chunk is not examined: the samples are always taken as 16-bit
// mono. The effect holds the samples the file actually has, up to the data size; a data size
// beyond the end of the file costs no memory, and an odd last byte is dropped.
WavSamples LoadWav(const std::filesystem::path& path);

} // namespace kradin
