#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <utility>

namespace kradin {

namespace {

// A short period keeps effects close to the key press that starts them.
constexpr Uint16 samplesPerPeriod = 512;

void MixInto(void* mixer, Uint8* stream, int length) {
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    static_cast<SampleMixer*>(mixer)->Mix({reinterpret_cast<std::int16_t*>(stream), count});
}

// Holds the audio thread outside the mixer while the game's thread changes it.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

} // namespace

AudioOutput::AudioOutput(std::size_t bufferCount) : mixer_(bufferCount) {}

AudioOutput::~AudioOutput() {
    Close();
}

AudioOpenResult AudioOutput::Open() {
    if (IsOpen()) {
        return AudioOpenResult::Opened;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failureReason_ = SDL_GetError();
        return AudioOpenResult::DriverUnavailable;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = audioSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = samplesPerPeriod;
    wanted.callback = MixInto;
    wanted.userdata = &mixer_;
    // No changes allowed: the mixer always works in this format and SDL converts for hardware
    // that wants another.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        failureReason_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioOpenResult::DeviceUnavailable;
    }
    SDL_PauseAudioDevice(device, 0);
    if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_PLAYING) {
        failureReason_ = "the audio device would not start playing";
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return AudioOpenResult::NotStarted;
    }
    device_ = device;
    return AudioOpenResult::Opened;
}

void AudioOutput::Close() {
    if (!IsOpen()) {
        return;
    }
    // Waits for the audio thread to finish, so the mixer is ours alone afterwards.
    SDL_CloseAudioDevice(std::exchange(device_, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::SetBuffer(std::size_t index, std::vector<std::int16_t> samples) {
    DeviceLock lock(device_);
    mixer_.SetBuffer(index, std::move(samples));
}

void AudioOutput::Play(std::size_t index) {
    DeviceLock lock(device_);
    mixer_.Play(index);
}

} // namespace kradin
