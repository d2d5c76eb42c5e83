/*
 * Tests the H key's hints and the Solve item in the real game, mostly by what they leave in the
 * saved game. A test starts a game and saves it at once, reads the file, continues the game,
 * presses keys, and then either saves again or lets the puzzle finish. The expected slide is
 * worked out beside the game with BoxShell and SolverHint. Tests that need hints write kradin.ini
 * before they start the game.
 */
#include "game/play/completion_screen.h"
#include "game/puzzle/box_shell.h"
#include "game/puzzle/solver.h"
#include "game/render/skin_parameters.h"
#include "platform/font/font.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kradin::e2e {
namespace {

constexpr std::size_t spaceBlockOffset = 37;
constexpr std::size_t moveCountOffset = 41;
// The first of 26 values of 4 bytes each, so the position fills bytes 49 to 152 of the saved game.
constexpr std::size_t positionOffset = 49;
// The cells on the surface of a 3x3x3 box: 27 less the one in the middle.
constexpr std::int32_t sampleBlocks = 26;

class HintsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            // Skipping in SetUp keeps the test body from running, and it returns from here before
            // a game folder is made.
            GTEST_SKIP() << noDisplayMessage;
        }
        MakeGameFolder(folder.path(), {});
    }

    void HintsOn() {
        const std::string text = "hints = on\n";
        test::WriteBytes(folder / "kradin.ini", {text.begin(), text.end()});
    }

    // Starts a new game of the sample puzzle at Easy and saves it, so that a test can set the
    // position it plays from; returns to the puzzle list.
    void StartAndSave(GameProcess& game) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Return Return"); // Select Puzzle, the only puzzle at Easy
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
        SaveAndExit(game);
        ASSERT_TRUE(std::filesystem::exists(save()));
    }

    // The puzzle list's puzzle again, its saved game continued.
    static void Continue(GameProcess& game) {
        game.Key("Return Return Return");
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    }

    // The name follows the puzzle's file, puzzle0.kdp, the one sample that the default options
    // make.
    std::filesystem::path save() const { return folder / "Saves" / "puzzle0.sve"; }

    test::ScratchFolder folder;
};

// The box of a saved game of the sample puzzle.
BoxShell ShellOf(const std::vector<std::uint8_t>& bytes) {
    BoxShell shell;
    const std::int32_t space = test::Int32At(bytes, spaceBlockOffset);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(shell.Create(3, 3, 3, space));
    std::vector<std::int32_t> position;
    for (std::int32_t k = 0; k < sampleBlocks; ++k) {
        position.push_back(test::Int32At(bytes, positionOffset + 4 * static_cast<std::size_t>(k)));
    }
    EXPECT_TRUE(shell.Restore(position, space));
    return shell;
}

std::vector<std::int32_t> PositionOf(const BoxShell& shell) {
    std::vector<std::int32_t> position;
    shell.Serialize(position);
    return position;
}

