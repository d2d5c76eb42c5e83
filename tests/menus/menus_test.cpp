/*
 * Tests the menus at two levels. The first tests call the selection rules and the scrolling list
 * directly, with no screens involved. The later ones build the game's real screens on a
 * ScreenStack, send commands through Dispatch and check which screen is then on top. Dispatch
 * returns true while the game goes on and false once Exit has emptied the stack.
 */
#include "game/app/game_screens.h"
#include "game/menus/main_menu_screen.h"
#include "game/menus/menu_rules.h"
#include "game/menus/options_menu_screen.h"
#include "game/play/game_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace kradin {
namespace {

// The second argument is the last item's index, not the number of items, so 3 means four items. A
// command that does not move leaves the selection alone.
TEST(MenuRules, NavigationWrapsAroundAtBothEnds) {
    EXPECT_EQ(NavigateMenu(0, 3, GameCommand::MoveUp), 3);
    EXPECT_EQ(NavigateMenu(3, 3, GameCommand::MoveDown), 0);
    EXPECT_EQ(NavigateMenu(1, 3, GameCommand::MoveDown), 2);
    EXPECT_EQ(NavigateMenu(2, 3, GameCommand::MoveUp), 1);
    EXPECT_EQ(NavigateMenu(2, 3, GameCommand::Confirm), 2);
}

TEST(MenuRules, ScrollingWindowKeepsTheSelectionAmongFiveRows) {
    // Seven items, 0..6.
    ScrollingList list;
    // Pairs of the selection and the window's first row after each step down. The window shows
    // rows top to top + 4, so it first moves when row 5 is selected (5 - 4 = 1). Stepping down
    // from row 6 wraps and resets both to 0.
    const std::pair<int, int> downs[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {0, 0}};
    for (const auto& [selected, top] : downs) {
        list.MoveDown(6);
        EXPECT_EQ(list.selected, selected);
        EXPECT_EQ(list.top, top);
    }
    // Wrapping upwards puts the last row at the bottom of the window: 6 - 4 = 2.
    list.MoveUp(6);
    EXPECT_EQ(list.selected, 6);
    EXPECT_EQ(list.top, 2);
    // Rows 5, 4, 3 and 2 are all inside the window 2 to 6, so the top stays put. Only the step to
    // row 1, below, pulls it up.
    for (int up = 0; up < 4; ++up) {
        list.MoveUp(6);
    }
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(list.top, 2);
    list.MoveUp(6);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.top, 1);
}

// Unlike MoveDown and MoveUp, Scroll stops at the ends, and it returns whether anything moved.
TEST(ScrollingList, TheWheelScrollsToEitherEndWithoutWrappingRound) {
    // Seven rows; each case scrolls from the top by the steps in turn.
    struct Case {
        std::vector<int> steps;
        int selected, top;
        bool lastMoved;
    };
    // A scroll of 9 stops at row 6 with top 2, so a further 1 reports no movement. From there -3
    // selects row 3, which is still in view, and the top stays at 2.
    const Case cases[] = {
        {{-1}, 0, 0, false},   {{3}, 3, 0, true},     {{5}, 5, 1, true},     {{9}, 6, 2, true},
        {{9, 1}, 6, 2, false}, {{9, -3}, 3, 2, true}, {{9, -9}, 0, 0, true},
    };
    for (const Case& scroll : cases) {
        SCOPED_TRACE(testing::Message() << "scrolled by " << testing::PrintToString(scroll.steps));
        ScrollingList list;
        bool moved = false;
        for (const int steps : scroll.steps) {
            // Overwritten on each pass, so only the last scroll's result is compared.
            moved = list.Scroll(steps, 6);
        }
        EXPECT_EQ(list.selected, scroll.selected);
        EXPECT_EQ(list.top, scroll.top);
        EXPECT_EQ(moved, scroll.lastMoved);
    }
}

