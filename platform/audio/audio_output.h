#pragma once

#include "platform/audio/sample_mixer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kradin {

// Every buffer is played as 22050 samples a second, one channel, signed 16-bit.
inline constexpr int audioSampleRate = 22050;

enum class AudioOpenResult {
    Opened,
    DriverUnavailable, // SDL's audio subsystem found no driver that starts
    DeviceUnavailable, // the driver started but the default output device would not open
    NotStarted,        // the device opened but would not start playing
};

// The default sound output, fed from SDL's audio thread by a mixer over a fixed set of buffers.
// The game's thread changes the buffers only while holding the device's lock, so the audio
// thread never sees a buffer half replaced.
class AudioOutput {
public:
    explicit AudioOutput(std::size_t bufferCount);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts SDL's audio subsystem and opens the default device in the playback format (SDL
    // converts when the hardware differs); the device then plays silence until a buffer is
    // played. A failure leaves nothing open.
    AudioOpenResult Open();
    // Stops the device and releases it together with the audio subsystem; nothing happens when
    // it is not open.
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // SDL's own words for the last failure to open.
    const std::string& failureReason() const { return failureReason_; }

    void SetBuffer(std::size_t index, std::vector<std::int16_t> samples);
    void Play(std::size_t index);

private:
    SampleMixer mixer_;
    std::uint32_t device_ = 0;
    std::string failureReason_;
};

} // namespace kradin
