/*
 * Drives a whole trial play: the editor refuses while sides lack pictures, then starts the real
 * game as a program of its own, which is watched from outside until it ends. The game's window is
 * found, focused and sent keys with X command line tools, and its drawing is judged by counting
 * pixels of the six side colours in a screen capture. Environment variables point both programs at
 * scratch folders, so they are set before the editor starts. The trial file marks the stages: none
 * after the refusal, one once the game is started, none after it ends.
 */
#include "editor/editor_ids.h"
#include "editor/test_play.h"

#include "tests/e2e/harness.h"
#include "tests/editor/window_harness.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <cstdlib>

namespace kradin::test {
namespace {

using EditorPreview = EditorWindowTest;

// The six pictures' colours, Front first.
constexpr std::array<ScreenColour, SideCount> sideColours = {{
    {220, 40, 40},
    {40, 200, 60},
    {40, 80, 220},
    {230, 200, 30},
    {170, 60, 200},
    {40, 200, 200},
}};

// Screen pixels, every fourth each way, in one of the six colours.
int PuzzlePixels(const Picture& screen) {
    // One pixel in sixteen is looked at, so a count of 2000 stands for about 32000 pixels on the
    // screen.
    int count = 0;
    for (int y = 0; y < screen.height; y += 4) {
        for (int x = 0; x < screen.width; x += 4) {
            const std::uint32_t pixel = e2e::PixelAt(screen, x, y);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xDC2828 is 220, 40,
            // 40, the Front colour.
            const ScreenColour shown{static_cast<int>(pixel >> 16 & 0xFF),
                                     static_cast<int>(pixel >> 8 & 0xFF),
                                     static_cast<int>(pixel & 0xFF)};
            count += std::any_of(sideColours.begin(), sideColours.end(),
                                 [&](ScreenColour colour) { return Near(shown, colour); });
        }
    }
    return count;
}

Picture CaptureScreen() {
    const std::string png = e2e::RunCommand("import -silent -window root png:- 2>/dev/null");
    // The size is passed along because PNG data contains NUL bytes. A capture that cannot be
    // decoded gives a default Picture instead of ending the test here.
    PictureResult decoded = DecodePicture(png.data(), png.size());
    return decoded ? std::move(*decoded) : Picture{};
}

// An environment variable set for the test's length, for the game the editor starts too.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { unsetenv(name_); }
    // A copy would unset the variable when it went, while the original still counted on it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes string
    // literals.
    const char* name_;
};

// The trial puzzles the editor has written to the temporary folder and not yet removed.
std::vector<std::string> TrialPuzzles(const ScratchFolder& temporary) {
    std::vector<std::string> found;
    for (const std::string& entry : temporary.Entries()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (entry.rfind("kradin-play-", 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

TEST_F(EditorPreview, PlayStartsTheGameOnTheHeldPuzzleAndSavesNothing) {
    ScratchFolder home;
    ScratchFolder temporary;
    ScratchFolder pictures;
    // Declared after the folders, so the variables are unset before the folders they name are
    // destroyed.
    const ScopedVariable data("XDG_DATA_HOME", home.path());
    const ScopedVariable temporaryFolder("TMPDIR", temporary.path());
    // SDL's dummy driver lets the game run without a sound device.
    const ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
    StartEditor();
    editor_->SetProgramPath(std::filesystem::path(KRADIN_BINARY_DIR) / "editor" / "KradinEditor");

    PressKey(WXK_F5);
    ASSERT_EQ(messages_.size(), 1u) << "a side without a picture is said as a save says it";
    EXPECT_EQ(messages_[0], (ShownMessage{noImageMessage, MessageIcon::Error}));
    EXPECT_TRUE(TrialPuzzles(temporary).empty());

    for (int side = 0; side < SideCount; ++side) {
        const ScreenColour colour = sideColours[static_cast<std::size_t>(side)];
        const auto file = WritePngFile(pictures / (std::to_string(side) + ".png"),
                                       SolidPicture(32, 32, static_cast<std::uint8_t>(colour.red),
                                                    static_cast<std::uint8_t>(colour.green),
                                                    static_cast<std::uint8_t>(colour.blue)));
        AssignPicture(static_cast<PuzzleSide>(side), file.string());
    }
    PressKey(WXK_F5);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(TrialPuzzles(temporary).size(), 1u);
    // Gives the id of the first matching window, or nothing while there is none. The command runs
    // anew at each call, so it serves both to wait for the window and to see it gone.
    const auto window = [] {
        return e2e::RunCommand("xwininfo -root -tree 2>/dev/null | grep -F '\"Kradin for "
                               "Windows\": (' | head -n 1 | awk '{print $1}'");
    };
    ASSERT_TRUE(WaitUntil([&] { return !window().empty(); })) << "the game never showed";
    Picture screen = CaptureScreen();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The window can be listed before it has drawn anything, so captures are repeated for up to 20
    // seconds.
    while (PuzzlePixels(screen) < 2000 && std::chrono::steady_clock::now() < deadline) {
        Settle();
        screen = CaptureScreen();
    }
    EXPECT_GE(PuzzlePixels(screen), 2000) << "the game shows the puzzle at once";

    // Leaving the game (pause, Save/Exit, Save and Exit) ends it, and its puzzle file goes.
    // Keys go where the focus is; without a window manager the game may have to be given it.
    const unsigned long id = std::stoul(window(), nullptr, 16);
    // This tool prints the id in decimal, while the one above prints it in hex, hence the base 16
    // there.
    const auto focused = [&] {
        const std::string focus = e2e::RunCommand("xdotool getwindowfocus 2>/dev/null");
        return !focus.empty() && std::stoul(focus) == id;
    };
    if (!WaitUntil(focused)) {
        e2e::RunCommand("xdotool windowfocus " + std::to_string(id) + " 2>/dev/null");
        WaitUntil(focused);
    }
    e2e::RunCommand("xdotool key --delay 100 Tab Down Return Return 2>/dev/null");
    EXPECT_TRUE(WaitUntil([&] { return window().empty() && TrialPuzzles(temporary).empty(); }))
        << "the game is still there, or its puzzle file";
    EXPECT_TRUE(editor_->document().fileName.empty()) << "nothing was saved";
    // is_empty throws when the folder is missing, so this also requires that it was made under the
    // test's data folder.
    EXPECT_TRUE(std::filesystem::is_empty(home / "kradin" / "Saves"));
}

} // namespace
} // namespace kradin::test