TEST_F(HintsEndToEnd, HThenHMakesTheShownSlideAndTheSavedGameIsMarkedAsHelped) {
    HintsOn();
    GameProcess game(folder.path());
    StartAndSave(game);
    const std::vector<std::uint8_t> before = test::ReadBytes(save());
    BoxShell expected = ShellOf(before);
    const auto hint = SolverHint(expected);
    ASSERT_TRUE(hint) << "a new game is never solved";
    // The same slide is made on a copy of the saved position, which then serves as the result the
    // game has to reach.
    ASSERT_TRUE(expected.Slide(hint->side, hint->direction));

    Continue(game);
    // The first H only shows the slide and the second makes it, so the two presses together must
    // raise the move count by exactly one.
    game.Key("h");
    game.Key("h");
    SaveAndExitAgain(game);
    const std::vector<std::uint8_t> after = test::ReadBytes(save());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(test::Int32At(after, moveCountOffset), test::Int32At(before, moveCountOffset) + 1);
    EXPECT_EQ(PositionOf(ShellOf(after)), PositionOf(expected))
        << "the second H makes the slide the first showed, on whichever side it is";
    EXPECT_TRUE(std::filesystem::exists(folder / "Saves" / "puzzle0.sve.help"));
    game.Key("Escape Escape Return"); // main menu, Exit
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(HintsEndToEnd, WithHintsOffHDoesNothing) {
    // No kradin.ini is written here, so the game runs with hints at their default.
    GameProcess game(folder.path());
    StartAndSave(game);
    const SavedPosition before = ReadPosition(save());
    ASSERT_EQ(before.moves, 0);
    Continue(game);
    game.Key("h h h");
    SaveAndExitAgain(game);
    EXPECT_EQ(ReadPosition(save()), before) << "no slide, no move";
    EXPECT_FALSE(std::filesystem::exists(folder / "Saves" / "puzzle0.sve.help"));
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(HintsEndToEnd, SolveFinishesThePuzzleSolvedWithHelpAndKeepsNoBestTime) {
    HintsOn();
    GameProcess game(folder.path());
    StartAndSave(game);
    // The saved game three slides from solved, so that the solve is short.
    std::vector<std::uint8_t> bytes = test::ReadBytes(save());
    BoxShell shell;
    const std::int32_t space = test::Int32At(bytes, spaceBlockOffset);
    ASSERT_TRUE(shell.Create(3, 3, 3, space));
    int side = 0;
    while (shell.FindSpace(side) < 0) {
        ++side;
    }
    // These slides start from the box as Create leaves it, not from the saved position. Their
    // results are dropped, so a slide that cannot be made is passed over; the check after the loop
    // makes sure that the box did not end up solved.
    for (const SlideDirection direction :
         {SlideDirection::SpaceUp, SlideDirection::SpaceLeft, SlideDirection::SpaceDown,
          SlideDirection::SpaceRight, SlideDirection::SpaceUp}) {
        static_cast<void>(shell.Slide(side, direction));
    }
    ASSERT_NE(BlocksInPlace(shell), sampleBlocks - 1);
    const std::vector<std::int32_t> position = PositionOf(shell);
    for (std::int32_t k = 0; k < sampleBlocks; ++k) {
        // Only the position is replaced. The space block's number came from this same file and
        // stays as it is.
        test::PutInt32(bytes, positionOffset + 4 * static_cast<std::size_t>(k),
                       position[static_cast<std::size_t>(k)]);
    }
    test::WriteBytes(save(), bytes);

    const Skin skin = LoadSkin(folder.path(), 800, 600);
    FontResult font =
        Font::Load(folder / "k-title.ttf", SubstituteFacePath, skin.parameters.smallFontHeight);
    ASSERT_TRUE(font);
    const LayoutRect caption = RectOf(RectId::Caption);
    const TextRect captionRect = {caption.left, caption.top, caption.right, caption.bottom};
    const int helped = MeasureText(*font, CompletionCaption(true), captionRect,
                                   TextCenter | TextVCenter | TextWordBreak)
                           .width;
    const int unhelped = MeasureText(*font, CompletionCaption(false), captionRect,
                                     TextCenter | TextVCenter | TextWordBreak)
                             .width;
    // Widths are matched to within 3 pixels below. With the captions more than 10 apart, the wrong
    // one, itself up to 3 off, would still miss by more than 7.
    ASSERT_GT(std::abs(helped - unhelped), 10) << "the captions must be told apart by width";

    Continue(game);
    game.Key("Tab");              // pause, Save/Exit still chosen
    game.Key("Down Down Return"); // Solve
    // Drops the top byte, leaving 0xRRGGBB as PixelAt gives it.
    const std::uint32_t text = skin.textColour & 0xFFFFFF;
    const Picture done = game.WaitForScreen(
        [&](const Picture& screen) {
            return std::abs(InkWidth(screen, caption, text) - helped) <= 3;
        },
        20s);
    EXPECT_NEAR(InkWidth(done, caption, text), helped, 3) << "the completion screen says so";
    EXPECT_FALSE(std::filesystem::exists(folder / "scores.kds")) << "no best time is kept";

    // Leaving the completion screen forgets the saved game and its mark.
    game.Key("Return");
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(save()));
    EXPECT_FALSE(std::filesystem::exists(folder / "Saves" / "puzzle0.sve.help"));
    // Asked again after the exit, since a best time could also be written on leaving the
    // completion screen or the game.
    EXPECT_FALSE(std::filesystem::exists(folder / "scores.kds"));
}

} // namespace
} // namespace kradin::e2e
