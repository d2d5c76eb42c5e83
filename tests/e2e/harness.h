#pragma once

#include "formats/config_file.h"
#include "game/render/layout.h"
#include "platform/image/image.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kradin::e2e {

using namespace std::chrono_literals;

// True when an X display can be reached; end-to-end tests skip with a message otherwise.
bool DisplayAvailable();
inline constexpr const char* noDisplayMessage =
    "no X display: run the tests through scripts/test.sh, which starts Xvfb";

// A game folder made for one test: the game's data files (skin, logo, title font, effects),
// config.ini for a window of the given size, and puzzles: small sample ones, or the bundled ones
// as this build made them.
struct GameFolderOptions {
    int width = 800;
    int height = 600;
    bool fullScreen = false;
    bool playSound = false;
    int puzzleCount = 1;
    bool bundledPuzzles = false;
};
void MakeGameFolder(const std::filesystem::path& folder, const GameFolderOptions& options);
// The complete game folder that the set-up makes, made once per test run in the build folder.
const std::filesystem::path& BundledGameFolder();
// A small playable 3x3x3 puzzle whose sides are solid colours.
void WriteSamplePuzzle(const std::filesystem::path& path, const std::string& name);

// Runs a command line through the shell and returns its standard output.
std::string RunCommand(const std::string& command);

// How a game program is started: which program, with which arguments, in which folder, and with
// which settings of the environment over the test's own (the first setting of a name wins).
struct GameLaunch {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workingFolder;
    std::vector<std::string> environment;
};

// The game's window driven as a player would, through the X server: its waits, keys, pointer
// and screen captures, whichever process the game runs in.
class GameDriver {
public:
    // Waits for the game window to show its first frames; false on timeout.
    bool WaitForWindow(std::chrono::milliseconds timeout = 20s);
    // The same for a game window of another title (a desktop window's).
    bool WaitForWindowTitled(const std::string& title, std::chrono::milliseconds timeout = 20s);
    // Waits for a window with this exact title (a message box, say) and returns its id.
    std::optional<std::string> WaitForWindowNamed(const std::string& title,
                                                  std::chrono::milliseconds timeout = 20s);
    // Presses and releases keys, xdotool names ("Escape", "Return", "Up", "w").
    void Key(const std::string& keys);
    void MoveMouse(int x, int y);
    // Clicks the left button at a pixel of the screen.
    void Click(int x, int y);
    // Clicks the right button at a pixel of the screen.
    void RightClick(int x, int y);
    // Holds the left button down from one pixel to another, the pointer moving in even steps.
    void Drag(int fromX, int fromY, int toX, int toY);
    // Turns the wheel where the pointer is: positive notches away from the user, as for zooming in.
    void Wheel(int notches);
    // The whole X screen, top row first.
    Picture CaptureScreen();
    // Captures the screen until it shows what `shows` looks for, or the time is up; returns the
    // last capture either way, for the test to check.
    template <typename Predicate>
    Picture WaitForScreen(Predicate shows, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Picture screen = CaptureScreen();
        while (!shows(screen) && std::chrono::steady_clock::now() < deadline) {
            screen = CaptureScreen();
        }
        return screen;
    }
};

// The real game, started in its game folder, driven as a player would through the X server.
class GameProcess : public GameDriver {
public:
    explicit GameProcess(const std::filesystem::path& gameFolder,
                         const std::vector<std::string>& environment = {});
    explicit GameProcess(const GameLaunch& launch);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends the signal a desktop sends when it closes a program.
    void Terminate();
    // The exit code, or nullopt when the game did not end in time (it is then killed).
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 20s);
    bool Running();

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

// A layout rectangle of an 800 x 600 game window with the default skin.
LayoutRect RectOf(RectId rect);
// The middle of such a rectangle, where a player clicks a menu item or a list row.
std::pair<int, int> MiddleOf(RectId rect);

// Presses Return on a message box until the game has closed it; false when it stays.
bool DismissMessageBox(GameDriver& game, const std::string& windowId);

// The colour of a pixel as 0xRRGGBB.
std::uint32_t PixelAt(const Picture& picture, int x, int y);

// How far two 0xRRGGBB colours are apart: the sum of their channels' differences.
int ColourDistance(std::uint32_t a, std::uint32_t b);

// The columns of a rectangle that hold pixels near the colour, as the span from the first to
// the last.
int InkWidth(const Picture& screen, const LayoutRect& rect, std::uint32_t colour);

// Pixels of the box viewport (the left 600 x 600 at 800 x 600) in the sample puzzle's colours,
// one in 16.
int SamplePuzzlePixels(const Picture& screen);

} // namespace kradin::e2e
