#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "formats/puzzle_file.h"
#include "game/play/saved_game.h"
#include "game/puzzle/view_orientation.h"
#include "game/render/layout.h"
#include "game/render/pick.h"
#include "game/render/skin_parameters.h"
#include "tests/e2e/harness.h"
#include "tests/support/box_camera.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kradin::e2e {
namespace {

constexpr int width = 800;
constexpr int height = 600;

// The sample puzzle as the game plays it, kept beside the game: the position, the moves, and
// the view a continued game starts in, with the side holding the space facing the viewer.
struct PlayModel {
    PlayModel() {
        header = BuildPuzzleHeader(PuzzleInfo{.puzzleId = std::string(32, '1')});
        // The solved box with the space in the top left corner of the front side.
        std::int32_t space = 0;
        while (shell.Create(3, 3, 3, space) && shell.FindSpace(SideFront) != 0) {
            ++space;
        }
        geometry.Build(shell);
    }

    // The view and the box's turn that PreparePlay starts a game with.
    std::pair<ViewSides, Matrix> StartView() const {
        ViewSides view;
        for (int side = 0; side < SideCount; ++side) {
            if (shell.FindSpace(side) != -1) {
                view.frontSide = side;
                break;
            }
        }
        Matrix world = MatrixIdentity();
        SetInitialOrientation(view, world);
        return {view, world};
    }

    // The pixel of a cell of the facing side in the start view, found through the drawing's
    // matrices and checked with the pick the game makes.
    std::pair<int, int> PixelOfCell(SideCell cell) const {
        const auto [view, world] = StartView();
        const test::BoxCamera camera = test::GameCamera(world, -4.0f, width, height);
        const auto [x, y] =
            test::PixelOf(test::CellPoint(shell, geometry, view.frontSide, cell), camera);
        const std::pair<int, int> pixel{static_cast<int>(std::lround(x)),
                                        static_cast<int>(std::lround(y))};
        EXPECT_EQ(PickSideCell(shell, geometry, view.frontSide, camera.worldViewProjection,
                               camera.box, static_cast<float>(pixel.first),
                               static_cast<float>(pixel.second)),
                  cell);
        return pixel;
    }

    // What a click on a cell does to the position, as the game is to do it.
    void Click(SideCell cell, bool moveSpace = false) {
        const ViewSides view = StartView().first;
        for (const GameCommand command : CommandsTowardSpace(shell, view, moveSpace, cell)) {
            const auto direction = CommandToSlide(command, view.frontSide, view.upSide, moveSpace);
            ASSERT_TRUE(direction);
            ASSERT_TRUE(shell.Slide(view.frontSide, *direction));
            ++moves;
        }
    }

    PuzzleHeader header;
    BoxShell shell;
    PuzzleGeometry geometry;
    std::int32_t moves = 0;
};

// A game folder where the mouse points, with the sample puzzle saved in the model's position.
void MakePointingFolder(const std::filesystem::path& folder, const PlayModel& model) {
    MakeGameFolder(folder, {});
    std::ofstream(folder / preferencesFileName) << "mouse = point\n";
    const Outcome<> saved = WriteSavedGame(folder / "Saves" / "puzzle0.sve", model.header,
                                           model.shell, model.moves, 0.0f);
    ASSERT_TRUE(saved) << saved.message();
}

// The moves and the position of the saved game, next to the model's.
void ExpectSavedAsModel(const std::filesystem::path& folder, const PlayModel& model) {
    PuzzleHeader header = model.header;
    BoxShell shell = model.shell;
    SavedGame saved;
    const Outcome<SavedGameError> read =
        ReadSavedGame(folder / "Saves" / "puzzle0.sve", header, shell, saved);
    ASSERT_TRUE(read) << read.message();
    std::vector<std::int32_t> expected;
    model.shell.Serialize(expected);
    EXPECT_EQ(saved.moveCount, model.moves);
    EXPECT_EQ(saved.stateVector, expected);
    EXPECT_EQ(saved.spaceBlock, model.shell.spaceBlock());
}

// From the list, the saved game of the only puzzle, continued.
void ContinueByClicks(GameProcess& game) {
    const auto [rowX, rowY] = MiddleOf(RectId::LeftListRow);
    game.Click(rowX, rowY);
    const auto [yesX, yesY] = MiddleOf(RectId::WideRow + 1);
    game.Click(yesX, yesY);
}

// The pause key, then "Save/Exit" and "Save and Exit" clicked: back on the list.
void SaveAndExitByClicks(GameProcess& game) {
    game.Key("Tab");
    const auto [saveExitX, saveExitY] = MiddleOf(RectId::MenuButton + 1);
    game.Click(saveExitX, saveExitY);
    const auto [saveX, saveY] = MiddleOf(RectId::WideRow);
    game.Click(saveX, saveY);
}

// How many of the box viewport's pixels (the left 600 x 600) differ between two pictures.
int ChangedBoxPixels(const Picture& before, const Picture& after) {
    int changed = 0;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < height; x += 4) {
            changed += PixelAt(before, x, y) != PixelAt(after, x, y) ? 1 : 0;
        }
    }
    return changed;
}

