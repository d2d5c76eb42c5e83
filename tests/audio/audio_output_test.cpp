/*
 * Opens and closes AudioOutput under two choices of SDL driver, one that does not exist and SDL's
 * dummy driver, which needs no sound hardware. SDL_WasInit shows whether the audio subsystem is
 * still held after each step.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kradin {
namespace {

// Chooses SDL's audio driver before SDL starts, and quits SDL at the end so that the next test
// starts it afresh.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() {
        SDL_Quit();
        unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

TEST(AudioOutput, ADriverThatCannotStartLeavesNothingOpen) {
    // Declared before the output, so it is destroyed after it: the output lets go of its device
    // before SDL_Quit runs.
    AudioDriver driver("no-such-driver");
    AudioOutput output(2);
    EXPECT_EQ(output.Open(), AudioOpenResult::DriverUnavailable);
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    output.Play(0); // harmless without a device
    output.Close();
    EXPECT_FALSE(output.IsOpen());
}

TEST(AudioOutput, OpensTheDefaultDeviceAndCloseReleasesIt) {
    AudioDriver driver("dummy");
    {
        AudioOutput output(2);
        ASSERT_EQ(output.Open(), AudioOpenResult::Opened);
        EXPECT_TRUE(output.IsOpen());
        EXPECT_EQ(std::string(SDL_GetCurrentAudioDriver()), "dummy");
        output.SetBuffer(0, {1, 2, 3});
        output.Play(0);

        output.Close();
        EXPECT_FALSE(output.IsOpen());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        // Left open on purpose; the end of this block destroys it, and the check that follows
        // needs a device still open at that moment.
        ASSERT_EQ(output.Open(), AudioOpenResult::Opened) << "a released device opens again";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the destructor releases the device";
}

} // namespace
} // namespace kradin
