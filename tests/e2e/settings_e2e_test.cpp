/*
 * Runs the real game in a scratch folder, works its options screens by keys or clicks, and checks
 * the result in the bytes of config.ini or in the pixels on screen. The fixture keeps the file's
 * bytes from before the start, and the saving tests compare the new file with that snapshot, so a
 * stray change elsewhere in it fails them too. As the game writes in its own time, the file and
 * the screen are polled for an expected state and then checked again.
 */
#include "formats/preferences_file.h"
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"
#include "tests/e2e/harness.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace kradin::e2e {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads config.ini until `written` holds for its bytes or the time is up; the last read either
// way.
Bytes WaitForConfig(const std::filesystem::path& path,
                    const std::function<bool(const Bytes&)>& written) {
    // Running out of time is no error here: the caller gets whatever was read last and has to
    // check it itself.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Bytes bytes = test::ReadBytes(path);
    // The condition may see an empty or partly written file, so it has to test the length before
    // it indexes.
    while (!written(bytes) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        bytes = test::ReadBytes(path);
    }
    return bytes;
}

// Pixels of the credits' green inside a rectangle.
int GreenPixels(const Picture& screen, const LayoutRect& rect) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            // Red sits in bits 16 and up, green in the middle byte, blue in the lowest. 0x10F010
            // counts (16, 240, 16), while white fails because its red is 255. The comparison adds
            // 1 or 0.
            count += (pixel >> 16) < 60 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 60;
        }
    }
    return count;
}

// Gives each test its own game folder and the settings it started from. A skip or a failed ASSERT
// in SetUp keeps the test body from running, so the bodies can index the snapshot without checking
// its length.
class SettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            GTEST_SKIP() << noDisplayMessage;
        }
        MakeGameFolder(folder.path(), {});
        // Has to be read before a GameProcess starts, or it would no longer show the untouched
        // settings.
        before = test::ReadBytes(ConfigPath());
        ASSERT_EQ(before.size(), configFileSize);
    }

    std::filesystem::path ConfigPath() const { return folder / configFileName; }

    test::ScratchFolder folder;
    Bytes before;
};

