/*
 * Feeds SampleMixer small numbered buffers and compares the mixed samples one by one. Each call of
 * Mixed stands for one output period, so a buffer's position must carry over from one call to the
 * next.
 */
#include "platform/audio/sample_mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kradin {
namespace {

using Samples = std::vector<std::int16_t>;

Samples Mixed(SampleMixer& mixer, std::size_t count) {
    Samples out(count, 0x5555); // anything the mixer leaves unwritten shows
    mixer.Mix(out);
    return out;
}

TEST(AudioSampleMixer, PlaysABufferOnceFromItsStartThenSilence) {
    SampleMixer mixer(2);
    mixer.SetBuffer(1, {1, 2, 3});
    EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0})) << "a buffer is silent until played";

    mixer.Play(1);
    EXPECT_EQ(Mixed(mixer, 2), (Samples{1, 2}));
    EXPECT_EQ(Mixed(mixer, 3), (Samples{3, 0, 0})) << "playing continues across periods";
    EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0})) << "a buffer plays once";
}

TEST(AudioSampleMixer, PlayingAgainRestartsFromTheFirstSample) {
    SampleMixer mixer(1);
    mixer.SetBuffer(0, {1, 2, 3, 4});
    mixer.Play(0);
    EXPECT_EQ(Mixed(mixer, 2), (Samples{1, 2}));
    mixer.Play(0);
    // Two samples had been played, yet the output begins at 1 again rather than going on with 3.
    EXPECT_EQ(Mixed(mixer, 5), (Samples{1, 2, 3, 4, 0}));
}

TEST(AudioSampleMixer, SumsSoundingBuffersClippedToSixteenBits) {
    SampleMixer mixer(3);
    mixer.SetBuffer(0, {1, 30000, -30000, 5});
    mixer.SetBuffer(1, {10, 10000, -10000});
    mixer.SetBuffer(2, {100, 100, 100, 100}); // never played
    mixer.Play(0);
    mixer.Play(1);
    // 30000 + 10000 would be 40000 and stops at 32767, and the negative sum stops at -32768. The
    // second buffer ends after three samples, so 5 sounds alone.
    EXPECT_EQ(Mixed(mixer, 5), (Samples{11, 32767, -32768, 5, 0}));
}

TEST(AudioSampleMixer, ReplacingABufferSilencesItAndIndicesOutOfRangeAreIgnored) {
    SampleMixer mixer(1);
    mixer.SetBuffer(0, {1, 2, 3});
    mixer.Play(0);
    mixer.SetBuffer(0, {7, 8});
    // The mixer has one buffer, so index 1 lies just past the end.
    mixer.Play(1);
    mixer.SetBuffer(1, {9});
    EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0}));
    mixer.Play(0);
    EXPECT_EQ(Mixed(mixer, 3), (Samples{7, 8, 0}));
}

} // namespace
} // namespace kradin
