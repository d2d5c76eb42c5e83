/*
 * Tests three settings of kradin.ini in the real game: the F1 help, the puzzle previews and the
 * remembered difficulty. The file is written before the game starts, keys are sent, and the
 * outcome is read from the screen or from kradin.ini itself. Text on the screen is not read but
 * recognised by its width, measured beforehand with the same font file. Previews are recognised by
 * counting pixels of a colour that only the front side has.
 */
#include "formats/config_file.h"
#include "formats/puzzle_file.h"
#include "game/render/skin_parameters.h"
#include "game/shell/help_overlay.h"
#include "platform/font/font.h"
#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

namespace kradin::e2e {
namespace {

constexpr int pageUpKey = 0x21;

// Makes no folder of its own: two of the tests loop over cases, and each case needs a fresh one.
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

TEST_F(KnowingEndToEnd, F1ShowsTheHelpWithTheReboundKeyByItsNameAndAnyKeyClosesIt) {
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    GameConfig config = LoadConfig(folder / "config.ini");
    ControlsBlock controls = config.controls;
    // The first key is the one whose name the help shows in CommandCell(0, 1), the cell measured
    // below.
    controls.keys[0] = {pageUpKey, "Page Up"};
    const Outcome<> saved = SaveConfig(folder / "config.ini", config, controls);
    ASSERT_TRUE(saved) << saved.message();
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
    // The match below allows 3 pixels either way, so a cell that still said "Up", more than 10
    // narrower, could not pass for "Page Up".
    ASSERT_GT(named - unnamed, 10) << "the two names must be told apart by their widths";

    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    const Picture before = game.CaptureScreen();
    game.Key("F1");
    const std::uint32_t keyColour = helpKeyColour & 0xFFFFFF;
    const Picture help = game.WaitForScreen([&](const Picture& screen) {
        // Before the help is drawn the cell holds other ink or none; no ink gives a width of 0,
        // which is too far from the measured one to match.
        return std::abs(InkWidth(screen, moveUpKey, keyColour) - named) <= 3;
    });
    EXPECT_NEAR(InkWidth(help, moveUpKey, keyColour), named, 3);

    // Down closes the help and does nothing else: the main menu is as it was, its first item
    // still chosen.
    game.Key("Down");
    // Compares exactly, without a tolerance, so a highlight moved to another menu item counts as a
    // change. The capture taken before F1 is the reference.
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

// A 3x3x3 puzzle whose Front is one colour and whose other sides are grey.
void WritePuzzleWithFront(const std::filesystem::path& path, std::uint32_t front) {
    const auto solid = [](std::uint32_t colour) {
        Picture picture;
        picture.width = picture.height = 96;
        for (int i = 0; i < 96 * 96; ++i) {
            picture.pixels.insert(picture.pixels.end(), {static_cast<std::uint8_t>(colour >> 16),
                                                         static_cast<std::uint8_t>(colour >> 8),
                                                         static_cast<std::uint8_t>(colour), 255});
        }
        return *EncodePng(picture);
    };
    std::array<std::vector<std::uint8_t>, SideCount> sides;
    for (int side = 0; side < SideCount; ++side) {
        // The grey is 80 + 96 + 96 = 272 away from the red used below and equally far from the
        // yellow, so the other sides do not add to a count that takes distances under 30.
        sides[static_cast<std::size_t>(side)] = solid(side == SideFront ? front : 0x808080);
    }
    PuzzleInfo info;
    info.name = "Changing";
    info.description = "A box whose front changes colour";
    // Differs from the sample puzzles' id of all '1'. Writing the puzzle again keeps this id, so
    // only the pictures change.
    info.puzzleId = std::string(32, '2');
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 96;
    const Outcome<> written = WritePuzzleFile(path, info, sides);
    ASSERT_TRUE(written) << written.message();
}

// Pixels near the colour in the right column's two rows below the name, where the preview is.
int PreviewPixels(const Picture& screen, std::uint32_t colour) {
    // Adding to the RectId picks the rows after the first. The area runs from the top of one row
    // to the bottom of the next, any gap between them included.
    const LayoutRect top = RectOf(RectId::RightListRow + 1);
    const LayoutRect bottom = RectOf(RectId::RightListRow + 2);
    int count = 0;
    for (int y = top.top; y < bottom.bottom; ++y) {
        for (int x = top.left; x < top.right; ++x) {
            count += ColourDistance(PixelAt(screen, x, y), colour) < 30;
        }
    }
    return count;
}

TEST_F(KnowingEndToEnd, SelectPuzzlePreviewsTheBoxAndMakesItAgainWhenTheFileChanges) {
    constexpr std::uint32_t red = 0xD02020;
    constexpr std::uint32_t yellow = 0xE0D020;
    // A face of a 3x3x3 box shows about 60 x 60 pixels in the preview at 800 x 600.
    constexpr int faceShown = 1500;
    for (const bool previews : {false, true}) {
        SCOPED_TRACE(previews ? "previews on" : "previews off");
        test::ScratchFolder folder;
        // Two puzzles, so that Down and Up further on can leave the first row and come back to it.
        MakeGameFolder(folder.path(), {.puzzleCount = 2});
        const std::filesystem::path puzzle = folder / "Puzzles" / "puzzle0.kdp";
        WritePuzzleWithFront(puzzle, red);
        if (previews) {
            WritePreferences(folder.path(), "previews = on\n");
        }
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Return");
        // With previews off the wanted picture should never come, so the wait runs its full 2
        // seconds before the count is checked to be 0. That gives a wrongly shown preview time to
        // appear.
        const Picture first = game.WaitForScreen(
            [&](const Picture& screen) { return PreviewPixels(screen, red) > faceShown; },
            previews ? 10s : 2s);
        if (!previews) {
            EXPECT_EQ(PreviewPixels(first, red), 0);
            continue;
        }
        EXPECT_GT(PreviewPixels(first, red), faceShown);

        WritePuzzleWithFront(puzzle, yellow);
        // Moves the file's time 2 seconds ahead, so that it differs from the first write's even
        // where the file system keeps times coarsely.
        std::filesystem::last_write_time(puzzle, std::filesystem::last_write_time(puzzle) +
                                                     std::chrono::seconds(2));
        // Leaves the changed puzzle's row and returns to it, so that it is selected anew.
        game.Key("Down");
        game.Key("Up");
        const Picture changed = game.WaitForScreen(
            [&](const Picture& screen) { return PreviewPixels(screen, yellow) > faceShown; });
        EXPECT_GT(PreviewPixels(changed, yellow), faceShown);
        // No red may be left: the new preview has to replace the old one, not be drawn beside it.
        EXPECT_EQ(PreviewPixels(changed, red), 0);
    }
}

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST_F(KnowingEndToEnd, SelectPuzzleStartsAtTheDifficultyLastPlayedOnlyWhenItIsRemembered) {
    struct Case {
        const char* preferences;
        const char* afterAGameStarted;
    };
    // Right steps the difficulty up from the one Select Puzzle starts with; a game is then
    // started at it.
    const Case cases[] = {
        {"remember_difficulty = on\nlast_difficulty = hard\n",
         "remember_difficulty = on\nlast_difficulty = impossible\n"},
        {"remember_difficulty = on\n", "remember_difficulty = on\nlast_difficulty = medium\n"},
        {"last_difficulty = hard\n", "last_difficulty = hard\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferences);
        test::ScratchFolder folder;
        MakeGameFolder(folder.path(), {});
        WritePreferences(folder.path(), c.preferences);
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Return");
        game.Key("Right");
        game.Key("Return");
        // Play has begun once the box's colours show.
        game.WaitForScreen([](const Picture& screen) { return SamplePuzzlePixels(screen) > 100; });
        // The file may be written a little after the box shows, so it is read again until it
        // matches or 5 seconds are over. The last case matches from the start and passes straight
        // through, which is why play has to be under way before this point.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (ReadText(folder / "kradin.ini") != c.afterAGameStarted &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(ReadText(folder / "kradin.ini"), c.afterAGameStarted);
    }
}

} // namespace
} // namespace kradin::e2e
