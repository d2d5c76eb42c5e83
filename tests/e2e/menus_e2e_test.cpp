/*
 * Checks the game's menus from the outside, by pressing keys and reading colours from screen
 * captures. CountColours sorts the pixels of a layout rectangle, HighlightedItem turns the counts
 * into the selected item, and ShownHighlight repeats that until the expected item shows or time
 * runs out. Each test computes the layout for the same window size as it writes to config.ini,
 * since the rectangles must match what the game draws. The scratch folder is declared before the
 * game, so the process is ended before the folder object is destroyed.
 */
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"
#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kradin::e2e {
namespace {

// The counts are independent, and a pixel can add to more than one: (200, 100, 50) is both bar and
// gold.
struct Counts {
    int bar = 0;   // the skin's highlight bars: amber
    int dark = 0;  // black text on it
    int white = 0; // white text on the grid
    int gold = 0;  // the logo's lettering
};

Counts CountColours(const Picture& screen, const LayoutRect& rect) {
    Counts counts;
    // Leaves out a border of two pixels, so that the edges of a rectangle do not sway the counts.
    for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
        for (int x = rect.left + 2; x < rect.right - 2; ++x) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            // A point outside the capture is 0xFFFFFFFF and counts as white, never as bar, so an
            // empty capture shows no highlight.
            const int r = static_cast<int>(pixel >> 16);
            const int g = static_cast<int>((pixel >> 8) & 0xFF);
            const int b = static_cast<int>(pixel & 0xFF);
            counts.bar += r > 140 && g > 60 && b < 140 && r > b + 80;
            counts.dark += r < 60 && g < 60 && b < 60;
            counts.white += r > 230 && g > 230 && b > 230;
            counts.gold += r > 180 && g > 90 && b < 90;
        }
    }
    return counts;
}

// Takes in the border that CountColours skips: a 200 x 30 rectangle has an area of 6000, of which
// 5096 pixels are looked at.
int Area(const LayoutRect& rect) {
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

// Which of the rectangles shows the highlight bar behind its text.
int HighlightedItem(const Picture& screen, const ScreenLayout& layout, int firstRect, int count) {
    // -1 means no bar, -2 more than one; neither equals an item, so both fail a comparison with an
    // expected index.
    int highlighted = -1;
    for (int item = 0; item < count; ++item) {
        const LayoutRect& rect = layout.rects[static_cast<std::size_t>(firstRect + item)];
        if (CountColours(screen, rect).bar > Area(rect) / 2) {
            // With bars on items 0, 2 and 3 this goes from 0 to -2 and stays there.
            highlighted = highlighted == -1 ? item : -2;
        }
    }
    return highlighted;
}

// Waits for the menu to show the highlight on `expected` and tells which item it shows.
int ShownHighlight(GameProcess& game, const ScreenLayout& layout, int firstRect, int count,
                   int expected) {
    // The capture comes back even on timeout, and is judged again below so that a failed test
    // names the item really shown.
    const Picture screen = game.WaitForScreen([&](const Picture& picture) {
        return HighlightedItem(picture, layout, firstRect, count) == expected;
    });
    return HighlightedItem(screen, layout, firstRect, count);
}

class MenusEndToEnd : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running.
    void SetUp() override {
        if (!DisplayAvailable()) {
            GTEST_SKIP() << noDisplayMessage;
        }
    }
};

TEST_F(MenusEndToEnd, MainMenuShowsTheLogoAndTheSelectedItemBlackOnItsBar) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::ScratchFolder folder;
        MakeGameFolder(folder.path(), {.width = width, .height = height});
        const ScreenLayout layout = ComputeLayout(width, height, DefaultSkinParameters());
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        // All the checks below use this one capture, taken once item 0 alone has the bar.
        const Picture screen = game.WaitForScreen(
            [&](const Picture& picture) { return HighlightedItem(picture, layout, 0, 4) == 0; });

        const Counts selected = CountColours(screen, layout.rects[0]);
        EXPECT_GT(selected.bar, Area(layout.rects[0]) / 2) << "highlight bar behind the item";
        EXPECT_GT(selected.dark, 50) << "black text on the bar";
        EXPECT_EQ(selected.white, 0);
        for (int item = 1; item < 4; ++item) {
            const Counts other = CountColours(screen, layout.rects[item]);
            EXPECT_GT(other.white, 30) << "white text of item " << item;
            // Text may contain a few amber pixels, so up to two per cent is allowed: fewer than
            // 120 in an area of 6000.
            EXPECT_LT(other.bar, Area(layout.rects[item]) / 50) << "no bar behind item " << item;
        }
        EXPECT_GT(CountColours(screen, layout.rects[36]).gold, Area(layout.rects[36]) / 20)
            << "the logo";
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

TEST_F(MenusEndToEnd, MenusWrapAroundAndCancelLeadsToExit) {
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 0), 0);
    game.Key("Up");
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 3), 3) << "wrapped to Exit";
    // From item 3, the first Down wraps to 0 and the second reaches 1.
    game.Key("Down Down");
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 1), 1);
    // A rotate key is refused and changes nothing.
    game.Key("w");
    // The highlight is already where it is expected, so the first capture ends the wait; only the
    // pause in Key gives a wrong move time to show.
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 1), 1);

    // Options: three wide bars; the menu keeps its place when it is opened again.
    game.Key("Return");
    // The three Options bars start at rectangle 9, where the main menu's four items start at 0.
    EXPECT_EQ(ShownHighlight(game, layout, 9, 3, 0), 0);
    game.Key("Up");
    EXPECT_EQ(ShownHighlight(game, layout, 9, 3, 2), 2);
    game.Key("Escape");
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 1), 1);
    game.Key("Return");
    EXPECT_EQ(ShownHighlight(game, layout, 9, 3, 2), 2);
    game.Key("Escape");

    // Cancel only moves to Exit, twice over; Confirm on Exit ends the game.
    game.Key("Escape Escape");
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 3), 3);
    // Shows that the second Escape, pressed with Exit already selected, did not confirm it.
    EXPECT_TRUE(game.Running());
    game.Key("Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(MenusEndToEnd, AMissingLogoIsReportedAndTheMenuStillWorks) {
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    // Must come before the game starts, so that the file is already gone when it runs.
    std::filesystem::remove(folder / "logo.png");
    GameProcess game(folder.path());
    const auto box = game.WaitForWindowNamed("Error");
    // Stops here without a box, as the next line reads the id; leaving the test then kills the
    // game.
    ASSERT_TRUE(box.has_value()) << "no message for the missing logo";
    ASSERT_TRUE(DismissMessageBox(game, *box));
    ASSERT_TRUE(game.WaitForWindow());
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    EXPECT_EQ(ShownHighlight(game, layout, 0, 4, 0), 0);
    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

} // namespace
} // namespace kradin::e2e
