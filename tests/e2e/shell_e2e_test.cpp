/*
 * Runs the game as a separate process and checks its shell from outside: windows, screen pixels,
 * exit status and the files it leaves. Each test fills a scratch folder, starts the game on it,
 * waits for a window or for the exit, and then sends keys or compares captured pixels. The grid of
 * red lines, 60 pixels apart, serves as the ruler: where a line lands on the screen shows how the
 * back buffer was scaled.
 */
#include "tests/e2e/harness.h"

#include "platform/icon/app_icon.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kradin::e2e {
namespace {

// A skip in SetUp keeps the test body from running, so the tests need no display check of their
// own. GoogleTest builds a new fixture for each test, which gives each one a fresh folder.
class ShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            GTEST_SKIP() << noDisplayMessage;
        }
    }
    test::ScratchFolder folder;
};

constexpr std::uint32_t gridRed = 0x8F0000;

TEST_F(ShellEndToEnd, GridFillsTheWindowAtBothSizesAndExitEndsTheGame) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Each size gets its own folder, so the skin file found below can't be left over from the
        // first pass.
        test::ScratchFolder gameFolder;
        MakeGameFolder(gameFolder.path(), {.width = width, .height = height});
        GameProcess game(gameFolder.path());
        ASSERT_TRUE(game.WaitForWindow());
        // Column 60 is a vertical line, and 30 rows above the bottom (570 or 738) falls between
        // horizontal lines, so red here comes from the vertical line.
        const Picture screen = game.WaitForScreen(
            [&](const Picture& picture) { return PixelAt(picture, 60, height - 30) == gridRed; });
        ASSERT_GE(screen.width, width);
        // Below the logo and beside the menu, only the grid shows.
        for (int x = 0; x < width / 5; x += 60) {
            EXPECT_EQ(PixelAt(screen, x, height - 30), gridRed) << "vertical line at " << x;
            EXPECT_EQ(PixelAt(screen, x + 30, height - 30), 0u) << "between lines at " << x + 30;
        }
        for (int y = 0; y < height; y += 60) {
            // Column 30 is midway between the vertical lines at 0 and 60, so only a horizontal
            // line can make it red.
            EXPECT_EQ(PixelAt(screen, 30, y), gridRed) << "horizontal line at " << y;
        }
        // The game leaves the skin file it made beside its settings.
        EXPECT_TRUE(std::filesystem::exists(gameFolder / "skin.cfg"));
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
}