TEST(PointEndToEnd, ClicksSlideBlocksInLineWithTheSpaceAndChooseMenuItems) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    PlayModel model;
    MakePointingFolder(folder.path(), model);
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    const auto [selectX, selectY] = MiddleOf(RectId::MainMenuRow);
    game.Click(selectX, selectY); // Select Puzzle

    struct Case {
        const char* what;
        SideCell cell;
    };
    // The space starts in the top left corner of the facing side.
    const Case clicks[] = {
        {"a block not in line with the space", {1, 1}},
        {"the space itself", {0, 0}},
        {"the block next to the space", {0, 1}},
        {"a block two away in line", {2, 1}},
    };
    for (const Case& click : clicks) {
        SCOPED_TRACE(click.what);
        ContinueByClicks(game);
        const auto [x, y] = model.PixelOfCell(click.cell);
        game.Click(x, y);
        model.Click(click.cell);
        SaveAndExitByClicks(game);
        ExpectSavedAsModel(folder.path(), model);
    }
    EXPECT_EQ(model.moves, 3);
    EXPECT_TRUE(game.Running());
    game.Key("Escape Escape Return"); // the main menu, Exit
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(PointEndToEnd, ADragTurnsTheBoxAndTheWheelZoomsWithoutAMove) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    PlayModel model;
    MakePointingFolder(folder.path(), model);
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    // Select Puzzle: a key would choose whichever item the pointer rests over.
    const auto [selectX, selectY] = MiddleOf(RectId::MainMenuRow);
    game.Click(selectX, selectY);
    ContinueByClicks(game);
    const auto showsBox = [](const Picture& screen) { return SamplePuzzlePixels(screen) > 2000; };
    const Picture facing = game.WaitForScreen(showsBox);
    ASSERT_TRUE(showsBox(facing));

    game.Drag(300, 300, 420, 300);
    const Picture turned = game.WaitForScreen(
        [&facing](const Picture& screen) { return ChangedBoxPixels(facing, screen) > 2000; });
    EXPECT_GT(ChangedBoxPixels(facing, turned), 2000) << "the box turned";

    game.MoveMouse(300, 300);
    const Picture still = game.CaptureScreen();
    game.Wheel(-2);
    const Picture zoomed = game.WaitForScreen(
        [&still](const Picture& screen) { return ChangedBoxPixels(still, screen) > 2000; });
    EXPECT_GT(ChangedBoxPixels(still, zoomed), 2000) << "the box moved away";
    EXPECT_LT(SamplePuzzlePixels(zoomed), SamplePuzzlePixels(still)) << "and looks smaller";

    SaveAndExitByClicks(game);
    ExpectSavedAsModel(folder.path(), model); // neither slid a block
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

// Whether the selection bar stands behind a menu item or a row: the skin's bar is drawn in
// warm colours, where the screen is otherwise black with a dark red grid.
bool Highlighted(const Picture& screen, RectId item) {
    const LayoutRect r = RectOf(item);
    const int y = (r.top + r.bottom) / 2;
    int warm = 0;
    for (int x = r.left + 8; x < r.left + 24; ++x) {
        const std::uint32_t pixel = PixelAt(screen, x, y);
        warm += (pixel >> 16) > 120 && ((pixel >> 8) & 0xFF) > 40 ? 1 : 0;
    }
    return warm > 8;
}

// Waits until `item` alone of the `count` items from `first` is highlighted.
bool ShowsOnlyHighlighted(GameDriver& game, RectId first, int count, int item) {
    const auto only = [=](const Picture& screen) {
        for (int n = 0; n < count; ++n) {
            if (Highlighted(screen, first + n) != (n == item)) {
                return false;
            }
        }
        return true;
    };
    return only(game.WaitForScreen(only));
}

void HoverOver(GameDriver& game, RectId item) {
    const auto [x, y] = MiddleOf(item);
    game.MoveMouse(x, y);
}

void ClickOn(GameDriver& game, RectId item) {
    const auto [x, y] = MiddleOf(item);
    game.Click(x, y);
}

