#include "game/app/game_screens.h"
#include "game/play/catalogue.h"
#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "platform/image/image.h"
#include "tests/support/message_shown.h"
#include "tests/support/offscreen_display.h"
#include "tests/support/puzzle_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>

namespace kradin {
namespace {

using Marks = std::array<bool, SideCount>;

constexpr std::uint32_t wholeColour = 0x00FF00;
constexpr std::uint32_t notWholeColour = 0xFF0000;

// A skin whose side-map marks are one flat colour each: green for a whole side, red for one
// that is not; the rest of it grey.
void WriteMarkSkin(const std::filesystem::path& folder) {
    constexpr int size = 256;
    Picture skin{size, size, false, std::vector<std::uint8_t>(size * size * 4, 0x80)};
    // The marks' regions of the skin: the bottom eighth, from an eighth to a quarter across.
    for (int y = size * 7 / 8; y < size; ++y) {
        for (int x = size / 8; x < size / 4; ++x) {
            const std::uint32_t colour = x < size * 3 / 16 ? wholeColour : notWholeColour;
            std::uint8_t* p = &skin.pixels[static_cast<std::size_t>(y * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(colour >> 16);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour);
        }
    }
    for (const char* name : {skinPictureFileName, logoPictureFileName}) {
        const PngResult png = EncodePng(skin);
        ASSERT_TRUE(png);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()),
                   static_cast<std::streamsize>(png->size()));
    }
}

// Which sides the box shows whole, from its grids alone.
Marks WholeSides(const BoxShell& shell) {
    Marks whole{};
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        whole[side] = true;
        for (std::size_t cell = 0; cell < grid.cells.size(); ++cell) {
            whole[side] = whole[side] && TileId(grid.cells[cell], side) == grid.homeTiles[cell];
        }
    }
    return whole;
}

// The play screen's very first frame, drawn off screen before it has had a single command, of a
// 3 x 3 x 3 puzzle in the game folder.
class FirstFrameTest : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        width = 400;
        height = 300;
        OffscreenDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        WriteMarkSkin(folder.path());
        ui = Interface::Build(*display, LoadInterfacePictures(folder.path()));
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.display = display.get();
        context.ui = ui.get();
        context.puzzleRenderer = &renderer;
        context.clock.Start(1000, [] { return std::int64_t{0}; });
        // A second whose Easy shuffle of the first load leaves two sides whole.
        context.calendarTime = [] { return std::time_t{1700000011}; };
        std::filesystem::create_directory(folder / puzzleFolderName);
        std::filesystem::create_directory(folder / savesFolderName);
        WritePuzzle();
    }

    void TearDown() override {
        renderer = PuzzleRenderer{};
        ui.reset();
        OffscreenDisplayTest::TearDown();
    }

    void WritePuzzle() {
        std::array<std::vector<std::uint8_t>, SideCount> records = test::PlainSideRecords();
        PuzzleInfo info;
        info.puzzleId = std::string(32, '5');
        const Outcome<> written = WritePuzzleFile(puzzlePath(), info, records);
        ASSERT_TRUE(written) << written.message();
    }

    std::filesystem::path puzzlePath() const { return folder / puzzleFolderName / "cube.kdp"; }

    // The marks the first frame draws on the side map, read from its pixels.
    Marks FirstFrameMarks() {
        EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
        stack.RenderTop();
        const Picture frame = display->device().CaptureBackBuffer();
        Marks whole{};
        for (int side = 0; side < SideCount; ++side) {
            const LayoutRect& cell =
                ui->layout()
                    .rects[static_cast<std::size_t>(static_cast<int>(RectId::SideMapCell) + side)];
            const int x = (cell.left + cell.right) / 2;
            const int y = (cell.top + cell.bottom) / 2;
            const std::uint8_t* p =
                &frame.pixels[static_cast<std::size_t>(y * frame.width + x) * 4];
            const std::uint32_t colour =
                std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            EXPECT_TRUE(colour == wholeColour || colour == notWholeColour)
                << "side " << side << " shows " << std::hex << colour;
            whole[side] = colour == wholeColour;
        }
        return whole;
    }

    PuzzleRenderer renderer;
    std::unique_ptr<Interface> ui;
    GameContext context;
    ScreenStack stack{GameScreens(context)};
};

TEST_F(FirstFrameTest, AContinuedGameShowsItsWholeSidesAtOnce) {
    // Saved one slide from solved: the sides that slide crossed are broken, the others whole.
    const Outcome<> loaded = LoadCataloguePuzzle(context, "cube.kdp");
    ASSERT_TRUE(loaded) << loaded.message();
    BoxShell& shell = context.puzzle.shell;
    const int side = shell.PickSpaceSide(context.random);
    const auto direction =
        shell.FindSpace(side) < 3 ? SlideDirection::SpaceDown : SlideDirection::SpaceUp;
    ASSERT_TRUE(shell.Slide(side, direction));
    const Marks saved = WholeSides(shell);
    ASSERT_GE(std::count(saved.begin(), saved.end(), true), 3);
    ASSERT_TRUE(WriteSavedGame(folder / savesFolderName / "cube.sve", context.puzzle.currentHeader,
                               shell, 1, 12.0f));

    const Outcome<> reloaded = LoadCataloguePuzzle(context, "cube.kdp");
    ASSERT_TRUE(reloaded) << reloaded.message();
    stack.Push(ScreenId::PuzzleSelect);
    stack.Push(ScreenId::ContinuePrompt);
    stack.Dispatch(GameCommand::Confirm); // Yes
    EXPECT_EQ(FirstFrameMarks(), saved);
}

TEST_F(FirstFrameTest, ANewGameAndATestPlayShowTheSidesTheirShuffleLeftWhole) {
    // Declining the saved game starts a new one.
    const Outcome<> loaded = LoadCataloguePuzzle(context, "cube.kdp");
    ASSERT_TRUE(loaded) << loaded.message();
    stack.Push(ScreenId::PuzzleSelect);
    stack.Push(ScreenId::ContinuePrompt);
    stack.Dispatch(GameCommand::MoveDown);
    stack.Dispatch(GameCommand::Confirm); // No
    const Marks shuffled = WholeSides(context.puzzle.shell);
    ASSERT_NE(std::count(shuffled.begin(), shuffled.end(), true), 0)
        << "a shuffle that leaves some side whole shows the fault";
    EXPECT_EQ(FirstFrameMarks(), shuffled);

    // The game started straight in play on a puzzle file, as --play does.
    stack.Pop();
    stack.Pop();
    stack.Push(ScreenId::MainMenu);
    StartStraightInPlay(context, stack,
                        {puzzlePath(), Difficulty::Easy, std::nullopt, std::nullopt});
    EXPECT_EQ(FirstFrameMarks(), WholeSides(context.puzzle.shell));
}

} // namespace
} // namespace kradin
