#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kradin {

// Mixes a fixed set of sample buffers (signed 16-bit, one channel). A played buffer sounds from
// its first sample to its last, then falls silent; buffers sounding at once are summed.
class SampleMixer {
public:
    explicit SampleMixer(std::size_t bufferCount);

    // Replaces the samples of a buffer, which stays silent until it is played. An index out of
    // range is ignored.
    void SetBuffer(std::size_t index, std::vector<std::int16_t> samples);
    // Sounds a buffer from its first sample, also when it is still sounding. An index out of
    // range is ignored.
    void Play(std::size_t index);
    // Fills `out` with the sum of the sounding buffers, clipped to the 16-bit range, and moves
    // them on by as many samples. Allocates nothing, so it may run on the audio thread.
    void Mix(std::span<std::int16_t> out);

private:
    struct Voice {
        std::vector<std::int16_t> samples;
        std::size_t position = 0; // samples.size() while silent
    };
    std::vector<Voice> voices_;
};

} // namespace kradin
