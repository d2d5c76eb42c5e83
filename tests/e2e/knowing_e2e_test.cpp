#include "formats/config_file.h"
#include "game/render/skin_parameters.h"
#include "game/shell/help_overlay.h"
#include "platform/font/font.h"
#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kradin::e2e {
namespace {

constexpr int pageUpKey = 0x21;

class KnowingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            GTEST_SKIP() << noDisplayMessage;
        }
    }
};

void WritePreferences(const std::filesystem::path& folder, const std::string& text) {
    test::WriteBytes(folder / "kradin.ini", {text.begin(), text.end()});
}

// The columns of a cell that hold pixels near the colour, as the span from the first to the last.
int InkWidth(const Picture& screen, const LayoutRect& cell, std::uint32_t colour) {
    int first = -1;
    int last = -1;
    for (int x = cell.left; x < cell.right; ++x) {
        for (int y = cell.top; y < cell.bottom; ++y) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            int distance = 0;
            for (int shift : {0, 8, 16}) {
                distance += std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                     static_cast<int>((colour >> shift) & 0xFF));
            }
            if (distance < 60) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(KnowingEndToEnd, F1ShowsTheHelpWithTheReboundKeyByItsNameAndAnyKeyClosesIt) {
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    GameConfig config = LoadConfig(folder / "config.ini");
    ControlsBlock controls = config.controls;
    controls.keys[0] = {pageUpKey, "Page Up"};
    std::string message;
    ASSERT_TRUE(SaveConfig(folder / "config.ini", config, controls, message));
    WritePreferences(folder.path(), "help = on\n");

    const Skin skin = LoadSkin(folder.path(), 800, 600);
    FontResult font =
        Font::Load(folder / "k-title.ttf", SubstituteFacePath, skin.parameters.smallFontHeight);
    ASSERT_TRUE(font);
    const HelpLayout layout = ComputeHelpLayout(800, 600);
    const LayoutRect moveUpKey = layout.CommandCell(0, 1);
    const TextRect keyRect = {moveUpKey.left, moveUpKey.top, moveUpKey.right, moveUpKey.bottom};
    const int named = MeasureText(*font, "Page Up", keyRect, TextVCenter).width;
    const int unnamed = MeasureText(*font, "Up", keyRect, TextVCenter).width;
    ASSERT_GT(named - unnamed, 10) << "the two names must be told apart by their widths";

    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    const Picture before = game.CaptureScreen();
    game.Key("F1");
    const std::uint32_t keyColour = helpKeyColour & 0xFFFFFF;
    const Picture help = game.WaitForScreen([&](const Picture& screen) {
        return std::abs(InkWidth(screen, moveUpKey, keyColour) - named) <= 3;
    });
    EXPECT_NEAR(InkWidth(help, moveUpKey, keyColour), named, 3);

    // Down closes the help and does nothing else: the main menu is as it was, its first item
    // still chosen.
    game.Key("Down");
    const auto unchanged = [&](const Picture& screen, const LayoutRect& rect) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (PixelAt(screen, x, y) != PixelAt(before, x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    const LayoutRect menu = {0, 0, 800, 600};
    const Picture closed =
        game.WaitForScreen([&](const Picture& screen) { return unchanged(screen, menu); });
    EXPECT_TRUE(unchanged(closed, menu));
}

} // namespace
} // namespace kradin::e2e
