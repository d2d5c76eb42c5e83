#include "game/sound/sound_system.h"

#include "game/sound/wav_file.h"
#include "tests/sound/sound_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace kradin {
namespace {

using test::MixedOutput;
using test::Samples;
using test::ShownMessage;

// The disk driver mixes far faster than real time, so the long effects must last long enough
// to be still sounding when this thread acts on what it has read from the output.
constexpr std::size_t longLength = std::size_t{1} << 18;
constexpr std::size_t shortLength = 64;
// Output the driver may have mixed but not yet written when the output is read.
constexpr std::size_t writeSlack = std::size_t{1} << 16;
constexpr auto retryDeadline = std::chrono::seconds(30);

const char* const effectFiles[soundEffectCount] = {
    "error.wav",        "menu-slide.wav", "confirm.wav",   "cancel.wav",
    "puzzle-slide.wav", "puzzle-win.wav", "menu-open.wav",
};

Samples Ramp(int first, std::size_t count) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(first + static_cast<int>(i));
    }
    return samples;
}

int ShortPatternStart(int effect) {
    return 3000 + 100 * effect;
}

// Every effect has samples found nowhere else: a short ramp of its own, a long steady tone
// (puzzle win) or a long sawtooth that never reaches 0 (puzzle slide).
Samples EffectSamples(int effect) {
    if (effect == SfxPuzzleWin) {
        return Samples(longLength, 1000);
    }
    if (effect == SfxPuzzleSlide) {
        Samples sawtooth(longLength);
        for (std::size_t i = 0; i < longLength; ++i) {
            sawtooth[i] = static_cast<std::int16_t>(1 + i % 30000);
        }
        return sawtooth;
    }
    return Ramp(ShortPatternStart(effect), shortLength);
}

void WriteEffects(const std::filesystem::path& gameFolder) {
    std::filesystem::create_directory(gameFolder / "Sounds");
    for (int effect = 0; effect < soundEffectCount; ++effect) {
        test::WriteBytes(gameFolder / "Sounds" / effectFiles[effect],
                         test::WavFile(EffectSamples(effect)));
    }
}

ShownMessage ErrorBox(const char* text) {
    return {text, "Error", MessageBoxIcon::Error};
}

bool BeforeDeadline(std::chrono::steady_clock::time_point deadline) {
    return std::chrono::steady_clock::now() < deadline;
}

