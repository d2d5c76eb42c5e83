#include "formats/preferences_file.h"
#include "formats/puzzle_file.h"
#include "game/puzzle/geometry.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/box_camera.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace kradin::e2e {
namespace {

// The side pictures, one solid colour each, none of them near the marks' yellow or white.
constexpr std::array<std::uint32_t, SideCount> sideColours = {0xD03030, 0x30A040, 0x3050D0,
                                                              0x905020, 0xA040C0, 0x30C0C0};
// The marks' yellow, and the white of the numbers of tiles at home.
constexpr std::uint32_t markYellow = 0xFFE040;
constexpr std::uint32_t white = 0xFFFFFF;
// The box viewport of an 800 x 600 window with the default skin.
constexpr int boxSide = 600;

Picture SolidPicture(std::uint32_t rgb) {
    Picture picture;
    picture.width = picture.height = 64;
    picture.pixels.resize(64 * 64 * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        picture.pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        picture.pixels[i + 2] = static_cast<std::uint8_t>(rgb);
        picture.pixels[i + 3] = 255;
    }
    return picture;
}

// A game folder whose one puzzle is an n x n x n box of solid sides, with kradin.ini.
void MakeFolder(const std::filesystem::path& folder, int size, const std::string& preferences) {
    MakeGameFolder(folder, {.puzzleCount = 0});
    std::array<std::vector<std::uint8_t>, SideCount> sides;
    for (int side = 0; side < SideCount; ++side) {
        sides[static_cast<std::size_t>(side)] =
            *EncodePng(SolidPicture(sideColours[static_cast<std::size_t>(side)]));
    }
    PuzzleInfo info;
    info.name = "Solid";
    info.puzzleId = std::string(32, '7');
    info.width = info.height = info.depth = size;
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 64;
    const Outcome<> written = WritePuzzleFile(folder / "Puzzles" / "solid.kdp", info, sides);
    ASSERT_TRUE(written) << written.message();
    if (!preferences.empty()) {
        std::ofstream(folder / preferencesFileName) << preferences;
    }
}

// The pixels of a colour in a rectangle of the screen, and the box round them.
struct ColourFound {
    int count = 0;
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

ColourFound FindColour(const Picture& screen, std::uint32_t rgb, const LayoutRect& area) {
    ColourFound found;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelAt(screen, x, y) == rgb) {
                ++found.count;
                found.left = std::min(found.left, x);
                found.top = std::min(found.top, y);
                found.right = std::max(found.right, x);
                found.bottom = std::max(found.bottom, y);
            }
        }
    }
    return found;
}

constexpr LayoutRect boxArea{0, 0, boxSide, boxSide};

// The side facing the player: the one whose colour covers most of the box viewport.
int FacingSide(const Picture& screen) {
    int best = -1;
    int most = 0;
    for (int side = 0; side < SideCount; ++side) {
        const int count =
            FindColour(screen, sideColours[static_cast<std::size_t>(side)], boxArea).count;
        if (count > most) {
            best = side;
            most = count;
        }
    }
    return best;
}

// From the main menu into play on the folder's one puzzle.
Picture StartPlaying(GameProcess& game) {
    game.Key("Return"); // Select Puzzle
    game.Key("Return"); // the puzzle, at Easy
    return game.WaitForScreen([](const Picture& screen) { return FacingSide(screen) != -1; });
}

// A cell of the facing side of an n x n x n box, in pixels, with the eye at eyeZ.
float CellPixels(int size, float eyeZ) {
    BoxShell shell;
    shell.Create(size, size, size, 0);
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const test::BoxCamera camera = test::GameCamera(MatrixIdentity(), eyeZ);
    const auto [left, top] =
        test::PixelOf(test::CellPoint(shell, geometry, SideFront, {0, 0}), camera);
    const auto [right, same] =
        test::PixelOf(test::CellPoint(shell, geometry, SideFront, {0, 1}), camera);
    return right - left;
}