// A click on the difficulty's left or right half, away from its text.
void ClickDifficulty(GameDriver& game, bool up) {
    const LayoutRect r = RectOf(RectId::RightListRow + 1);
    const int quarter = (r.right - r.left) / 4;
    game.Click(up ? r.right - quarter : r.left + quarter, (r.top + r.bottom) / 2);
}

TEST(PointEndToEnd, TheMouseAloneGoesEverywhereAndARightClickGoesBack) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {.puzzleCount = 2});
    std::ofstream(folder / preferencesFileName) << "mouse = point  # click to slide\n";
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());

    // The item under the pointer is highlighted, as the keys highlight it.
    HoverOver(game, RectId::MainMenuRow + 2);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::MainMenuRow, 4, 2)) << "Credits";
    ClickOn(game, RectId::MainMenuRow + 1);
    HoverOver(game, RectId::WideRow + 2);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::WideRow, 3, 2)) << "Sound Settings";
    ClickOn(game, RectId::WideRow + 2);
    HoverOver(game, RectId::LeftListRow + 1); // a row's label selects it too
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::RightListRow, 2, 1)) << "Save Settings";
    // A right click is Cancel: back to the options, and on to the main menu.
    game.RightClick(400, 550);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::WideRow, 3, 2)) << "the options again";
    game.RightClick(400, 550);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::MainMenuRow, 4, 1)) << "the main menu again";

    // The list: a row is highlighted under the pointer, and the difficulty steps by clicks.
    ClickOn(game, RectId::MainMenuRow);
    HoverOver(game, RectId::LeftListRow + 1);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::LeftListRow, 5, 1));
    ClickDifficulty(game, true);
    ClickDifficulty(game, true);
    ClickDifficulty(game, false);
    ClickOn(game, RectId::LeftListRow); // Medium, from Easy up twice and down once

    // In play a right click pauses, and on the pause menu it returns to play; a click on the
    // menu panel pauses too.
    const auto pausedOn = [&](int item) {
        return ShowsOnlyHighlighted(game, RectId::MenuButton, 3, item);
    };
    game.RightClick(300, 300);
    EXPECT_TRUE(pausedOn(0));
    HoverOver(game, RectId::MenuButton + 2);
    EXPECT_TRUE(pausedOn(2)) << "Return";
    game.RightClick(300, 300);
    EXPECT_TRUE(pausedOn(-1)) << "back in play";
    ClickOn(game, RectId::MenuPanel);
    EXPECT_TRUE(pausedOn(2));
    ClickOn(game, RectId::MenuButton + 1);
    HoverOver(game, RectId::WideRow + 1);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::WideRow, 3, 1)) << "Exit Without Saving";
    ClickOn(game, RectId::WideRow); // Save and Exit

    const std::filesystem::path saved = folder / "Saves" / "puzzle0.svm";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(saved) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(std::filesystem::exists(saved)) << "saved at Medium";
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::LeftListRow, 5, 0)) << "back on the list";
    game.RightClick(400, 550);
    ClickOn(game, RectId::MainMenuRow + 3); // Exit
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(PointEndToEnd, AClickOnABindingRebindsItAndTheArrowsScrollTheRows) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    std::ofstream(folder / preferencesFileName) << "mouse = point\n";
    const std::filesystem::path config = folder / configFileName;
    const std::vector<std::uint8_t> before = test::ReadBytes(config);
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    ClickOn(game, RectId::MainMenuRow + 1);
    ClickOn(game, RectId::WideRow + 1);  // Controller Settings
    ClickOn(game, RectId::RightListRow); // Move Up's key: waiting for the new one
    game.RightClick(400, 550);           // only a key answers
    game.Key("u");

    // Down to Save Settings, the last of 16 rows, by the arrow below the rows.
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    const LayoutRect arrow = QuadRect(layout, static_cast<int>(QuadId::RightArrowDown));
    for (int row = 5; row < 16; ++row) {
        game.Click((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    }
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::RightListRow, 5, 4));
    ClickOn(game, RectId::RightListRow + 4);
    EXPECT_TRUE(ShowsOnlyHighlighted(game, RectId::WideRow, 3, 1)) << "saved: the options";

    std::vector<std::uint8_t> expected = before;
    test::PutInt32(expected, 12, 'U');
    std::copy_n("U\0", 2, expected.begin() + 16);
    EXPECT_EQ(test::ReadBytes(config), expected) << "Move Up on U, all else as it was";
    game.RightClick(400, 550);
    ClickOn(game, RectId::MainMenuRow + 3);
    EXPECT_EQ(game.WaitForExit(), 0);
}

} // namespace
} // namespace kradin::e2e
