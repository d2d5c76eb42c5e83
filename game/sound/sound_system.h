#pragma once

#include "formats/config_file.h"
#include "platform/audio/audio_output.h"

#include <filesystem>

namespace kradin {

enum SoundEffect : int {
    SfxError,
    SfxMenuSlide,
    SfxConfirm,
    SfxCancel,
    SfxPuzzleSlide,
    SfxPuzzleWin,
    SfxMenuOpen,
};

inline constexpr int soundEffectCount = 7;

// The game's sound effects: one buffer per effect, restarted from its beginning whenever it is
// played, different effects sounding together. Owned by the game's main and handed to the
// screens.
class SoundSystem {
public:
    // Whether effects are heard follows `config.media.playSound` as it stands at each
    // PlayEffect, so `config` must outlive the system.
    explicit SoundSystem(const GameConfig& config);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the sound device and loads the effects from "Sounds/" in `gameFolder` (the working
    // folder by default). Every failure is shown in a message box at once; the game then goes on
    // without sound, or without the effect that failed.
    void Start(const std::filesystem::path& gameFolder = {});
    // Plays an effect (a SoundEffect) from its beginning; does nothing when there is no sound,
    // playSound is off, the effect is out of range or it failed to load.
    void PlayEffect(int effect);
    // Releases the sound device; does nothing when it was never opened or is already released.
    void Shutdown();

    bool SoundAvailable() const { return soundAvailable_; }

private:
    const GameConfig& config_;
    AudioOutput output_;
    bool soundAvailable_ = false;
};

} // namespace kradin