TEST_F(SettingsEndToEnd, SoundSettingsSaveThePlaySoundByteAlone) {
    ASSERT_EQ(before[276], 0) << "the game folder starts muted";
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // Options, then its third item; there toggle to Play and go down to Save Settings.
    game.Key("Down Return Up Return");
    game.Key("Return Down Return");
    // The length is tested first, so byte 276 is not read from a shorter file.
    const Bytes after = WaitForConfig(ConfigPath(), [](const Bytes& bytes) {
        return bytes.size() == configFileSize && bytes[276] == 1;
    });
    ASSERT_EQ(after.size(), configFileSize);
    EXPECT_EQ(after[276], 1);
    Bytes expected = before;
    expected[276] = 1;
    EXPECT_EQ(after, expected) << "every other byte as it was";
    // Back to the main menu, where Cancel selects Exit.
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(SettingsEndToEnd, WhenTheMousePointsClicksChooseTheRowsAndSave) {
    // The preference is on disk before the process starts.
    std::ofstream(folder / preferencesFileName) << "mouse = point\n";
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // Options, Sound Settings, the Play Sounds value, then Save Settings.
    for (const RectId rect : {RectId::MainMenuRow + 1, RectId::WideRow + 2, RectId::RightListRow,
                              RectId::RightListRow + 1}) {
        // Each click lands in the middle of a row of the screen that the click before it opened,
        // so the order of the list matters.
        const auto [x, y] = MiddleOf(rect);
        game.Click(x, y);
    }
    const Bytes after = WaitForConfig(ConfigPath(), [](const Bytes& bytes) {
        return bytes.size() == configFileSize && bytes[276] == 1;
    });
    Bytes expected = before;
    expected[276] = 1;
    // Comparing whole vectors covers the length as well, so a wait that ran out fails here.
    EXPECT_EQ(after, expected);
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(SettingsEndToEnd, ControllerSettingsBindThePressedKeys) {
    // Keys bound to the first rows, Move Up onwards, by the names the X keymap gives them (it
    // calls the F13 key XF86Tools).
    struct Binding {
        // The key to press, the number expected at the start of its record, and the text expected
        // four bytes after it.
        const char* key;
        std::int32_t code;
        const char* name;
    };
    const Binding bindings[] = {
        {"q", 0x51, "Q"},
        {"XF86Tools", 0x7C, "F13"},
        {"KP_Equal", 0x92, "Num ="},
        {"XF86AudioRaiseVolume", 0xAF, "Vol Up"},
        {"XF86Back", 0xA6, "Browser Back"},
    };
    // Records of 20 bytes follow one another from byte 12. Row 2 starts at 12 + 2 x 20 = 52, with
    // its code in bytes 52 to 55 and its name from 56.
    constexpr std::size_t firstKey = 12;
    constexpr std::size_t bindingSize = 20;
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Down Return Down Return"); // Options, Controller Settings
    for (const Binding& binding : bindings) {
        // Return opens the row for a new key, the next press is the key to bind, and Down goes on
        // to the following row.
        game.Key(std::string("Return ") + binding.key + " Down");
    }
    // Back to the first row, and up once more to Save Settings.
    for (std::size_t row = 0; row <= std::size(bindings); ++row) {
        // Pressed six times for five bindings: the last Down left the selection one row below
        // them, so five presses reach the first row and the sixth passes it.
        game.Key("Up");
    }
    game.Key("Return");
    // Only the first code is waited for: 'Q' is 0x51, the code of the first binding. The other
    // records are compared below.
    const Bytes after = WaitForConfig(ConfigPath(), [](const Bytes& bytes) {
        return bytes.size() == configFileSize && test::Int32At(bytes, firstKey) == 'Q';
    });
    ASSERT_EQ(after.size(), configFileSize);
    const std::size_t bound = firstKey + bindingSize * std::size(bindings);
    for (std::size_t row = 0; row < std::size(bindings); ++row) {
        const std::size_t offset = firstKey + bindingSize * row;
        EXPECT_EQ(test::Int32At(after, offset), bindings[row].code) << bindings[row].key;
        // Compared up to the terminating zero; what follows it in the record is not looked at.
        EXPECT_STREQ(reinterpret_cast<const char*>(&after[offset + 4]), bindings[row].name);
    }
    // The five records take bytes 12 to 111, and all bytes outside them must match the snapshot.
    for (std::size_t offset = 0; offset < configFileSize; ++offset) {
        if (offset < firstKey || offset >= bound) {
            EXPECT_EQ(after[offset], before[offset]) << "byte " << offset;
        }
    }
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(SettingsEndToEnd, CreditsShowTheirTextsInGreenUnderTheLogo) {
    // The rectangles hold for a screen of 800 x 600 only, so the game has to draw at that size.
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Down Down Return");
    const auto showsCredits = [&](const Picture& screen) {
        return GreenPixels(screen, layout.rects[38]) > 100 &&
               GreenPixels(screen, layout.rects[39]) > 100;
    };
    // The condition is applied again to the picture that came back, so the end of the wait alone
    // does not count as success.
    EXPECT_TRUE(showsCredits(game.WaitForScreen(showsCredits)));
    // Confirm is refused; Cancel returns to the menu, where Cancel selects Exit.
    game.Key("Return Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(SettingsEndToEnd, AScreenTooSmallToDrawIsTakenAsTheDefaultSize) {
    constexpr std::uint32_t gridRed = 0x8F0000;
    // 20 x 20 is expected to be drawn 600 rows high, while 320 x 240 is small but kept.
    const struct {
        int width, height;
        int drawnHeight;
    } sizes[] = {{20, 20, 600}, {320, 240, 240}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Starts from the snapshot each time, so just the two sizes at bytes 4 and 8 differ, and
        // nothing the previous run wrote is carried over.
        Bytes config = before;
        test::PutInt32(config, 4, size.width);
        test::PutInt32(config, 8, size.height);
        test::WriteBytes(ConfigPath(), config);
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        // The background grid's line at x = 60 runs down to the bottom of the window, and no
        // further.
        const int bottomRow = size.drawnHeight - 30;
        const Picture screen = game.WaitForScreen(
            [&](const Picture& picture) { return PixelAt(picture, 60, bottomRow) == gridRed; });
        EXPECT_EQ(PixelAt(screen, 60, bottomRow), gridRed);
        EXPECT_EQ(PixelAt(screen, 60, size.drawnHeight + 30), 0u);
        // No wait is needed, as the grid has been looked for already and an error box would be up
        // by now.
        EXPECT_FALSE(game.WaitForWindowNamed("Initialization Error", 0ms).has_value());
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

} // namespace
} // namespace kradin::e2e
