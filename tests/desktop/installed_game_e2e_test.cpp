#include "formats/config_file.h"
#include "game/render/layout.h"
#include "game/render/skin_parameters.h"
#include "tests/desktop/desktop_support.h"
#include "tests/e2e/harness.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kradin::desktop {
namespace {

namespace fs = std::filesystem;
using e2e::GameProcess;
using namespace std::chrono_literals;
using test::ReadBytes;
using test::ScratchFolder;

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::DisplayAvailable()) {
            GTEST_SKIP() << e2e::noDisplayMessage;
        }
    }
};

// How much of a rectangle shows the skin's amber highlight bar.
int BarPixels(const Picture& screen, const LayoutRect& rect) {
    int bar = 0;
    for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
        for (int x = rect.left + 2; x < rect.right - 2; ++x) {
            const std::uint32_t pixel = e2e::PixelAt(screen, x, y);
            const int r = static_cast<int>(pixel >> 16);
            const int g = static_cast<int>((pixel >> 8) & 0xFF);
            const int b = static_cast<int>(pixel & 0xFF);
            bar += r > 140 && g > 60 && b < 140 && r > b + 80;
        }
    }
    return bar;
}

LayoutRect Scaled(const LayoutRect& rect, double scale) {
    const auto at = [scale](int value) { return static_cast<int>(value * scale); };
    return {at(rect.left), at(rect.top), at(rect.right), at(rect.bottom)};
}

// Every file under a folder, with its bytes.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(folder).string()] = ReadBytes(entry.path());
        }
    }
    return files;
}

// The installed game, started from the desktop: somewhere else than its game folder, for a
// player whose home is `home`.
GameProcess StartInstalledGame(const fs::path& home) {
    return GameProcess(e2e::GameLaunch{
        installedPrefix / "bin" / "kradin", {}, "/", {"HOME=" + home.string(), "XDG_DATA_HOME="}});
}

TEST_F(InstalledGame, FirstStartMakesTheGameFolderAndASecondLeavesThePlayersFilesAlone) {
    ScratchFolder home;
    const fs::path folder = home / ".local/share/kradin";
    {
        GameProcess game = StartInstalledGame(home.path());
        ASSERT_TRUE(game.WaitForWindow());
        // No settings yet: full screen at 800 x 600, scaled onto the 1024 x 768 screen; the
        // main menu shows its first item on the highlight bar.
        const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
        const LayoutRect first = Scaled(layout.rects[0], 1024.0 / 800.0);
        const Picture screen = game.WaitForScreen([&](const Picture& picture) {
            return BarPixels(picture, first) >
                   (first.right - first.left) * (first.bottom - first.top) / 2;
        });
        EXPECT_GT(BarPixels(screen, first),
                  (first.right - first.left) * (first.bottom - first.top) / 2);
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }

    // The folder holds the installed data, the title font and an empty Saves/.
    const auto installed = Snapshot(installedData);
    ASSERT_FALSE(installed.empty());
    for (const auto& [name, bytes] : installed) {
        EXPECT_TRUE(ReadBytes(folder / name) == bytes) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "Saves"));
    EXPECT_GT(fs::file_size(folder / "k-title.ttf"), 0u);

    // The player adds a puzzle, sets a window and loses a bundled puzzle.
    e2e::WriteSamplePuzzle(folder / "Puzzles" / "mine.kdp", "Mine");
    GameConfig config = DefaultConfig();
    config.media.fullScreen = 0;
    const auto encoded = EncodeConfig(config);
    test::WriteBytes(folder / "config.ini", {encoded.begin(), encoded.end()});
    fs::remove(folder / "Puzzles" / "02-lucky-dice.kdp");
    const auto mine = ReadBytes(folder / "Puzzles" / "mine.kdp");
    {
        GameProcess game = StartInstalledGame(home.path());
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Escape Return");
        EXPECT_EQ(game.WaitForExit(), 0);
    }
    EXPECT_TRUE(ReadBytes(folder / "Puzzles" / "mine.kdp") == mine);
    EXPECT_TRUE(ReadBytes(folder / "config.ini") ==
                std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
    EXPECT_TRUE(ReadBytes(folder / "Puzzles" / "02-lucky-dice.kdp") ==
                installed.at("Puzzles/02-lucky-dice.kdp"))
        << "a bundled puzzle gone missing is copied again";
}

TEST_F(InstalledGame, TheEditorOpensThePuzzleTheDesktopGivesIt) {
    ScratchFolder home;
    const fs::path puzzle = home / "My Box.kdp";
    fs::copy_file(installedData / "Puzzles" / "01-six-sides.kdp", puzzle);
    // The desktop entry's Exec line, with the file in place of %f.
    GameProcess editor(e2e::GameLaunch{installedPrefix / "bin" / "kradin-editor",
                                       {puzzle.string()},
                                       "/",
                                       // Its recent puzzles are kept under this home.
                                       {"HOME=" + home.path().string(), "XDG_CONFIG_HOME="}});
    const auto window = editor.WaitForWindowNamed("Kradin Editor");
    ASSERT_TRUE(window.has_value());
    // Saving goes straight to the file the editor opened, with no dialog to ask where.
    fs::remove(puzzle);
    for (int attempt = 0; attempt < 20 && !fs::exists(puzzle); ++attempt) {
        e2e::RunCommand("xdotool windowfocus " + *window + " key ctrl+s 2>/dev/null");
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(fs::exists(puzzle));
    editor.Terminate();
    editor.WaitForExit();
}

} // namespace
} // namespace kradin::desktop