// At 16 x 16 x 16 the space keeps a yellow outline through its whole pulse, at the start's zoom
// and zoomed all the way out: a ring about a cell across, with the arrows on the blocks beside
// it; without the option there is no such yellow anywhere.
TEST(SeeingTheBoxEndToEnd, TheSpaceMarkerShowsThroughThePulseAtEveryZoom) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "space_marker = on" : "no kradin.ini");
        test::ScratchFolder folder;
        MakeFolder(folder.path(), 16, on ? "space_marker = on\n" : "");
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        StartPlaying(game);
        const float cell = CellPixels(16, -4.0f);
        // The pulse takes 200 frames; a capture every quarter second for four seconds sees it
        // at every stage.
        for (int capture = 0; capture < 16; ++capture) {
            const ColourFound marker = FindColour(game.CaptureScreen(), markYellow, boxArea);
            if (!on) {
                EXPECT_EQ(marker.count, 0);
            } else {
                EXPECT_GT(marker.count, static_cast<int>(4 * cell)) << "capture " << capture;
                // The ring and the arrows in the halves of the cells beside it.
                EXPECT_GE(std::max(marker.Width(), marker.Height()), static_cast<int>(cell));
                EXPECT_LE(std::max(marker.Width(), marker.Height()), static_cast<int>(3.5f * cell));
            }
            std::this_thread::sleep_for(250ms);
        }
        game.Key("minus minus minus minus minus minus");
        std::this_thread::sleep_for(500ms);
        const ColourFound far = FindColour(game.CaptureScreen(), markYellow, boxArea);
        if (on) {
            const float smallest = CellPixels(16, -9.0f);
            ASSERT_LT(smallest, 11.0f) << "zoomed out, a cell is a few pixels";
            // Each edge at least two pixels wide.
            EXPECT_GE(far.count, static_cast<int>(4 * 2 * smallest));
            EXPECT_LE(std::max(far.Width(), far.Height()), static_cast<int>(3.5f * smallest) + 6);
        } else {
            EXPECT_EQ(far.count, 0);
        }
    }
}

// The side map frames the facing side's cell in yellow and names it; after a quarter turn the
// frame and the name follow the side that faces the player then.
TEST(SeeingTheBoxEndToEnd, TheSideLabelFollowsTheBoxThroughATurn) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeFolder(folder.path(), 3, "side_labels = on\n");
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    const LayoutRect panel = RectOf(RectId::InfoPanel);
    const LayoutRect lowest = RectOf(RectId::SideMapCell + SideBottom);
    const LayoutRect nameArea{panel.left, lowest.bottom, panel.right, panel.bottom};

    const auto framedCells = [](const Picture& screen) {
        std::vector<int> framed;
        for (int side = 0; side < SideCount; ++side) {
            const LayoutRect cell = RectOf(RectId::SideMapCell + side);
            // The frame runs along the inside of the cell's edges.
            const LayoutRect topEdge{cell.left, cell.top, cell.right, cell.top + 2};
            if (FindColour(screen, markYellow, topEdge).count >= cell.right - cell.left - 2) {
                framed.push_back(side);
            }
        }
        return framed;
    };
    const Picture before = StartPlaying(game);
    const int first = FacingSide(before);
    ASSERT_NE(first, -1);
    EXPECT_EQ(framedCells(before), std::vector<int>{first});
    const ColourFound firstName = FindColour(before, white, nameArea);
    EXPECT_GT(firstName.count, 20) << "the name is written under the map";

    // Five tenths of a half turn to the right: the side on the left faces the player.
    game.Key("d d d d d");
    const Picture after = game.WaitForScreen([first](const Picture& screen) {
        const int facing = FacingSide(screen);
        return facing != -1 && facing != first;
    });
    const int second = FacingSide(after);
    ASSERT_NE(second, first);
    EXPECT_EQ(framedCells(after), std::vector<int>{second});
    const ColourFound secondName = FindColour(after, white, nameArea);
    EXPECT_GT(secondName.count, 20);
    // Another side's name: other letters, another shape.
    EXPECT_NE(std::make_pair(firstName.count, firstName.Width()),
              std::make_pair(secondName.count, secondName.Width()));
}

