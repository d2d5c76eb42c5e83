#include "formats/field_text.h"
#include "game/app/game_screens.h"
#include "game/menus/pause_menu_screen.h"
#include "game/menus/puzzle_select_screen.h"
#include "game/play/game_context.h"
#include "game/play/gameplay_screen.h"
#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/play/statistics.h"
#include "tests/support/message_shown.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace kradin {
namespace {

// A 3 x 3 x 3 game in progress without a window: the model and geometry alone.
class PlayScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.clock.Start(1000, [this] { return ticks; });
        PuzzleInfo info;
        info.puzzleId = std::string(32, '4');
        puzzle().currentHeader = BuildPuzzleHeader(info);
        puzzle().currentFileName = "cube.kdp";
        // A solved box: one slide and its undoing complete it.
        const std::int32_t space = 4;
        ASSERT_TRUE(puzzle().shell.Create(3, 3, 3, space));
        puzzle().geometry.Build(puzzle().shell);
        ASSERT_TRUE(PreparePlay(context, true));
        stack.Push(ScreenId::PuzzleSelect);
        stack.Push(ScreenId::Gameplay);
    }

    LoadedPuzzle& puzzle() { return context.puzzle; }

    // The space's row in the grid of the side facing the viewer, and that grid's rows.
    std::pair<int, int> SpaceRow() {
        const SideGrid& grid = puzzle().shell.grid(context.view.frontSide);
        return {puzzle().shell.FindSpace(context.view.frontSide) / grid.columns, grid.rows};
    }

    // A slide that the space's place allows, and the one that undoes it.
    std::pair<GameCommand, GameCommand> LegalSlide() {
        const auto [row, rows] = SpaceRow();
        return row < rows - 1 ? std::pair{GameCommand::MoveUp, GameCommand::MoveDown}
                              : std::pair{GameCommand::MoveDown, GameCommand::MoveUp};
    }

    test::ScratchFolder folder;
    std::int64_t ticks = 0;
    GameContext context;
    ScreenStack stack{GameScreens(context)};
};

TEST_F(PlayScreensTest, MovesSlideBlocksAndRefusedSlidesCostNothing) {
    // With blocks moved (not the space), MoveUp lifts the block below the space into it, so
    // the space goes down until it reaches the bottom row; further MoveUps are refused.
    const auto [row, rows] = SpaceRow();
    for (int press = 0; press < rows; ++press) {
        EXPECT_TRUE(stack.Dispatch(GameCommand::MoveUp));
    }
    EXPECT_EQ(puzzle().moveCount, rows - 1 - row);
    EXPECT_EQ(SpaceRow().first, rows - 1);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    // Confirm and Cancel do nothing during play; only the pause key leads out.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PauseMenu);
}

TEST_F(PlayScreensTest, AStepTurnSwallowsTheCommandsOfItsFrames) {
    context.config.options.freeRotation = 0;
    EXPECT_TRUE(stack.Dispatch(GameCommand::RotateLeft));
    // The next four calls repeat the turn, whatever they carry.
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveUp));
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_TRUE(stack.Dispatch(GameCommand::None));
    EXPECT_TRUE(stack.Dispatch(GameCommand::None));
    EXPECT_EQ(puzzle().moveCount, 0);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PauseMenu);
}

TEST_F(PlayScreensTest, TurnsAndZoomsChangeThePlayStatesViewEachShownAtOnce) {
    // No display at all: the view is the play state's, and the commands change it alone.
    context.config.options.freeRotation = 0;
    const BoxView start = context.view;
    Screen& gameplay = stack.screen(ScreenId::Gameplay);
    Matrix turned = start.world;
    for (const GameCommand command : {GameCommand::RotateLeft, GameCommand::None,
                                      GameCommand::MoveUp, GameCommand::None, GameCommand::None}) {
        EXPECT_TRUE(stack.Dispatch(command));
        turned = MatrixMultiply(turned, RotationForCommand(GameCommand::RotateLeft));
        EXPECT_TRUE(gameplay.TakeFrameOwed()) << "each step of the turn is drawn before the next";
        EXPECT_FALSE(gameplay.TakeFrameOwed());
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(context.view.world.m[row][column], turned.m[row][column]);
        }
    }
    // A quarter turn about the vertical: another side faces the viewer, the one at the top stays.
    EXPECT_NE(context.view.frontSide, start.frontSide);
    EXPECT_EQ(context.view.upSide, start.upSide);
    EXPECT_EQ(puzzle().moveCount, 0);

    EXPECT_TRUE(stack.Dispatch(GameCommand::ZoomIn));
    EXPECT_FALSE(gameplay.TakeFrameOwed()) << "a zoom waits for the next frame";
    EXPECT_EQ(context.view.cameraEye.z, start.cameraEye.z + 1.0f);
    EXPECT_EQ(context.view.cameraTarget.z, start.cameraTarget.z + 1.0f);
}

