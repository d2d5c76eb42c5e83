#include "formats/preferences_file.h"
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kradin::e2e {
namespace {

constexpr std::uint32_t gridRed = 0x8F0000;

// A game folder whose kradin.ini asks for the desktop window, at a place of its own.
void MakeDesktopFolder(const std::filesystem::path& folder, const std::string& place) {
    MakeGameFolder(folder, {});
    std::ofstream(folder / preferencesFileName)
        << "window = desktop\nwindow_place = " << place << "\n";
}

std::string GameWindowId(GameDriver& game, const std::string& title = "Kradin") {
    return game.WaitForWindowNamed(title).value_or("");
}

// Where a window lies, as the X server has it.
WindowPlace PlaceOf(const std::string& windowId) {
    WindowPlace place;
    const std::string info = RunCommand("xdotool getwindowgeometry " + windowId + " 2>/dev/null");
    const auto position = info.find("Position: ");
    const auto geometry = info.find("Geometry: ");
    if (position != std::string::npos) {
        std::sscanf(info.c_str() + position, "Position: %d,%d", &place.x, &place.y);
    }
    if (geometry != std::string::npos) {
        std::sscanf(info.c_str() + geometry, "Geometry: %dx%d", &place.width, &place.height);
    }
    return place;
}

bool IsGridRed(std::uint32_t pixel) {
    return pixel == gridRed;
}

// An X server of its own, larger than the shared one, on a display number it chooses itself;
// the test talks to it while it lives.
class LargeScreen {
public:
    explicit LargeScreen(const char* size) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        char number[16] = {};
        const ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
        close(pipeEnds[0]);
        if (got <= 0) {
            return;
        }
        if (const char* old = std::getenv("DISPLAY")) {
            oldDisplay_ = old;
        }
        display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~LargeScreen() {
        if (oldDisplay_) {
            setenv("DISPLAY", oldDisplay_->c_str(), 1);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    LargeScreen(const LargeScreen&) = delete;
    LargeScreen& operator=(const LargeScreen&) = delete;
    bool Running() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::optional<std::string> oldDisplay_;
};

class DesktopWindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            GTEST_SKIP() << noDisplayMessage;
        }
    }
    test::ScratchFolder folder;
};

// Grid lines every 60 pixels of the window's own size, one pixel wide, and the main menu's bar
// where the layout's fractions put it at that size: drawn there, not scaled from 800 x 600.
void ExpectMainMenuDrawnAt(const Picture& screen, int left, int width, int height) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " from x " +
                 std::to_string(left));
    const int row = height - 30; // below the menu, beside nothing but the grid
    for (int x = 0; x + 1 < width; x += 60) {
        EXPECT_TRUE(IsGridRed(PixelAt(screen, left + x, row))) << "line at " << x;
        EXPECT_EQ(PixelAt(screen, left + x + 1, row), 0u) << "beside the line at " << x;
    }
    EXPECT_EQ(PixelAt(screen, left + 90, row), 0u) << "where a scaled picture has its line";
    const ScreenLayout layout = ComputeLayout(width, height, DefaultSkinParameters());
    const LayoutRect bar = layout.rects[static_cast<std::size_t>(RectId::MainMenuRow)];
    const int middle = (bar.top + bar.bottom) / 2 + 7; // clear of the item's text and the grid
    const std::uint32_t inside = PixelAt(screen, left + bar.left + 20, middle);
    EXPECT_TRUE((inside >> 16) > 0xA0 && ((inside >> 8) & 0xFF) > 0x60)
        << "the selected item's bar by its left edge: " << std::hex << inside;
    EXPECT_EQ(PixelAt(screen, left + bar.left - 4, middle), 0u) << "left of the bar";
    EXPECT_EQ(PixelAt(screen, left + bar.right + 4, middle), 0u) << "right of the bar";
    // Nothing is drawn beside the picture: the bars left and right of it are black.
    for (int y = 0; y < height; y += 13) {
        if (left > 0) {
            EXPECT_EQ(PixelAt(screen, left / 2, y), 0u) << "bar at row " << y;
        }
    }
}

TEST_F(DesktopWindowEndToEnd, AResizedWindowDrawsTheLayoutAtItsOwnSizeWithBarsBesideIt) {
    LargeScreen screen("1600x1200x24");
    ASSERT_TRUE(screen.Running()) << "no X server of 1600 x 1200";
    MakeDesktopFolder(folder.path(), "800x600+0+0");
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
    const std::string window = GameWindowId(game);
    const auto lineAt = [](int x, int y) {
        return [x, y](const Picture& picture) { return IsGridRed(PixelAt(picture, x, y)); };
    };
    RunCommand("xdotool windowsize " + window + " 1200 900");
    ExpectMainMenuDrawnAt(game.WaitForScreen(lineAt(1140, 870)), 0, 1200, 900);

    // Wider than 4:3: the picture keeps its shape, 1200 x 900 in the middle.
    RunCommand("xdotool windowsize " + window + " 1400 900");
    ExpectMainMenuDrawnAt(game.WaitForScreen(lineAt(160, 870)), 100, 1200, 900);

    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_EQ(PreferencesFile::Read(folder.path()).Place(), (WindowPlace{1400, 900, 0, 0}));
}