TEST_F(ShellEndToEnd, WithoutPuzzlesTheGameSaysSoAndEndsBeforeItsWindow) {
    MakeGameFolder(folder.path(), {.puzzleCount = 0});
    GameProcess game(folder.path());
    const auto box = game.WaitForWindowNamed("Error");
    ASSERT_TRUE(box.has_value()) << "no message box";
    // Checked while the message box is still open, before dismissing it could let the game go on.
    EXPECT_FALSE(game.WaitForWindowNamed("Kradin for Windows", 500ms).has_value());
    EXPECT_TRUE(DismissMessageBox(game, *box));
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(ShellEndToEnd, ClosingTheWindowEndsTheGameCleanly) {
    MakeGameFolder(folder.path(), {});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Tab Up w");
    game.Terminate();
    EXPECT_EQ(game.WaitForExit(), 0);
}

// The window's icon as the desktop reads it: width, height, then one ARGB value a pixel, top
// row first. Empty when the window has none.
std::vector<std::uint32_t> WindowIcon(const std::string& windowId) {
    std::string values = RunCommand("xprop -id " + windowId +
                                    " -notype -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON 2>/dev/null");
    for (char& c : values) {
        // Only digits survive, so the property's name and the commas become gaps between numbers.
        // A reply without digits gives an empty icon.
        c = c >= '0' && c <= '9' ? c : ' ';
    }
    std::istringstream numbers(values);
    std::vector<std::uint32_t> icon;
    for (std::uint32_t value; numbers >> value;) {
        icon.push_back(value);
    }
    return icon;
}

TEST_F(ShellEndToEnd, TheWindowShowsTheProgramsIcon) {
    MakeGameFolder(folder.path(), {});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // The whole property is compared, so the window must carry this one size and no other.
    const Picture icon = AppIcon(appIconSizes.back());
    std::vector<std::uint32_t> expected = {static_cast<std::uint32_t>(icon.width),
                                           static_cast<std::uint32_t>(icon.height)};
    for (std::size_t at = 0; at < icon.pixels.size(); at += 4) {
        // Bytes in the order red, green, blue, alpha become one ARGB value: 10 20 30 FF gives
        // 0xFF102030. Widening first keeps the shift by 24 out of the sign bit of an int.
        expected.push_back(std::uint32_t{icon.pixels[at + 3]} << 24 |
                           std::uint32_t{icon.pixels[at]} << 16 |
                           std::uint32_t{icon.pixels[at + 1]} << 8 | icon.pixels[at + 2]);
    }
    EXPECT_EQ(WindowIcon(*game.WaitForWindowNamed("Kradin for Windows")), expected);
    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

// The nanoseconds of the system clock, as the benchmarks' stamp holds them.
long long SystemClockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

TEST_F(ShellEndToEnd, BenchmarkHooksStampTheFirstFrameShownAndLeaveAfterIt) {
    MakeGameFolder(folder.path(), {});
    const std::filesystem::path stamp = folder / "first-frame";
    // Read before the game starts and again after it exits, so a stamp from this run must lie
    // between the two.
    const long long started = SystemClockNow();
    GameProcess game(folder.path(),
                     {"KRADIN_FIRST_FRAME_ONLY=1", "KRADIN_FIRST_FRAME_STAMP=" + stamp.string()});
    EXPECT_EQ(game.WaitForExit(), 0) << "left after its first frame, with no key pressed";
    const long long ended = SystemClockNow();
    std::ifstream file(stamp);
    long long shown = 0;
    ASSERT_TRUE(file >> shown) << "no stamp in " << stamp;
    EXPECT_GT(shown, started);
    EXPECT_LT(shown, ended);
}

TEST_F(ShellEndToEnd, FullScreenScalesTheBackBufferWithBlackBars) {
    // Full screen needs a window manager to be real.
    pid_t manager = -1;
    if (std::system("command -v openbox >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openbox is not installed";
    }
    manager = fork();
    if (manager == 0) {
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        // Reached only if openbox can't be started. It ends the child at once, which would
        // otherwise run on as a second copy of the tests.
        _exit(127);
    }
    std::this_thread::sleep_for(1s);
    MakeGameFolder(folder.path(), {.width = 800, .height = 500, .fullScreen = true});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // The first vertical line after the left edge is at 60 x 1.28, about 77.
    const auto lineSeen = [](const Picture& picture) {
        bool seen = false;
        // Scaling may blend the line with its black neighbours, so a few columns are searched for
        // a red above 0x40; half of 0x8F, 0x47, still passes. Row 700 lies just above the lower
        // bar, which starts at 704.
        for (int x = 74; x <= 80; ++x) {
            seen = seen || (PixelAt(picture, x, 700) >> 16) > 0x40;
        }
        return seen;
    };
    const Picture screen = game.WaitForScreen(lineSeen);
    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
    // Stopped and reaped before the size checks, because a failed ASSERT leaves the test at once.
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);

    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 768);
    // 800 x 500 scaled by 1.28 is 1024 x 640: bars of 64 rows above and below.
    for (int x = 0; x < 1024; x += 7) {
        EXPECT_EQ(PixelAt(screen, x, 30), 0u) << "bar at " << x;
        EXPECT_EQ(PixelAt(screen, x, 740), 0u) << "bar at " << x;
    }
    EXPECT_TRUE(lineSeen(screen));
}

TEST_F(ShellEndToEnd, FullScreenFillsTheScreenWithoutAWindowManager) {
    MakeGameFolder(folder.path(), {.width = 800, .height = 600, .fullScreen = true});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // 800 x 600 scaled to 1024 x 768: the last vertical line, at 780, lands near 998.
    const auto lastLineSeen = [](const Picture& picture) {
        bool seen = false;
        // An unscaled picture would end at column 799 and leave nothing to find here.
        for (int x = 995; x <= 1001; ++x) {
            seen = seen || (PixelAt(picture, x, 750) >> 16) > 0x40;
        }
        return seen;
    };
    EXPECT_TRUE(lastLineSeen(game.WaitForScreen(lastLineSeen)));
    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

} // namespace
} // namespace kradin::e2e
