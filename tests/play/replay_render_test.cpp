#include "formats/replay_file.h"
#include "game/app/game_screens.h"
#include "game/menus/game_code_screen.h"
#include "game/menus/pause_menu_screen.h"
#include "game/play/catalogue.h"
#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/play/replay_screen.h"
#include "game/play/saved_game.h"
#include "game/puzzle/solver.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "platform/image/image.h"
#include "tests/support/bytes.h"
#include "tests/support/message_shown.h"
#include "tests/support/offscreen_display.h"
#include "tests/support/puzzle_fixtures.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kradin {
namespace {

// Games of a 2 x 2 x 2 puzzle in a game folder of their own, played through the real screens on a
// display drawing off screen, with game codes and replays on and the calendar time in the test's
// hands.
class GameCodeAndReplayTest : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        OffscreenDisplayTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ui = Interface::Build(*display, LoadInterfacePictures(folder.path()));
        context.gameFolder = folder.path();
        context.config = DefaultConfig();
        context.preferences.gameCodes = true;
        context.preferences.replays = true;
        context.display = display.get();
        context.ui = ui.get();
        context.puzzleRenderer = &renderer;
        context.clock.Start(1000, [] { return std::int64_t{0}; });
        context.calendarTime = [this] { return now; };
        std::filesystem::create_directory(folder / puzzleFolderName);
        std::filesystem::create_directory(folder / savesFolderName);
        std::array<std::vector<std::uint8_t>, SideCount> records = test::PlainSideRecords();
        PuzzleInfo info;
        info.width = info.height = info.depth = 2;
        info.puzzleId = std::string(32, '6');
        ASSERT_TRUE(WritePuzzleFile(folder / puzzleFolderName / "cube.kdp", info, records));
        CatalogueResult catalogue = BuildCatalogue(folder.path());
        ASSERT_TRUE(catalogue);
        context.catalogue = std::move(*catalogue);
        stack.Push(ScreenId::PuzzleSelect);
    }

    void TearDown() override {
        renderer = PuzzleRenderer{};
        ui.reset();
        OffscreenDisplayTest::TearDown();
    }

    std::filesystem::path SavePath() const { return folder / savesFolderName / "cube.svm"; }

    // The key as the loop hands it to a screen that takes keys as they are.
    void Press(int virtualKey) {
        context.lastKeyMessage = {virtualKey, 0};
        stack.Dispatch(context.keyCaptureActive ? GameCommand::RawKey : GameCommand::None);
    }

    void TypeGameCode(const std::string& code) {
        stack.Dispatch(GameCommand::EnterGameCode);
        ASSERT_EQ(stack.TopScreen(), ScreenId::GameCode);
        for (const char c : code) {
            Press(c == '-' ? vk::OemMinus : c);
        }
        Press(vk::Return);
    }

    // Saves the game in progress and leaves it for the list, through the pause menu.
    std::vector<std::uint8_t> SaveAndLeave() {
        EXPECT_TRUE(SaveGame(context));
        stack.Pop();
        return test::ReadBytes(SavePath());
    }

    // Makes the model's slide with the movement command that makes it, the box turned to face
    // its side, as a player would.
    SlidesMade SlideAsPlayed(const SolverSlide& slide) {
        for (int up = 0; up < SideCount; ++up) {
            for (const GameCommand command : {GameCommand::MoveUp, GameCommand::MoveDown,
                                              GameCommand::MoveLeft, GameCommand::MoveRight}) {
                if (CommandToSlide(command, slide.side, up, false) == slide.direction) {
                    context.view.frontSide = slide.side;
                    context.view.upSide = up;
                    return SlideBlock(context, command);
                }
            }
        }
        ADD_FAILURE() << "no command makes the slide";
        return {};
    }

    // Plays the game in progress to its end by the solver's slides and completes it as the
    // play screen does.
    void FinishGame() {
        const auto solution = SolveBox(context.puzzle.shell);
        ASSERT_TRUE(solution.ok());
        SlidesMade made;
        for (const SolverSlide& slide : *solution) {
            made = SlideAsPlayed(slide);
        }
        ASSERT_EQ(made.outcome, SlideOutcome::Completed);
        ASSERT_TRUE(KeepReplay(context));
    }

    std::time_t now = 1767412345;
    PuzzleRenderer renderer;
    std::unique_ptr<Interface> ui;
    GameContext context;
    ScreenStack stack{GameScreens(context)};
};