TEST_F(PlayScreensTest, TheLastSlideRecordsTheTimeAndShowsTheCompletion) {
    const auto [slide, undo] = LegalSlide();
    EXPECT_TRUE(stack.Dispatch(slide));
    ticks += 61500;
    EXPECT_TRUE(stack.Dispatch(undo));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
    EXPECT_EQ(puzzle().moveCount, 2);
    const std::string_view id = PuzzleIdText(puzzle().currentHeader);
    EXPECT_EQ(BestSeconds(context.bestTimes, id, Difficulty::Easy), 0)
        << "the clock only runs while frames are drawn";
    EXPECT_EQ(LoadBestTimes(folder.path()).count(), 1) << "written to scores.kds";
    // Leaving the completion screen goes back to the list, past the finished game.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
}

TEST_F(PlayScreensTest, SaveAndExitWritesTheGameAndLeavesForTheList) {
    std::filesystem::create_directory(folder / "Saves");
    EXPECT_TRUE(stack.Dispatch(LegalSlide().first));
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown)); // Save/Exit
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::SaveExitPrompt);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm)); // Save and Exit
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    EXPECT_EQ(std::filesystem::file_size(folder / "Saves" / "cube.sve"), 49u + 4u * 26u);
}

TEST_F(PlayScreensTest, AContinuedGameKeepsTheIdentityItWasSavedUnder) {
    // The game was saved before the editor gave the puzzle a new puzzleId.
    const std::string savedId(32, '9');
    std::filesystem::create_directory(folder / "Saves");
    PuzzleHeader savedHeader = puzzle().currentHeader;
    std::memcpy(savedHeader.puzzleId, savedId.data(), savedId.size());
    ASSERT_TRUE(
        WriteSavedGame(folder / "Saves" / "cube.sve", savedHeader, puzzle().shell, 5, 30.0f));
    stack.Pop(); // back on the list, where choosing the puzzle offers the saved game
    const auto continueSavedGame = [this] {
        stack.Push(ScreenId::ContinuePrompt);
        EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm)); // Yes
        EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    };

    continueSavedGame();
    EXPECT_EQ(PuzzleIdText(puzzle().currentHeader), savedId);
    EXPECT_EQ(puzzle().moveCount, 5);
    // Saved again, it stays the same game.
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown)); // Save/Exit
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm)); // Save and Exit
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    const std::vector<std::uint8_t> saved = test::ReadBytes(folder / "Saves" / "cube.sve");
    ASSERT_EQ(saved.size(), 49u + 4u * 26u);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 32), savedId);

    // Finished, its time goes under that identity.
    continueSavedGame();
    const auto [slide, undo] = LegalSlide();
    EXPECT_TRUE(stack.Dispatch(slide));
    EXPECT_TRUE(stack.Dispatch(undo));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
    EXPECT_EQ(BestSeconds(context.bestTimes, savedId, Difficulty::Easy), 30);
    EXPECT_EQ(BestSeconds(context.bestTimes, std::string(32, '4'), Difficulty::Easy), -1);
}

TEST_F(PlayScreensTest, ASaveThatCannotBeWrittenKeepsThePlayerInTheGame) {
    // No Saves folder: the game does not make one.
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Message);
    EXPECT_EQ(test::MessageShown(stack), "Error: Cannot create save file!");
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::SaveExitPrompt);
}

// Play one slide away from the solved box, begun as a new game is, with its own history.
class HistoryTest : public PlayScreensTest {
protected:
    void SetUp() override {
        PlayScreensTest::SetUp();
        const auto [row, rows] = SpaceRow();
        ASSERT_EQ(row, 1) << "the space starts in the middle row of a side";
        ASSERT_TRUE(stack.Dispatch(GameCommand::MoveUp));
        ASSERT_TRUE(PreparePlay(context, true));
        puzzle().moveCount = 0;
    }

    std::vector<std::int32_t> Position() {
        std::vector<std::int32_t> position;
        puzzle().shell.Serialize(position);
        return position;
    }

    // A click of the pointer that slides two blocks at once.
    void TwoSlideClick() {
        puzzle().history.BeginAction();
        stack.Dispatch(GameCommand::MoveLeft);
        stack.Dispatch(GameCommand::MoveDown);
        puzzle().history.EndAction();
    }
};