// The middle of a cell of the facing side of an n x n x n box turned squarely to the player at
// the start's zoom, in pixels.
std::pair<int, int> CellMiddle(int size, int row, int column) {
    BoxShell shell;
    shell.Create(size, size, size, 0);
    PuzzleGeometry geometry;
    geometry.Build(shell);
    const auto [x, y] = test::PixelOf(test::CellPoint(shell, geometry, SideFront, {row, column}),
                                      test::GameCamera(MatrixIdentity(), -4.0f));
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Pixels near a colour, as text drawn in it shows: each channel within 0x30.
int NearColour(const Picture& screen, std::uint32_t rgb, const LayoutRect& area) {
    const auto channel = [](std::uint32_t colour, int shift) {
        return static_cast<int>((colour >> shift) & 0xFF);
    };
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t pixel = PixelAt(screen, x, y);
            bool near = true;
            for (const int shift : {0, 8, 16}) {
                near = near && std::abs(channel(pixel, shift) - channel(rgb, shift)) <= 0x30;
            }
            count += near ? 1 : 0;
        }
    }
    return count;
}

// What shows in the middle of each cell of the 3 x 3 facing side: a number on a tile at home
// (white), a number on a tile away from home (yellow), or nothing.
enum class Shown { Nothing, AtHome, Away };
std::array<Shown, 9> NumbersShown(const Picture& screen) {
    std::array<Shown, 9> shown{};
    for (int cell = 0; cell < 9; ++cell) {
        const auto [x, y] = CellMiddle(3, cell / 3, cell % 3);
        const LayoutRect middle{x - 20, y - 12, x + 20, y + 12};
        if (NearColour(screen, white, middle) >= 4) {
            shown[static_cast<std::size_t>(cell)] = Shown::AtHome;
        } else if (NearColour(screen, markYellow, middle) >= 4) {
            shown[static_cast<std::size_t>(cell)] = Shown::Away;
        }
    }
    return shown;
}

// From a saved game of the sample puzzle whose front side is whole but for the space in its
// middle, N shows the numbers of the eight tiles at home, a slide brings one away from home, and
// N hides them again; without the option N does nothing.
TEST(SeeingTheBoxEndToEnd, TheTileNumbersKeyShowsAndHidesTheNumbers) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    constexpr Shown o = Shown::Nothing;
    constexpr Shown h = Shown::AtHome;
    constexpr Shown a = Shown::Away;
    const std::array<Shown, 9> none{o, o, o, o, o, o, o, o, o};
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "tile_numbers = on" : "no kradin.ini");
        test::ScratchFolder folder;
        MakeGameFolder(folder.path(), {});
        if (on) {
            std::ofstream(folder / preferencesFileName) << "tile_numbers = on\n";
        }
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Return Return"); // Select Puzzle, the only puzzle at Easy
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
        SaveAndExit(game);
        ASSERT_TRUE(WriteMidGameSave(folder / "Saves" / "puzzle0.sve"));
        game.Key("Return Return"); // the puzzle, Yes
        const Picture playing = game.WaitForScreen(ShowsBox);
        ASSERT_TRUE(ShowsBox(playing));
        EXPECT_EQ(NumbersShown(playing), none);

        game.Key("n");
        const std::array<Shown, 9> whole{h, h, h, h, o, h, h, h, h};
        const Picture shown = game.WaitForScreen(
            [&](const Picture& screen) { return NumbersShown(screen) == whole; }, on ? 10s : 2s);
        if (!on) {
            EXPECT_EQ(NumbersShown(shown), none);
            continue;
        }
        EXPECT_EQ(NumbersShown(shown), whole);
        // The block below the space rises into it: it belongs in the cell it left.
        game.Key("Up");
        const std::array<Shown, 9> slid{h, h, h, h, a, h, h, o, h};
        EXPECT_EQ(NumbersShown(game.WaitForScreen(
                      [&](const Picture& screen) { return NumbersShown(screen) == slid; })),
                  slid);
        game.Key("n");
        EXPECT_EQ(NumbersShown(game.WaitForScreen(
                      [&](const Picture& screen) { return NumbersShown(screen) == none; })),
                  none);
    }
}

} // namespace
} // namespace kradin::e2e