TEST(ScrollingList, TheArrowsMoveTheWindowARowAndSelectTheRowThatComesIntoView) {
    // Seven rows; each case starts from a selection and a top and clicks one arrow.
    struct Case {
        int selected, top, direction;
        int expectedSelected, expectedTop;
        bool moved;
    };
    // The selection jumps to the row that enters, wherever it was: from top 0 an arrow down shows
    // rows 1 to 5 and selects 5, whether row 1 or row 4 was selected. At either end, or with
    // direction 0, nothing changes.
    const Case cases[] = {
        {1, 0, 1, 5, 1, true},  {4, 0, 1, 5, 1, true},  {6, 2, 1, 6, 2, false},
        {5, 2, -1, 1, 1, true}, {2, 2, -1, 1, 1, true}, {0, 0, -1, 0, 0, false},
        {3, 1, 0, 3, 1, false},
    };
    for (const Case& click : cases) {
        SCOPED_TRACE(testing::Message() << "row " << click.selected << " of the window from "
                                        << click.top << ", arrow " << click.direction);
        ScrollingList list{click.selected, click.top};
        EXPECT_EQ(list.ScrollWindow(click.direction, 6), click.moved);
        EXPECT_EQ(list.selected, click.expectedSelected);
        EXPECT_EQ(list.top, click.expectedTop);
        EXPECT_EQ(list.MoreAbove(), list.top > 0);
        // With seven rows and five in view the last possible top is 2, so there is more below only
        // before that.
        EXPECT_EQ(list.MoreBelow(6), list.top < 2);
    }
}

TEST(MainMenu, ItemsOpenTheirScreensAndExitEndsTheGame) {
    GameContext context;
    ScreenStack stack(GameScreens(context));
    // The cast is unchecked and relies on this id being registered with this type. The reference
    // is read again after other screens have come and gone, so the stack must keep the same
    // object.
    auto& menu = static_cast<MainMenuScreen&>(stack.screen(ScreenId::MainMenu));

    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::PuzzleSelect);
    stack.Pop();
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::OptionsMenu);
    // The options menu goes back to whichever screen opened it.
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveUp));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::SoundSettings);
    stack.Pop();
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
    // The screen can still be asked for its selection after it has left the stack.
    EXPECT_EQ(static_cast<OptionsMenuScreen&>(stack.screen(ScreenId::OptionsMenu)).selected(), 2);

    // The main menu kept its selection on item 1 while the options were open, so one step reaches
    // the credits at item 2.
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Credits);
    stack.Pop();

    // Cancel, even twice, only moves to Exit; other commands change nothing.
    for (GameCommand command :
         {GameCommand::RotateLeft, GameCommand::ZoomIn, GameCommand::RawKey, GameCommand::None}) {
        EXPECT_TRUE(stack.Dispatch(command));
        EXPECT_EQ(menu.selected(), 2);
    }
    // The first Cancel moves from item 2 to Exit at 3 and the second stays there; leaving takes a
    // Confirm.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(menu.selected(), 3);
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
    EXPECT_FALSE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_TRUE(stack.IsEmpty());
}

// Dispatching None is the exception that leaves the message open. For the other commands tried,
// one Dispatch removes exactly one screen: the command that closes the message is not passed on to
// the credits.
TEST(GameScreens, MessageScreenClosesOnAnyCommandAndTheScreenBelowHearsNothing) {
    GameContext context;
    ScreenStack stack(GameScreens(context));
    stack.Push(ScreenId::Credits);
    stack.Push(ScreenId::Message);
    EXPECT_TRUE(stack.Dispatch(GameCommand::None));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Message);
    // Cancel closes the message; the credits below it must still be there.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Credits);
    stack.Push(ScreenId::Message);
    EXPECT_TRUE(stack.Dispatch(GameCommand::RotateLeft));
    EXPECT_EQ(stack.TopScreen(), ScreenId::Credits);
}

} // namespace
} // namespace kradin