TEST_F(HistoryTest, UndoAndRedoRetraceWholeActionsAndCountTheirSlides) {
    // Click stands for TwoSlideClick; the other steps are commands. The space starts below its
    // solved cell: MoveDown alone would finish the game, which none of these steps do.
    constexpr GameCommand click = GameCommand::RawKey;
    constexpr GameCommand left = GameCommand::MoveLeft;
    constexpr GameCommand down = GameCommand::MoveDown;
    constexpr GameCommand right = GameCommand::MoveRight;
    constexpr GameCommand undo = GameCommand::Undo;
    constexpr GameCommand redo = GameCommand::Redo;
    struct Case {
        const char* what;
        std::vector<GameCommand> steps;
        int moves;
        std::size_t positionAfterStep; // the position the game ends in: the one after that step
    };
    const Case cases[] = {
        {"nothing to take back or make again", {undo, redo}, 0, 0},
        {"undo takes a slide back and counts a move", {left, undo}, 2, 0},
        {"undo goes back through every action", {left, down, undo, undo, undo}, 4, 0},
        {"redo makes it again", {left, down, undo, undo, redo}, 5, 1},
        {"redo stops at the newest action", {left, undo, redo, redo}, 3, 1},
        {"a new slide forgets what was taken back", {left, undo, right, redo}, 3, 3},
        {"a click's slides are one action", {click, undo}, 4, 0},
        {"and are made again whole", {click, undo, redo}, 6, 1},
    };
    const std::vector<std::int32_t> start = Position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PreparePlay(context, true)) << "a new game's history is empty";
        puzzle().moveCount = 0;
        ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay);
        std::vector<std::vector<std::int32_t>> positions = {start};
        for (const GameCommand step : c.steps) {
            if (step == click) {
                TwoSlideClick();
            } else {
                stack.Dispatch(step);
            }
            positions.push_back(Position());
        }
        EXPECT_EQ(puzzle().moveCount, c.moves);
        EXPECT_EQ(Position(), positions[c.positionAfterStep]);
        EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
        EXPECT_TRUE(puzzle().shell.Restore(start, puzzle().spaceBlock()));
    }
}

TEST_F(HistoryTest, AnUndoThatMakesThePictureWholeCompletesTheGame) {
    // The slide that began the game came from the solved box, but it is not the player's: only
    // the slide back, and its undoing and redoing, are.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Undo));
    EXPECT_EQ(puzzle().moveCount, 0);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
    stack.Pop();
    EXPECT_TRUE(stack.Dispatch(GameCommand::Undo));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Gameplay);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Redo));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Completion);
    EXPECT_EQ(puzzle().moveCount, 3);
}

TEST_F(HistoryTest, OnlyPlayHearsUndo) {
    const std::vector<std::int32_t> start = Position();
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveLeft));
    EXPECT_TRUE(stack.Dispatch(GameCommand::PauseMenu));
    // To the pause menu (and any other screen) Undo is no command at all.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Undo));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PauseMenu);
    EXPECT_EQ(puzzle().moveCount, 1);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel)); // back to play
    EXPECT_TRUE(stack.Dispatch(GameCommand::Undo));
    EXPECT_EQ(Position(), start);
}

// With statistics on, the games of the fixture's puzzle as a player plays them, each from a new
// game: the shuffle is put back to the solved box so that two slides finish it.
class StatisticsTest : public PlayScreensTest {
protected:
    void SetUp() override {
        PlayScreensTest::SetUp();
        context.preferences.statistics = true;
        context.calendarTime = [] { return std::time_t{1767225600}; }; // 2026-01-01 at noon UTC
        context.catalogue.catalogueNames.push_back(puzzle().currentFileName);
        context.catalogue.catalogueHeaders.push_back(puzzle().currentHeader);
        stack.Pop(); // the fixture's game
    }

    // A new game, begun as the puzzle list begins one, from the solved box.
    void NewGame() {
        ASSERT_TRUE(StartNewGame(context));
        ASSERT_TRUE(puzzle().shell.Create(3, 3, 3, 4));
        ASSERT_TRUE(PreparePlay(context, true));
        stack.Push(ScreenId::Gameplay);
    }

    // The pause menu's Save/Exit, then the prompt's Exit Without Saving.
    void GiveUp() {
        for (const GameCommand command :
             {GameCommand::PauseMenu, GameCommand::MoveDown, GameCommand::Confirm,
              GameCommand::MoveDown, GameCommand::Confirm}) {
            ASSERT_TRUE(stack.Dispatch(command));
        }
        ASSERT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    }

    void Finish(GameCommand second) {
        ASSERT_TRUE(stack.Dispatch(LegalSlide().first));
        ASSERT_TRUE(stack.Dispatch(second));
        ASSERT_EQ(stack.TopScreen(), ScreenId::Completion);
        ASSERT_TRUE(stack.Dispatch(GameCommand::Confirm));
        ASSERT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    }

    std::string Shown() {
        return static_cast<PuzzleSelectScreen&>(stack.screen(ScreenId::PuzzleSelect))
            .StatisticsText();
    }
};

