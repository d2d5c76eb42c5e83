/*
 * Plays a small box through the screen stack by commands alone and checks what hints, a played-out
 * solution and help taken do to the game. The fixture slides a solved box a little way off,
 * prepares play and puts the gameplay screen on top. Each test then dispatches commands and
 * compares the serialized position, the move count, the top screen and the help flag. Screens and
 * tests share one GameContext, so a test sets preferences or the box there directly. A solution
 * moves on only when a command is dispatched, with None serving as the bare tick.
 */
#include "game/app/game_screens.h"
#include "game/play/game_context.h"
#include "game/play/play_help.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/puzzle/solver.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kradin {
namespace {

// A 3 x 3 x 3 game a few slides from solved, without a window, with hints on.
class HintScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.preferences.hints = true;
        // The game clock reads ticks, which no test here advances. The solution's pace goes by
        // real time instead, so the tests of it have to sleep.
        context.clock.Start(1000, [this] { return ticks; });
        PuzzleInfo info;
        info.puzzleId = std::string(32, '4');
        puzzle().currentHeader = BuildPuzzleHeader(info);
        puzzle().currentFileName = "cube.kdp";
        ASSERT_TRUE(puzzle().shell.Create(3, 3, 3, 4));
        puzzle().geometry.Build(puzzle().shell);
        int side = 0;
        // FindSpace is negative for a side that does not show the space. The loop has no other
        // end, so the space must lie on some side.
        while (puzzle().shell.FindSpace(side) < 0) {
            ++side;
        }
        for (const SlideDirection direction :
             {SlideDirection::SpaceUp, SlideDirection::SpaceLeft, SlideDirection::SpaceDown,
              SlideDirection::SpaceRight, SlideDirection::SpaceUp}) {
            // A slide against an edge may be refused, so the result is dropped. With room above
            // and to the left, the first four slides take the space round a square of four cells
            // and back, leaving three blocks shifted round, and the fifth moves it off its cell
            // again.
            static_cast<void>(puzzle().shell.Slide(side, direction));
        }
        ASSERT_TRUE(PreparePlay(context, true));
        // Were the box whole by chance, there would be no next slide to hint at and nothing to
        // play out.
        ASSERT_FALSE(puzzle().shell.ExamineAllSides(puzzle().flags));
        stack.Push(ScreenId::PuzzleSelect);
        stack.Push(ScreenId::Gameplay);
    }

    LoadedPuzzle& puzzle() { return context.puzzle; }

    std::vector<std::int32_t> Position() const {
        std::vector<std::int32_t> position;
        context.puzzle.shell.Serialize(position);
        return position;
    }

    // The position after the solver's next slide.
    std::vector<std::int32_t> AfterHint() const {
        // The slide is made on a copy, so the game keeps its position. Comparing with the game
        // later relies on the solver choosing the same slide again for the same position.
        BoxShell shell = context.puzzle.shell;
        const auto hint = SolverHint(shell);
        EXPECT_TRUE(hint);
        EXPECT_TRUE(shell.Slide(hint->side, hint->direction));
        std::vector<std::int32_t> position;
        shell.Serialize(position);
        return position;
    }

    // Ticks until the gameplay screen is no longer on top or the time is up.
    void TickUntilLeft(std::chrono::seconds timeout) {
        // The limit is real time, so a solution that stalls ends the loop, and the caller's check
        // of the top screen then fails instead of the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (stack.TopScreen() == ScreenId::Gameplay &&
               std::chrono::steady_clock::now() < deadline) {
            stack.Dispatch(GameCommand::None);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    test::ScratchFolder folder;
    std::int64_t ticks = 0;
    GameContext context;
    // Declared after context, which has to be constructed before the screens are made from it.
    ScreenStack stack{GameScreens(context)};
};

