#include "game/sound/sound_system.h"

#include "game/sound/wav_file.h"
#include "platform/i18n/translation.h"
#include "platform/window/message_box.h"

#include <array>
#include <iostream>
#include <string>
#include <utility>

namespace kradin {

namespace {

constexpr std::array<const char*, soundEffectCount> effectFiles{
    "Sounds/error.wav",        "Sounds/menu-slide.wav", "Sounds/confirm.wav",   "Sounds/cancel.wav",
    "Sounds/puzzle-slide.wav", "Sounds/puzzle-win.wav", "Sounds/menu-open.wav",
};

// SDL has no separate primary buffer: opening the device creates the output and fixes its format
// in one step, and with no format changes allowed SDL converts instead of refusing. So every
// failure to get a device reads as "no sound device", and only a device that will not start
// playing matches the failure to start the primary buffer.
const char* OpenFailureMessage(AudioOpenResult result) {
    return result == AudioOpenResult::NotStarted ? N_("Error, cannot start primary sound buffer.")
                                                 : N_("Error DirectSoundCreate8()");
}

void ShowError(const std::string& text) {
    ShowMessageBox(text, N_("Error"), MessageBoxIcon::Error);
}

} // namespace

SoundSystem::SoundSystem(const GameConfig& config) : config_(config), output_(soundEffectCount) {}

SoundSystem::~SoundSystem() {
    Shutdown();
}

void SoundSystem::Start(const std::filesystem::path& gameFolder) {
    const AudioOpenResult opened = output_.Open();
    if (opened != AudioOpenResult::Opened) {
        std::cerr << "KradinWin: no sound: " << output_.failureReason() << '\n';
        ShowError(OpenFailureMessage(opened));
        return;
    }
    soundAvailable_ = true;
    // A missing effect keeps an empty buffer, which plays as silence.
    for (int effect = 0; effect < soundEffectCount; ++effect) {
        WavSamples wav = LoadWav(gameFolder / effectFiles[effect]);
        if (!wav) {
            ShowError(wav.message());
            continue;
        }
        output_.SetBuffer(effect, std::move(*wav));
    }
}

void SoundSystem::PlayEffect(int effect) {
    if (!soundAvailable_ || config_.media.playSound == 0 || effect < 0 ||
        effect >= soundEffectCount) {
        return;
    }
    output_.Play(static_cast<std::size_t>(effect));
}

void SoundSystem::Shutdown() {
    output_.Close();
    soundAvailable_ = false;
}

} // namespace kradin
