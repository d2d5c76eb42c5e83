/*
 * Sums the sounding buffers into one output stream. A voice's position is its whole playing state:
 * SetBuffer parks it at the end, Play rewinds it and Mix advances it. Nothing here locks, so
 * callers must keep Mix from overlapping the other two.
 */
#include "platform/audio/sample_mixer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kradin {

SampleMixer::SampleMixer(std::size_t bufferCount) : voices_(bufferCount) {}

void SampleMixer::SetBuffer(std::size_t index, std::vector<std::int16_t> samples) {
    if (index >= voices_.size()) {
        return;
    }
    Voice& voice = voices_[index];
    voice.samples = std::move(samples);
    voice.position = voice.samples.size();
}

void SampleMixer::Play(std::size_t index) {
    if (index < voices_.size()) {
        voices_[index].position = 0;
    }
}

void SampleMixer::Mix(std::span<std::int16_t> out) {
    constexpr int lowest = std::numeric_limits<std::int16_t>::min();
    constexpr int highest = std::numeric_limits<std::int16_t>::max();
    for (std::int16_t& sample : out) {
        int sum = 0;
        for (Voice& voice : voices_) {
            if (voice.position < voice.samples.size()) {
                sum += voice.samples[voice.position++];
            }
        }
        // Clamped only after summing: 30000 + 10000 gives 32767 instead of wrapping to -25536.
        sample = static_cast<std::int16_t>(std::clamp(sum, lowest, highest));
    }
}

} // namespace kradin