TEST(SoundSystem, WithoutADeviceShowsOneMessageAndStaysSilent) {
    test::ScratchFolder folder; // no Sounds/ folder: loading effects would show more messages
    test::MessageRecorder messages;
    test::AudioEnvironment environment("no-such-driver");
    const GameConfig config = DefaultConfig();
    SoundSystem sound(config);

    sound.Start(folder.path());
    EXPECT_EQ(messages.shown, std::vector{ErrorBox("Error DirectSoundCreate8()")});
    EXPECT_FALSE(sound.SoundAvailable());

    for (int effect = -1; effect <= soundEffectCount; ++effect) {
        sound.PlayEffect(effect);
    }
    sound.Shutdown();
    sound.Shutdown();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Runs a test in another working folder and comes back.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

TEST(SoundSystem, ShowsEachEffectThatFailsToLoadAndPlaysTheOthers) {
    test::ScratchFolder folder;
    WriteEffects(folder.path());
    std::filesystem::remove(folder / "Sounds" / "cancel.wav");
    test::WriteBytes(folder / "Sounds" / "puzzle-win.wav", test::WavHeader(0));
    test::Bytes improper = test::WavFile(EffectSamples(SfxConfirm));
    improper[36] = 'D';
    test::WriteBytes(folder / "Sounds" / "confirm.wav", improper);

    test::MessageRecorder messages;
    test::AudioEnvironment environment("disk", folder / "mixed.raw");
    const GameConfig config = DefaultConfig();
    SoundSystem sound(config);
    {
        WorkingFolder inside(folder.path());
        sound.Start();
    }
    EXPECT_EQ(messages.shown,
              (std::vector{ErrorBox(improperWavMessage), ErrorBox(missingWavMessage)}));
    EXPECT_TRUE(sound.SoundAvailable());

    MixedOutput output(folder / "mixed.raw");
    sound.PlayEffect(SfxConfirm);
    sound.PlayEffect(SfxCancel);
    sound.PlayEffect(SfxPuzzleWin);
    sound.PlayEffect(SfxMenuOpen);
    const auto menuOpen = output.WaitFor(EffectSamples(SfxMenuOpen), 0);
    ASSERT_TRUE(menuOpen) << "effects after a failed one are loaded";
    // Played before it, the refused, missing and empty effects would have sounded before it.
    const auto& mixed = output.samples();
    EXPECT_TRUE(std::all_of(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(*menuOpen),
                            [](std::int16_t sample) { return sample == 0; }));
    EXPECT_EQ(messages.shown.size(), 2u);
}

// The sound system playing through SDL's disk driver, with every effect in place.
class SoundSystemOutput : public testing::Test {
protected:
    SoundSystemOutput()
        : environment_("disk", folder_ / "mixed.raw"), output_(folder_ / "mixed.raw") {}

    void SetUp() override {
        WriteEffects(folder_.path());
        sound_.Start(folder_.path());
        ASSERT_TRUE(messages_.shown.empty());
        ASSERT_TRUE(sound_.SoundAvailable());
    }

    test::ScratchFolder folder_;
    test::MessageRecorder messages_;
    test::AudioEnvironment environment_;
    GameConfig config_ = DefaultConfig();
    SoundSystem sound_{config_};
    MixedOutput output_;
};

TEST_F(SoundSystemOutput, EachEffectPlaysItsOwnFile) {
    for (int effect = 0; effect < soundEffectCount; ++effect) {
        SCOPED_TRACE(effectFiles[effect]);
        const std::size_t from = output_.Size();
        sound_.PlayEffect(effect);
        EXPECT_TRUE(output_.WaitFor(EffectSamples(effect), from));
    }
}

TEST_F(SoundSystemOutput, DifferentEffectsSoundTogether) {
    const Samples confirmOverTone = Ramp(ShortPatternStart(SfxConfirm) + 1000, shortLength);
    // Should this thread stall long enough for the tone to end before the second effect starts,
    // the two merely follow each other: try again.
    const auto deadline = std::chrono::steady_clock::now() + retryDeadline;
    std::optional<std::size_t> together;
    while (!together && BeforeDeadline(deadline)) {
        const std::size_t from = output_.Size();
        sound_.PlayEffect(SfxPuzzleWin);
        sound_.PlayEffect(SfxConfirm);
        ASSERT_TRUE(output_.WaitUntilSize(from + longLength + writeSlack));
        together = output_.Find(confirmOverTone, from);
    }
    EXPECT_TRUE(together);
}

TEST_F(SoundSystemOutput, PlayingAgainRestartsFromTheStart) {
    const Samples sawtooth = EffectSamples(SfxPuzzleSlide);
    const Samples opening(sawtooth.begin(), sawtooth.begin() + 16);
    // The second play must come while the first is still sounding; should this thread stall
    // until it has ended, try again.
    const auto deadline = std::chrono::steady_clock::now() + retryDeadline;
    bool restarted = false;
    while (!restarted && BeforeDeadline(deadline)) {
        const std::size_t from = output_.Size();
        sound_.PlayEffect(SfxPuzzleSlide);
        const auto first = output_.WaitFor(opening, from);
        ASSERT_TRUE(first);
        sound_.PlayEffect(SfxPuzzleSlide);
        ASSERT_TRUE(output_.WaitUntilSize(*first + 2 * longLength + writeSlack));
        // Cut short by the second play, the first never sounds whole.
        const auto whole = output_.Find(sawtooth, *first + 1);
        restarted = whole && *whole - *first < longLength;
    }
    EXPECT_TRUE(restarted);
}

TEST_F(SoundSystemOutput, WithPlaySoundOffNothingPlaysButEffectsStayLoaded) {
    config_.media.playSound = 0;
    sound_.PlayEffect(SfxMenuOpen);
    config_.media.playSound = 1;
    sound_.PlayEffect(SfxError);

    const auto error = output_.WaitFor(EffectSamples(SfxError), 0);
    ASSERT_TRUE(error);
    // Had the menu-open effect sounded, it would have started no later than the error effect,
    // and its samples lie above every sample of the error effect.
    const auto& mixed = output_.samples();
    const auto end = mixed.begin() + static_cast<std::ptrdiff_t>(*error + shortLength);
    EXPECT_TRUE(std::all_of(mixed.begin(), end, [](std::int16_t sample) {
        return sample < ShortPatternStart(SfxMenuOpen);
    }));

    const std::size_t from = output_.Size();
    sound_.PlayEffect(SfxMenuOpen);
    EXPECT_TRUE(output_.WaitFor(EffectSamples(SfxMenuOpen), from));
}

} // namespace
} // namespace kradin