// The pause menu's title bar, at the top of the box's side.
bool ShowsPauseMenu(const Picture& screen) {
    const std::uint32_t title = PixelAt(screen, 80, 37);
    return (title >> 16) > 0x80 && (title & 0xFF) < 0x80;
}

float SavedSeconds(const std::filesystem::path& save) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(save);
    float seconds = -1.0f;
    if (bytes.size() >= 49) {
        std::memcpy(&seconds, bytes.data() + 45, sizeof seconds);
    }
    return seconds;
}

TEST_F(DesktopWindowEndToEnd, FocusOnAnotherWindowPausesPlayWithTheClockStopped) {
    MakeDesktopFolder(folder.path(), "800x600+0+0");
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
    game.Key("Return Return");
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    EXPECT_TRUE(game.WaitForWindowNamed("Kradin - Puzzle 0", 5s).has_value())
        << "the title names the puzzle in play";
    const auto playedFrom = std::chrono::steady_clock::now();

    // Another program's window, which the focus goes to as a desktop would give it.
    const std::string xmessage = RunCommand("command -v xmessage | tr -d '\\n'");
    ASSERT_FALSE(xmessage.empty()) << "xmessage is not installed";
    GameProcess other({.program = xmessage,
                       .args = {"-geometry", "200x100+810+620", "elsewhere"},
                       .workingFolder = folder.path(),
                       .environment = {}});
    const auto otherWindow = other.WaitForWindowNamed("xmessage");
    ASSERT_TRUE(otherWindow.has_value());
    RunCommand("xdotool windowfocus " + *otherWindow);
    EXPECT_TRUE(ShowsPauseMenu(game.WaitForScreen(ShowsPauseMenu))) << "paused";
    std::this_thread::sleep_for(3s);

    // Back in the game, the pause menu waits; Save/Exit keeps the time as it stood.
    RunCommand("xdotool windowfocus " + GameWindowId(game, "Kradin - Puzzle 0"));
    std::this_thread::sleep_for(300ms);
    game.Key("Down Return Return");
    const float played =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - playedFrom).count();
    const float saved = SavedSeconds(folder / "Saves" / "puzzle0.sve");
    EXPECT_GE(saved, 0.0f);
    EXPECT_LT(saved, played - 2.5f) << "the clock ran while the game was paused";
    other.Terminate();
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(DesktopWindowEndToEnd, ClosingTheWindowInPlaySavesAGameThatContinuesExactly) {
    MakeDesktopFolder(folder.path(), "800x600+0+0");
    const auto save = folder / "Saves" / "puzzle0.sve";
    SavedPosition closed;
    {
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
        game.Key("Return Return");
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
        game.Key("Up Left Down Right Up Up Left");
        game.Terminate();
        EXPECT_EQ(game.WaitForExit(), 0);
        closed = ReadPosition(save);
        ASSERT_GE(closed.moves, 1) << "no saved game of the play";
    }
    {
        // Continued, and closed again at once: the same game, not one move more or less.
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
        game.Key("Return Return"); // the puzzle, then the continue prompt
        game.Key("Return");        // Yes
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
        game.Terminate();
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_EQ(ReadPosition(save), closed);
    }
    {
        // Closing outside play keeps the saved game as it is and writes none.
        const std::vector<std::uint8_t> kept = test::ReadBytes(save);
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
        game.Terminate();
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_EQ(test::ReadBytes(save), kept);
    }
}

TEST_F(DesktopWindowEndToEnd, F11AndAltEnterSwitchToTheFullScreenAndTheWindowKeepsItsPlace) {
    MakeDesktopFolder(folder.path(), "800x600+10+20");
    {
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
        const std::string window = GameWindowId(game);
        EXPECT_EQ(PlaceOf(window), (WindowPlace{800, 600, 10, 20}));
        game.Key("F11");
        // The full screen drawn at its own 1024 x 768: the last grid line at 1020.
        const Picture full = game.WaitForScreen(
            [](const Picture& picture) { return IsGridRed(PixelAt(picture, 1020, 750)); });
        EXPECT_EQ(PlaceOf(window), (WindowPlace{1024, 768, 0, 0}));
        ExpectMainMenuDrawnAt(full, 0, 1024, 768);
        game.Key("F11");
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(PlaceOf(window), (WindowPlace{800, 600, 10, 20}));
        game.Key("alt+Return");
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(PlaceOf(window).width, 1024);
        game.Key("alt+Return");
        std::this_thread::sleep_for(500ms);
        RunCommand("xdotool windowmove --sync " + window + " 30 40");
        std::this_thread::sleep_for(300ms);
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
    EXPECT_EQ(PreferencesFile::Read(folder.path()).Place(), (WindowPlace{800, 600, 30, 40}));
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindowTitled("Kradin"));
    EXPECT_EQ(PlaceOf(GameWindowId(game)), (WindowPlace{800, 600, 30, 40}));
    game.Key("Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

} // namespace
} // namespace kradin::e2e
