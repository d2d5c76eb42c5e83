#include "game/shell/command_input.h"

#include "game/shell/frame_clock.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(ShellInput, KeysGiveTheCommandOfTheirFirstBinding) {
    ControlsBlock controls = DefaultConfig().controls;
    struct Case {
        int key;
        GameCommand command;
    };
    const Case defaults[] = {
        {0x26, GameCommand::MoveUp},    {0x28, GameCommand::MoveDown},
        {0x25, GameCommand::MoveLeft},  {0x27, GameCommand::MoveRight},
        {'W', GameCommand::RotateUp},   {'S', GameCommand::RotateDown},
        {'A', GameCommand::RotateLeft}, {'D', GameCommand::RotateRight},
        {0x0D, GameCommand::Confirm},   {0x1B, GameCommand::Cancel},
        {0x09, GameCommand::PauseMenu}, {0xBB, GameCommand::ZoomIn},
        {0xBD, GameCommand::ZoomOut},   {'Q', GameCommand::None},
    };
    for (const Case& c : defaults) {
        EXPECT_EQ(CommandForKey(controls, false, c.key), c.command) << "key " << c.key;
    }

    // The same key on two commands: the lower one wins.
    controls.keys[static_cast<int>(GameCommand::ZoomOut)].keyCode = 0x26;
    EXPECT_EQ(CommandForKey(controls, false, 0x26), GameCommand::MoveUp);
    controls.keys[static_cast<int>(GameCommand::MoveUp)].keyCode = -1;
    EXPECT_EQ(CommandForKey(controls, false, 0x26), GameCommand::ZoomOut);

    // While a key is being captured every key is raw, bound ones included.
    EXPECT_EQ(CommandForKey(controls, true, 0x1B), GameCommand::RawKey);
    EXPECT_EQ(CommandForKey(controls, true, 'Q'), GameCommand::RawKey);
}

TEST(ShellInput, CtrlZAndCtrlYReachTheHistoryUnlessTheirLetterIsBound) {
    constexpr KeyModifiers none{};
    constexpr KeyModifiers ctrl{.control = true};
    constexpr KeyModifiers ctrlShift{.control = true, .shift = true};
    constexpr KeyModifiers ctrlAlt{.control = true, .alt = true};
    struct Case {
        int boundToRotateUp; // the key bound to RotateUp in place of W
        int key;
        KeyModifiers modifiers;
        GameCommand command;
    };
    const Case cases[] = {
        {'W', 'Z', ctrl, GameCommand::Undo},
        {'W', 'Y', ctrl, GameCommand::Redo},
        {'W', 'Z', ctrlShift, GameCommand::Redo},
        {'W', 'Z', none, GameCommand::None},
        {'W', 'Y', ctrlShift, GameCommand::None},
        {'W', 'Z', ctrlAlt, GameCommand::None}, // AltGr+Z on many layouts
        {'W', 'X', ctrl, GameCommand::None},
        // A bound letter keeps its command, Ctrl held or not; the other letter still works.
        {'Z', 'Z', ctrl, GameCommand::RotateUp},
        {'Z', 'Z', ctrlShift, GameCommand::RotateUp},
        {'Z', 'Y', ctrl, GameCommand::Redo},
        {'Y', 'Y', ctrl, GameCommand::RotateUp},
        {'Y', 'Z', ctrl, GameCommand::Undo},
        // Bound keys with Ctrl held give their commands as they always did.
        {'W', 0x26, ctrl, GameCommand::MoveUp},
    };
    for (const Case& c : cases) {
        ControlsBlock controls = DefaultConfig().controls;
        controls.keys[static_cast<int>(GameCommand::RotateUp)].keyCode = c.boundToRotateUp;
        EXPECT_EQ(CommandForKey(controls, false, c.key, c.modifiers), c.command)
            << "key " << c.key << " with RotateUp on " << c.boundToRotateUp;
        // With undo off the keys give what they always gave: a bound letter its command, the
        // other combinations nothing.
        const GameCommand original = IsHistoryCommand(c.command) ? GameCommand::None : c.command;
        EXPECT_EQ(CommandForKey(controls, false, c.key, c.modifiers, false), original)
            << "undo off: key " << c.key << " with RotateUp on " << c.boundToRotateUp;
    }
    EXPECT_EQ(CommandForKey(DefaultConfig().controls, true, 'Z', ctrl), GameCommand::RawKey);
}

TEST(ShellInput, TheHintKeyGivesHintOnlyWhereNoBindingOrHistoryTakesIt) {
    constexpr KeyModifiers ctrl{.control = true};
    const ControlsBlock controls = DefaultConfig().controls;
    EXPECT_EQ(CommandForKey(controls, false, 'H', {}, true, true), GameCommand::Hint);
    EXPECT_EQ(CommandForKey(controls, false, 'H', {}, true, false), GameCommand::None);
    // A bound key, the history's keys and a key being captured keep what they give.
    EXPECT_EQ(CommandForKey(controls, false, 'W', {}, true, true), GameCommand::RotateUp);
    EXPECT_EQ(CommandForKey(controls, false, 'Z', ctrl, true, true), GameCommand::Undo);
    EXPECT_EQ(CommandForKey(controls, true, 'H', {}, true, true), GameCommand::RawKey);

    // The key is told by its name, in any case, as the controls settings name it.
    constexpr std::uint32_t scanCodeH = 0x23;
    const KeyPress h{'H', scanCodeH << 16};
    EXPECT_EQ(KeyNameText(h.keyData), "H");
    EXPECT_TRUE(KeyHasName(h, "H"));
    EXPECT_TRUE(KeyHasName(h, "h"));
    EXPECT_FALSE(KeyHasName(h, "G"));
    EXPECT_FALSE(KeyHasName(h, "HH"));
    EXPECT_FALSE(KeyHasName(KeyPress{}, ""));
}

TEST(ShellClock, PausedTimeNeverReachesThePlayTime) {
    std::int64_t counter = 1000;
    FrameClock clock;
    clock.Start(100, [&counter] { return counter; });
    counter += 250;
    clock.AdvanceClock(false);
    EXPECT_FLOAT_EQ(clock.gameSeconds, 2.5f);
    counter += 1000;
    clock.AdvanceClock(true);
    EXPECT_FLOAT_EQ(clock.gameSeconds, 2.5f);
    counter += 50;
    clock.AdvanceClock(false);
    EXPECT_FLOAT_EQ(clock.gameSeconds, 3.0f);
    counter += 700;
    clock.Reset();
    counter += 10;
    clock.AdvanceClock(false);
    EXPECT_FLOAT_EQ(clock.gameSeconds, 0.1f);
}

} // namespace
} // namespace kradin
