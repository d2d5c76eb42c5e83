/*
 * Drives a ScreenStack whose factory makes recording screens in place of real ones. Commands sent
 * through Dispatch and texts sent through PushMessage end up in logs owned by the fixture, tagged
 * with the id of the screen that got them. The tests compare those logs and the values the stack
 * returns. Cancel makes a recording screen pop the stack, so closing a screen is tested from
 * inside a running command.
 */
#include "game/shell/screen_stack.h"

#include "game/shell/shell_context.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kradin {
namespace {

using ShownLog = std::vector<std::pair<ScreenId, std::string>>;

// A screen that writes down every command and every message it is given.
class RecordingScreen final : public Screen {
public:
    RecordingScreen(ScreenStack& stack, ShellContext& shellContext, ScreenId id,
                    std::vector<std::pair<ScreenId, GameCommand>>& log, ShownLog& shown)
        : Screen(stack, shellContext), id_(id), log_(log), shown_(shown) {}
    void HandleCommand(GameCommand command) override {
        // Logged before the pop, so the Cancel that closes a screen is on record too.
        log_.emplace_back(id_, command);
        if (command == GameCommand::Cancel) {
            owner.Pop();
        }
    }
    void Draw() override {}
    void ShowMessage(std::string message) override { shown_.emplace_back(id_, std::move(message)); }

private:
    ScreenId id_;
    std::vector<std::pair<ScreenId, GameCommand>>& log_;
    ShownLog& shown_;
};

class ScreenStackTest : public ::testing::Test {
protected:
    ShellContext context;
    std::vector<std::pair<ScreenId, GameCommand>> log;
    ShownLog shown;
    std::vector<ScreenId> made;
    // Must stay the last member. The factory already runs while the stack is being constructed and
    // uses context, log, shown and made, which have to exist by then.
    ScreenStack stack{[this](ScreenId id, ScreenStack& owner) {
        made.push_back(id);
        return std::make_unique<RecordingScreen>(owner, context, id, log, shown);
    }};
};

// Whoever failed hands its message over as it pushes the message screen: that screen alone is
// given it, each time anew, and comes on top.
TEST_F(ScreenStackTest, APushedMessageGoesToTheMessageScreenAloneWhichComesOnTop) {
    stack.Push(ScreenId::PuzzleSelect);
    // Push results are positions counted from 0: the main menu is 0, puzzle select 1 and the
    // message screen 2. Cancel takes the message screen off again, so the second message lands on
    // 2 as well.
    EXPECT_EQ(stack.PushMessage("Error: Cannot open puzzle file!"), 2);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Message);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.PushMessage("Error: Puzzle file is damaged!"), 2);
    EXPECT_EQ(shown, (ShownLog{{ScreenId::Message, "Error: Cannot open puzzle file!"},
                               {ScreenId::Message, "Error: Puzzle file is damaged!"}}));
}

TEST_F(ScreenStackTest, StartsOnTheMainMenuWithEveryScreenMadeInOrder) {
    // Stops the test on a wrong count, since the loop below indexes made up to screenCount.
    ASSERT_EQ(made.size(), static_cast<std::size_t>(screenCount));
    for (int id = 0; id < screenCount; ++id) {
        EXPECT_EQ(made[id], static_cast<ScreenId>(id));
    }
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
    EXPECT_FALSE(stack.IsEmpty());
}

TEST_F(ScreenStackTest, HoldsEightScreensAndIgnoresANinth) {
    // The main menu already fills position 0, so seven pushes make eight screens.
    for (int push = 1; push < 8; ++push) {
        EXPECT_EQ(stack.Push(ScreenId::Credits), push);
    }
    // A refused push returns the unchanged top position, 7, and Credits stays on top.
    EXPECT_EQ(stack.Push(ScreenId::Message), 7);
    EXPECT_EQ(stack.TopScreen(), ScreenId::Credits);
    for (int pop = 0; pop < 8; ++pop) {
        stack.Pop();
    }
    EXPECT_TRUE(stack.IsEmpty());
    // On an empty stack each call must return harmlessly: None for the ids and the mouse, false
    // for Dispatch, and no drawing.
    EXPECT_EQ(stack.Pop(), ScreenId::None);
    EXPECT_EQ(stack.TopScreen(), ScreenId::None);
    EXPECT_FALSE(stack.Dispatch(GameCommand::Confirm));
    EXPECT_EQ(stack.MouseMovedTop(400, 300, 0, 0), GameCommand::None);
    stack.RenderTop();
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenStackTest, OnlyTheTopScreenHearsAndTheSameScreenMayBeStackedTwice) {
    stack.Push(ScreenId::OptionsMenu);
    stack.Push(ScreenId::OptionsMenu);
    EXPECT_TRUE(stack.Dispatch(GameCommand::MoveDown));
    // One Cancel removes one of the two entries, so a second is needed to uncover the main menu.
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::OptionsMenu);
    EXPECT_TRUE(stack.Dispatch(GameCommand::Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
    // Popping the last screen ends the game right after that command.
    EXPECT_FALSE(stack.Dispatch(GameCommand::Cancel));
    // The closing Cancel is listed for the main menu although Dispatch returned false: the screen
    // handled the command first, and the result only tells that the stack is now empty.
    const std::vector<std::pair<ScreenId, GameCommand>> expected = {
        {ScreenId::OptionsMenu, GameCommand::MoveDown},
        {ScreenId::OptionsMenu, GameCommand::Cancel},
        {ScreenId::OptionsMenu, GameCommand::Cancel},
        {ScreenId::MainMenu, GameCommand::Cancel}};
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace kradin