TEST_F(HintScreensTest, TheHintStandsThroughTurnsAndZoomsAndTheSecondPressMakesIt) {
    const std::vector<std::int32_t> expected = AfterHint();
    const std::vector<std::int32_t> before = Position();
    stack.Dispatch(GameCommand::Hint);
    EXPECT_EQ(Position(), before) << "the first press only shows the slide";
    EXPECT_EQ(puzzle().moveCount, 0);
    EXPECT_TRUE(context.helpUsed) << "a hint seen is help taken";
    // Turned round to see it, whichever side it is on, and zoomed.
    for (const GameCommand command :
         {GameCommand::RotateLeft, GameCommand::RotateUp, GameCommand::ZoomIn, GameCommand::None}) {
        stack.Dispatch(command);
    }
    stack.Dispatch(GameCommand::Hint);
    EXPECT_EQ(Position(), expected);
    EXPECT_EQ(puzzle().moveCount, 1);
    // In the history as any slide: Undo takes it back.
    stack.Dispatch(GameCommand::Undo);
    // The move count is left out here because an undo counts as a move itself: it goes from 1 to
    // 2, not back to 0.
    EXPECT_EQ(Position(), before);
}

TEST_F(HintScreensTest, ACommandOfThePlayersOwnDropsTheHintShown) {
    stack.Dispatch(GameCommand::Hint);
    // A slide of the player's own (or the refusal of one: either is a command of play).
    for (const GameCommand move : {GameCommand::MoveUp, GameCommand::MoveDown}) {
        stack.Dispatch(move);
        // Stop at the first slide made: MoveDown after a successful MoveUp would put the block
        // straight back. With the space in the bottom row MoveUp is refused, and MoveDown is the
        // one that counts.
        if (puzzle().moveCount > 0) {
            break;
        }
    }
    const int moves = puzzle().moveCount;
    const std::vector<std::int32_t> now = Position();
    // Had the old hint survived, this would be its second press and would make the slide, changing
    // both position and count.
    stack.Dispatch(GameCommand::Hint);
    EXPECT_EQ(Position(), now) << "the old hint is not made: a new one is shown";
    EXPECT_EQ(puzzle().moveCount, moves);
}

TEST_F(HintScreensTest, WithHintsOffTheHintDoesNothing) {
    context.preferences.hints = false;
    const std::vector<std::int32_t> before = Position();
    // With hints on, the second press would already make a slide, so three presses cover both
    // showing and making.
    for (int press = 0; press < 3; ++press) {
        stack.Dispatch(GameCommand::Hint);
    }
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(puzzle().moveCount, 0);
    EXPECT_FALSE(context.helpUsed);
    // The pause menu keeps its three items: up from the first is Return.
    stack.Dispatch(GameCommand::PauseMenu);
    stack.Dispatch(GameCommand::MoveUp);
    stack.Dispatch(GameCommand::Confirm);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    // Solve would lead back to the gameplay screen as well; the empty solution is what shows that
    // Return was chosen.
    EXPECT_FALSE(context.solutionToPlay);
}

TEST_F(HintScreensTest, SolvePlaysFromTheTickToTheCompletionAndKeepsNoBestTime) {
    // Taken before play starts, since the playback changes the box. Each slide played counts as
    // one move, so this is also the final count.
    const int solution = static_cast<int>(SolveBox(puzzle().shell)->size());
    stack.Dispatch(GameCommand::PauseMenu);
    stack.Dispatch(GameCommand::MoveUp); // round to the last item, Solve
    stack.Dispatch(GameCommand::Confirm);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    EXPECT_EQ(puzzle().moveCount, 0) << "nothing is made inside the command";
    // A ceiling, not a wait: at a quarter second a slide, a minute has room for some 240 slides.
    TickUntilLeft(std::chrono::seconds(60));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
    EXPECT_EQ(puzzle().moveCount, solution);
    EXPECT_TRUE(context.helpUsed);
    EXPECT_EQ(context.bestTimes.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "scores.kds"));
}