TEST_F(StatisticsTest, TwoGamesOneFinishedGiveTheirFiguresOnTheListAndInTheFile) {
    NewGame();
    ASSERT_TRUE(stack.Dispatch(LegalSlide().first));
    context.clock.gameSeconds = 30.5f;
    GiveUp();
    EXPECT_EQ(Shown(), "Played 1, solved 0");

    NewGame();
    const GameCommand back = LegalSlide().second;
    context.clock.gameSeconds = 201.9f;
    Finish(back);
    EXPECT_EQ(context.lastFinish, (FinishRecorded{false, false, 1}));
    EXPECT_EQ(Shown(), "Played 2, solved 1, best 3:21, fewest moves 2");
    const Statistics read = LoadStatistics(folder.path());
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0],
              (PuzzleStatistics{std::string(32, '4'), Difficulty::Easy, 2, 1, 1, 201, 2, 30 + 201,
                                DayText(context.calendarTime()),
                                std::string(FieldText(puzzle().currentHeader.name))}));

    // Another difficulty is another record.
    context.difficulty = Difficulty::Hard;
    EXPECT_EQ(Shown(), "Played 0, solved 0");
}

TEST_F(StatisticsTest, AGameFinishedWithAnUndoIsASolveWithoutABest) {
    NewGame();
    const GameCommand back = LegalSlide().second;
    Finish(back);
    NewGame();
    context.clock.gameSeconds = 5.0f;
    Finish(GameCommand::Undo);
    EXPECT_EQ(context.lastFinish, (FinishRecorded{false, false, 2}));
    const Statistics kept = LoadStatistics(folder.path());
    const PuzzleStatistics* record = FindStatistics(kept, std::string(32, '4'), Difficulty::Easy);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->finished, 2);
    EXPECT_EQ(record->unaided, 1);
    EXPECT_EQ(record->bestSeconds, 0) << "the helped game's 5 seconds are no best";
    // The next unaided game is unaided again.
    NewGame();
    context.clock.gameSeconds = 4.0f;
    Finish(back);
    EXPECT_EQ(context.lastFinish, (FinishRecorded{false, false, 3}));
}

TEST_F(StatisticsTest, WithStatisticsOffNoGameWritesTheFile) {
    context.preferences.statistics = false;
    NewGame();
    GiveUp();
    NewGame();
    Finish(LegalSlide().second);
    EXPECT_FALSE(std::filesystem::exists(folder / statisticsFileName));
    EXPECT_TRUE(context.statistics.records.empty());
}

TEST(PuzzleSelect, ListDifficultyAndBestTime) {
    GameContext context;
    for (int i = 0; i < 7; ++i) {
        PuzzleInfo info;
        info.puzzleId = std::string(32, static_cast<char>('0' + i));
        context.catalogue.catalogueNames.push_back("p" + std::to_string(i) + ".kdp");
        context.catalogue.catalogueHeaders.push_back(BuildPuzzleHeader(info));
    }
    UpdateBestTimes(context.bestTimes, std::string(32, '6'), Difficulty::Impossible, 10, 3725.0f);
    ScreenStack stack(GameScreens(context));
    stack.Push(ScreenId::PuzzleSelect);
    auto& select = static_cast<PuzzleSelectScreen&>(stack.screen(ScreenId::PuzzleSelect));
    EXPECT_TRUE(stack.Dispatch(GameCommand::None));
    EXPECT_EQ(select.bestTimeText(), "Best Time\nNot Finished");
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveUp));
    EXPECT_EQ(select.selected(), 6);
    EXPECT_EQ(select.top(), 2);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveLeft));
    EXPECT_EQ(context.difficulty, Difficulty::Impossible);
    EXPECT_EQ(select.bestTimeText(), "Best Time\n1:02:05");
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveRight));
    EXPECT_EQ(context.difficulty, Difficulty::Easy);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_EQ(select.selected(), 0);
    EXPECT_EQ(select.top(), 0);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
}

TEST(PlaySession, ABoxThatCannotBeShuffledStartsNoGameAndSaysSo) {
    // A box never made from a puzzle file has no space for the shuffle to walk.
    GameContext context;
    context.config = DefaultConfig();
    context.puzzle.moveCount = 7;
    ScreenStack stack(GameScreens(context));
    stack.Push(ScreenId::PuzzleSelect);
    stack.Push(ScreenId::ContinuePrompt);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm)); // No: a new game
    EXPECT_EQ(stack.TopScreen(), ScreenId::Message);
    EXPECT_EQ(test::MessageShown(stack), "Error: Puzzle file is damaged!");
    EXPECT_EQ(context.puzzle.moveCount, 7) << "the game in memory is left as it was";
}

TEST(PlaySession, ClockText) {
    EXPECT_EQ(ClockText(0.0f), "0:00:00");
    EXPECT_EQ(ClockText(3725.9f), "1:02:05");
    EXPECT_EQ(ClockText(59.99f), "0:00:59");
}

} // namespace
} // namespace kradin
