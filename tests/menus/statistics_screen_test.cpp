/*
 * Checks the way to the statistics list and what the list shows. The key that asks for it is
 * tested on OptionCommandForKey alone; the screen is then driven by ShowStatistics through a
 * screen stack. The fixture puts the puzzle list on top, where that command is heard. Tests change
 * the preference or the records in the context, open the list and read its rows, its selection and
 * the first row in view.
 */
#include "formats/config_file.h"
#include "game/app/game_screens.h"
#include "game/menus/statistics_screen.h"
#include "game/play/game_context.h"
#include "game/shell/command_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kradin {
namespace {

// Three games played, one solved, none without help, 600 seconds in all; best time and fewest
// moves are -1, for none yet. The id is one digit repeated 32 times, so records with the same
// digit belong to the same puzzle.
PuzzleStatistics Record(char digit, Difficulty difficulty, const char* day, const char* name) {
    return {std::string(32, digit), difficulty, 3, 1, 0, -1, -1, 600, day, name};
}

TEST(StatisticsKey, F2GivesTheStatisticsOnlyWhileTheyAreOnAndNoBindingTakesIt) {
    // Each case changes one thing from the first: the preference, a modifier or the key. F1 + 2 is
    // F3, since the function keys have consecutive codes.
    const struct {
        const char* what;
        bool statistics;
        int key;
        KeyModifiers modifiers;
        GameCommand expected;
    } cases[] = {
        {"on", true, vk::F2, {}, GameCommand::ShowStatistics},
        {"off", false, vk::F2, {}, GameCommand::None},
        {"with Ctrl", true, vk::F2, {.control = true}, GameCommand::None},
        {"another key", true, vk::F1 + 2, {}, GameCommand::None},
    };
    for (const auto& c : cases) {
        Preferences preferences;
        preferences.statistics = c.statistics;
        EXPECT_EQ(OptionCommandForKey(preferences, KeyPress{.virtualKey = c.key}, c.modifiers),
                  c.expected)
            << c.what;
    }
}

class StatisticsScreenTest : public ::testing::Test {
protected:
    // The catalogue holds puzzle 1 alone, entered in both of its lists, so records with the digits
    // 2 to 5 are of puzzles it does not have.
    void SetUp() override {
        context.preferences.statistics = true;
        PuzzleInfo info;
        info.puzzleId = std::string(32, '1');
        context.catalogue.catalogueNames.push_back("p.kdp");
        context.catalogue.catalogueHeaders.push_back(BuildPuzzleHeader(info));
        stack.Push(ScreenId::PuzzleSelect);
    }

    StatisticsScreen& screen() {
        return static_cast<StatisticsScreen&>(stack.screen(ScreenId::Statistics));
    }

    GameContext context;
    // Built from context and so declared after it. This happens before SetUp fills the context, so
    // the screens have to see later changes to it; the tests rely on that when they set the
    // preference or the records.
    ScreenStack stack{GameScreens(context)};
};

TEST_F(StatisticsScreenTest, OnlyThePuzzleListOpensItAndOnlyWithStatisticsOn) {
    context.preferences.statistics = false;
    // Dispatch gives true though nothing opens: an ignored command is not a failure.
    EXPECT_TRUE(stack.Dispatch(GameCommand::ShowStatistics));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    context.preferences.statistics = true;
    EXPECT_TRUE(stack.Dispatch(GameCommand::ShowStatistics));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Statistics);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    // Play does not hear it: to any other screen it is no command.
    stack.Push(ScreenId::MainMenu);
    EXPECT_TRUE(stack.Dispatch(GameCommand::ShowStatistics));
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
}

TEST_F(StatisticsScreenTest, EveryPuzzlePlayedIsListedTheLastPlayedFirstAndScrolls) {
    // Puzzle 1 has a record, and so a row, for each difficulty. Both were last played on the same
    // day and are expected Easy before Hard, as they stand here, while Bridge moves up to the
    // first row.
    context.statistics.records = {
        Record('1', Difficulty::Easy, "2026-12-01", "Castle"),
        Record('2', Difficulty::Hard, "2027-01-03", "Bridge"),
        Record('1', Difficulty::Hard, "2026-12-01", "Castle"),
        Record('3', Difficulty::Medium, "2026-11-30", "Gone"),
        Record('4', Difficulty::Easy, "2026-10-01", "Tower"),
        Record('5', Difficulty::Easy, "2026-09-01", "Moon"),
    };
    context.statistics.records[1].unaided = 1;
    // 201 seconds are 3 minutes and 21 seconds, shown as 3:21; the 600 seconds from Record are
    // shown with hours, as 0:10:00.
    context.statistics.records[1].bestSeconds = 201;
    context.statistics.records[1].fewestMoves = 412;
    ASSERT_TRUE(stack.Dispatch(GameCommand::ShowStatistics));
    const std::vector<std::string> firstLines = {"Bridge, Hard", "Castle, Easy", "Castle, Hard",
                                                 "Gone, Medium", "Tower, Easy",  "Moon, Easy"};
    for (int row = 0; row < screen().RowCount(); ++row) {
        const std::string text = screen().RowText(row);
        EXPECT_EQ(text.substr(0, text.find('\n')), firstLines[static_cast<std::size_t>(row)]);
    }
    EXPECT_EQ(screen().RowText(0), "Bridge, Hard\n"
                                   "Played 3, solved 1, 1 without help, best 3:21, fewest moves "
                                   "412\nTime played 0:10:00, last played 2027-01-03");
    // Five rows at a time: the sixth comes into view as the selection reaches it.
    for (int press = 0; press < 5; ++press) {
        EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    }
    EXPECT_EQ(screen().selected(), 5);
    // Rows 1 to 5 are in view: the list has moved just far enough to show the sixth.
    EXPECT_EQ(screen().top(), 1);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_EQ(screen().selected(), 0) << "round to the first";
    EXPECT_EQ(screen().top(), 0);
}

TEST_F(StatisticsScreenTest, WithNothingPlayedTheKeysDoNoHarm) {
    ASSERT_TRUE(stack.Dispatch(GameCommand::ShowStatistics));
    EXPECT_EQ(screen().RowCount(), 0);
    // There is no row 0 here, and asking for it gives an empty text. Moving in a list of no rows
    // must likewise leave the selection at 0, with nothing to wrap round to.
    EXPECT_EQ(screen().RowText(0), "");
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveUp));
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_EQ(screen().selected(), 0);
    // Confirm closes the list, as Cancel does.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
}

} // namespace
} // namespace kradin
