/*
 * Lets the game play a menu sound into a file instead of a sound card, through SDL's disk audio
 * driver, and then searches that file for a stretch of the effect's own samples.
 */
#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace kradin::e2e {
namespace {

// Reads 16-bit samples from a byte offset on. An odd last byte is dropped: 7 bytes from offset 2
// give two samples.
std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::vector<std::int16_t> samples((bytes.size() - std::min(bytes.size(), from)) / 2);
    std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
}

TEST(SoundEndToEnd, MovingTheSelectionPlaysItsEffectThroughTheSoundDevice) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {.playSound = true});
    const auto output = folder / "mixed.raw";
    {
        GameProcess game(folder.path(),
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output.string()});
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Down");
        // Leaves the effect time to be mixed before the game is told to exit.
        std::this_thread::sleep_for(1s);
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
    // The effect's own samples, past its quiet start, must be in what was mixed.
    const auto effect = Samples(test::ReadBytes(folder / "Sounds" / "menu-slide.wav"), 44);
    const auto mixed = Samples(test::ReadBytes(output), 0);
    ASSERT_GT(effect.size(), 600u);
    const auto loudest = std::max_element(effect.begin(), effect.end(), [](auto a, auto b) {
        return std::abs(int{a}) < std::abs(int{b});
    });
    // Steps back when fewer than 256 samples follow the loudest: with 1000 samples and the peak at
    // 900, the stretch starts at 744.
    const auto from = std::min(loudest, effect.end() - 256);
    // The match is exact, so the effect must reach the output unscaled and with nothing mixed over
    // it.
    EXPECT_NE(std::search(mixed.begin(), mixed.end(), from, from + 256), mixed.end())
        << "the menu slide effect was not heard (" << mixed.size() << " samples mixed)";
}

} // namespace
} // namespace kradin::e2e