TEST_F(HintScreensTest, AnyKeyStopsTheSolutionAndDoesNothingElse) {
    stack.Dispatch(GameCommand::PauseMenu);
    stack.Dispatch(GameCommand::MoveUp);
    stack.Dispatch(GameCommand::Confirm);
    stack.Dispatch(GameCommand::None);
    ASSERT_EQ(puzzle().moveCount, 1) << "the first slide comes at once";
    const std::vector<std::int32_t> stopped = Position();
    // PauseMenu is used because it would visibly change the top screen if it were acted on as well
    // as stopping the solution.
    stack.Dispatch(GameCommand::PauseMenu);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay) << "the key only stopped the solution";
    // Long enough for another slide to fall due if the solution were still running; without the
    // wait an unchanged position would prove nothing.
    std::this_thread::sleep_for(SolutionPlayback::followablePace * 2);
    stack.Dispatch(GameCommand::None);
    EXPECT_EQ(Position(), stopped);
    EXPECT_EQ(puzzle().moveCount, 1);
}

TEST_F(HintScreensTest, APositionNoSlidesCanMendGetsTheErrorAndSolveStaysPaused) {
    // Two blocks changed over, the space left where it is: the parity no slide can mend.
    std::vector<std::int32_t> position = Position();
    std::vector<std::size_t> blocks;
    for (std::size_t k = 0; k < position.size() && blocks.size() < 2; ++k) {
        // The space is passed over, so the exchange is between two real blocks.
        if (position[k] != puzzle().shell.spaceBlock()) {
            blocks.push_back(k);
        }
    }
    std::swap(position[blocks[0]], position[blocks[1]]);
    ASSERT_TRUE(puzzle().shell.Restore(position, puzzle().shell.spaceBlock()));
    ASSERT_FALSE(SolverHint(puzzle().shell));
    stack.Dispatch(GameCommand::Hint);
    // The second press is the one that would make a hint, so the position is compared only after
    // both.
    stack.Dispatch(GameCommand::Hint);
    EXPECT_EQ(Position(), position);
    stack.Dispatch(GameCommand::PauseMenu);
    stack.Dispatch(GameCommand::MoveUp);
    stack.Dispatch(GameCommand::Confirm);
    EXPECT_EQ(stack.TopScreen(), ScreenId::PauseMenu);
    EXPECT_FALSE(context.solutionToPlay);
}

TEST_F(HintScreensTest, AHelpedGameIsSavedMarkedAndContinuedHelped) {
    // Easy is the difficulty the context starts with, so this names the file that SaveGame writes.
    const std::filesystem::path save = SaveFilePath(folder.path(), "cube.kdp", Difficulty::Easy);
    // Saving does not create this folder and fails without it.
    std::filesystem::create_directory(folder / savesFolderName);
    context.helpUsed = true;
    ASSERT_TRUE(SaveGame(context));
    const std::vector<std::uint8_t> saved = test::ReadBytes(save);
    // Help is kept in a file of its own, so the size follows from the blocks alone: 27 cells less
    // the inner one give 26 blocks, at four bytes each after 49 others, 153 in all.
    EXPECT_EQ(saved.size(), SavedGameSize(26)) << "the saved game keeps its bytes";
    EXPECT_TRUE(std::filesystem::exists(HelpMarkPath(save)));

    // Cleared so that the flag can only come back from the mark on disk.
    context.helpUsed = false;
    ASSERT_TRUE(ContinueSavedGame(context));
    EXPECT_TRUE(context.helpUsed) << "a continued game stays helped";
    RecordBestTime(context);
    EXPECT_EQ(context.bestTimes.count(), 0);

    // A new game is unhelped, and saving it takes the old mark away.
    ASSERT_TRUE(StartNewGame(context));
    EXPECT_FALSE(context.helpUsed);
    ASSERT_TRUE(SaveGame(context));
    EXPECT_FALSE(std::filesystem::exists(HelpMarkPath(save)));
    // Saved once more with no mark left to remove, which must not count as a failure.
    ASSERT_TRUE(SaveGame(context));
    // Helped again so that a mark exists beside the save; otherwise the last check would pass with
    // nothing to delete.
    context.helpUsed = true;
    ASSERT_TRUE(SaveGame(context));
    ForgetSavedGame(context);
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_FALSE(std::filesystem::exists(HelpMarkPath(save)));
}

} // namespace
} // namespace kradin
