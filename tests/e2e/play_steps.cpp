/*
 * Drives the pause menu with key presses and reads or rewrites saved games as raw bytes at fixed
 * offsets. Both file functions compare the length with sampleSaveSize first, so the offsets are
 * used only on a file of exactly that size.
 */
#include "tests/e2e/play_steps.h"

#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <cstdlib>

namespace kradin::e2e {

namespace {

// 153 bytes: 49 ahead of the position, then four for each of its 26 entries.
constexpr std::size_t sampleSaveSize = 49u + 4u * 26u;
constexpr std::size_t moveCountOffset = 41;
constexpr std::size_t positionOffset = 49;

} // namespace

bool ShowsBox(const Picture& screen) {
    return SamplePuzzlePixels(screen) > 2000;
}

void SaveAndExit(GameDriver& game) {
    game.Key("Tab");         // pause
    game.Key("Down Return"); // Save/Exit
    game.Key("Return");      // Save and Exit
}

void SaveAndExitAgain(GameDriver& game) {
    game.Key("Tab Return Return");
}

bool WriteMidGameSave(const std::filesystem::path& save) {
    std::vector<std::uint8_t> position = test::ReadBytes(save);
    if (position.size() != sampleSaveSize) {
        return false;
    }
    test::PutInt32(position, 37, 4); // the space block
    test::PutInt32(position, moveCountOffset, 0);
    for (std::int32_t block = 0; block < 26; ++block) {
        // Entries 20 and 21 trade values and the others get their own index: 0 to 19, 21, 20, 22
        // to 25.
        const std::int32_t swapped = block == 20 ? 21 : block == 21 ? 20 : block;
        test::PutInt32(position, positionOffset + 4 * static_cast<std::size_t>(block), swapped);
    }
    test::WriteBytes(save, position);
    return true;
}

SavedPosition ReadPosition(const std::filesystem::path& save) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(save);
    if (bytes.size() != sampleSaveSize) {
        return {};
    }
    return {test::Int32At(bytes, moveCountOffset),
            std::vector<std::uint8_t>(bytes.begin() + positionOffset, bytes.end())};
}

} // namespace kradin::e2e