TEST_F(GameCodeAndReplayTest, AGameCodeTypedOnSelectPuzzleGivesTheSameGameAsItCameFrom) {
    context.difficulty = Difficulty::Medium;
    stack.Dispatch(GameCommand::Confirm); // the only puzzle
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    const std::optional<std::string> code = CurrentGameCode(context);
    ASSERT_TRUE(code);
    const std::vector<std::uint8_t> first = SaveAndLeave();
    std::filesystem::remove(SavePath());

    // Later, at Easy: the code names its own difficulty, and the load draws another space block.
    now += 3600;
    context.difficulty = Difficulty::Easy;
    static_cast<void>(context.random.Next());
    TypeGameCode(*code);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    EXPECT_FALSE(context.keyCaptureActive) << "keys are commands again";
    EXPECT_EQ(context.difficulty, Difficulty::Medium);
    EXPECT_EQ(CurrentGameCode(context), code);
    EXPECT_EQ(SaveAndLeave(), first) << "the saved games are the same byte for byte";

    // Typed in small letters without its dashes, it is the same code.
    std::string typed;
    for (const char c : *code) {
        if (c != '-') {
            typed += c;
        }
    }
    TypeGameCode(typed);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    EXPECT_EQ(SaveAndLeave(), first);
}

TEST_F(GameCodeAndReplayTest, ACodeOfAPuzzleNotInPuzzlesOrNoCodeAtAllIsToldSo) {
    const struct {
        std::string typed;
        const char* says;
    } cases[] = {
        {GameCodeText({PuzzleTag(std::string(32, '7')), Difficulty::Hard, 12}),
         "is not in Puzzles"},
        {"3KQ0ZB-X-0TNG1P4", "not a game code"},
        {"", "not a game code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeGameCode(c.typed);
        EXPECT_EQ(stack.TopScreen(), ScreenId::Message);
        EXPECT_NE(test::MessageShown(stack).find(c.says), std::string::npos)
            << test::MessageShown(stack);
        EXPECT_FALSE(context.keyCaptureActive);
        stack.Dispatch(GameCommand::Confirm);
        ASSERT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    }
}

TEST_F(GameCodeAndReplayTest, RestartGivesTheSameStartWithTheClockAndMovesAtZero) {
    stack.Dispatch(GameCommand::Confirm);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    std::vector<std::int32_t> start;
    context.puzzle.shell.Serialize(start);
    const std::optional<std::string> code = CurrentGameCode(context);
    for (const GameCommand command : {GameCommand::MoveUp, GameCommand::MoveLeft,
                                      GameCommand::MoveDown, GameCommand::MoveRight}) {
        stack.Dispatch(command);
    }
    ASSERT_GT(context.puzzle.moveCount, 0);
    context.clock.gameSeconds = 42.0f;
    now += 60; // a new game now would be another shuffle

    stack.Dispatch(GameCommand::PauseMenu);
    ASSERT_EQ(stack.TopScreen(), ScreenId::PauseMenu);
    for (int item = 0; item < 3; ++item) {
        stack.Dispatch(GameCommand::MoveDown);
    }
    ASSERT_EQ(static_cast<PauseMenuScreen&>(stack.screen(ScreenId::PauseMenu)).selected(), 3);
    stack.Dispatch(GameCommand::Confirm); // Restart
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    std::vector<std::int32_t> restarted;
    context.puzzle.shell.Serialize(restarted);
    EXPECT_EQ(restarted, start);
    EXPECT_EQ(context.puzzle.moveCount, 0);
    EXPECT_EQ(context.clock.gameSeconds, 0.0f);
    EXPECT_EQ(CurrentGameCode(context), code);
    EXPECT_TRUE(context.puzzle.slides.empty()) << "the replay starts again too";
}

TEST_F(GameCodeAndReplayTest, AFinishedGamesReplayWatchedToTheEndReachesTheSolvedBox) {
    stack.Dispatch(GameCommand::Confirm);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    stack.Dispatch(GameCommand::Undo); // nothing to take back yet
    for (const GameCommand command : {GameCommand::MoveUp, GameCommand::MoveDown}) {
        stack.Dispatch(command); // one of them slides
    }
    ASSERT_GT(context.puzzle.moveCount, 0);
    stack.Dispatch(GameCommand::Undo);
    FinishGame();
    const std::filesystem::path kept =
        folder / replayFolderName / (std::string(32, '6') + "-Easy-1767412345.kdr");
    ASSERT_TRUE(std::filesystem::exists(kept));
    const Result<Replay> replay = ReadReplayFile(kept);
    ASSERT_TRUE(replay) << replay.message();
    EXPECT_FALSE(replay->Unaided()) << "the undo is marked";
    EXPECT_FALSE(
        std::filesystem::exists(BestReplayPath(folder.path(), replay->puzzleId, Difficulty::Easy)))
        << "an aided game is not the best";
    stack.Pop();

    ASSERT_TRUE(WatchReplay(context, stack, kept));
    ASSERT_EQ(stack.TopScreen(), ScreenId::Replay);
    auto& watching = static_cast<ReplayScreen&>(stack.screen(ScreenId::Replay));
    stack.RenderTop();
    EXPECT_FALSE(watching.Finished());
    PlayFlags flags;
    EXPECT_FALSE(context.puzzle.shell.ExamineAllSides(flags)) << "it starts from the shuffle";
    stack.Dispatch(GameCommand::Confirm);
    EXPECT_EQ(watching.speed(), 2);
    watching.Advance(replay->Milliseconds());
    stack.RenderTop();
    EXPECT_TRUE(watching.Finished());
    EXPECT_TRUE(context.puzzle.shell.ExamineAllSides(flags)) << "it ends in the solved box";
    EXPECT_EQ(context.puzzle.moveCount, static_cast<std::int32_t>(replay->slides.size()));
    stack.Dispatch(GameCommand::Cancel);
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
}

TEST_F(GameCodeAndReplayTest, TheBestUnaidedGameIsKeptAndAReplayWithASlideChangedIsRefused) {
    stack.Dispatch(GameCommand::Confirm);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    FinishGame();
    const std::filesystem::path best =
        BestReplayPath(folder.path(), std::string(32, '6'), Difficulty::Easy);
    const Result<Replay> kept = ReadReplayFile(best);
    ASSERT_TRUE(kept) << kept.message();
    EXPECT_TRUE(kept->Unaided());

    // A slower game of the same puzzle leaves the best as it was.
    stack.Pop();
    now += 10;
    stack.Dispatch(GameCommand::Confirm);
    context.clock.gameSeconds = 1000.0f;
    FinishGame();
    EXPECT_EQ(*ReadReplayFile(best), *kept);

    Replay changed = *kept;
    ReplaySlide& last = changed.slides.back();
    last.direction = (last.direction + 2) % 4;
    const std::filesystem::path forged = folder / "forged.kdr";
    ASSERT_TRUE(WriteReplayFile(forged, changed));
    stack.Pop();
    const Outcome<> watched = WatchReplay(context, stack, forged);
    ASSERT_FALSE(watched);
    EXPECT_NE(watched.message().find("Replay refused"), std::string::npos) << watched.message();
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
}

TEST_F(GameCodeAndReplayTest, TheStatisticsScreenWatchesTheBestGameOfTheSelectedPuzzle) {
    context.preferences.statistics = true;
    stack.Dispatch(GameCommand::Confirm);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Gameplay) << test::MessageShown(stack);
    FinishGame();
    CountFinishedGame(context);
    stack.Pop();
    stack.Dispatch(GameCommand::ShowStatistics);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Statistics);
    stack.Dispatch(GameCommand::Confirm);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Replay) << test::MessageShown(stack);

    // Without its best game kept, Confirm goes back to the list as it always did.
    stack.Pop();
    stack.Pop();
    std::filesystem::remove(BestReplayPath(folder.path(), std::string(32, '6'), Difficulty::Easy));
    stack.Dispatch(GameCommand::ShowStatistics);
    ASSERT_EQ(stack.TopScreen(), ScreenId::Statistics);
    stack.Dispatch(GameCommand::Confirm);
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
}

} // namespace
} // namespace kradin
