/*
 * Checks how pad buttons and the left stick become game commands. The time is passed into each
 * call as a plain number, so the cases can step to the exact millisecond at which a repeat falls
 * due and need no waiting. One test walks a table of buttons through press, hold and release. The
 * stick tests go through RunStick, which feeds a list of steps to a single PadInput, so each
 * expected command depends on the steps before it.
 */
#include "game/shell/pad_input.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

using Ms = PadInput::Milliseconds;

TEST(PadInput, ButtonsGiveTheKeysCommandsAndMovesAndZoomsRepeatWhileHeld) {
    struct Case {
        PadButton button;
        GameCommand command;
        bool repeats;
    };
    const Case cases[] = {
        {PadButton::Up, GameCommand::MoveUp, true},
        {PadButton::Down, GameCommand::MoveDown, true},
        {PadButton::Left, GameCommand::MoveLeft, true},
        {PadButton::Right, GameCommand::MoveRight, true},
        {PadButton::RightShoulder, GameCommand::ZoomIn, true},
        {PadButton::LeftShoulder, GameCommand::ZoomOut, true},
        {PadButton::A, GameCommand::Confirm, false},
        {PadButton::B, GameCommand::Cancel, false},
        {PadButton::Y, GameCommand::Hint, false},
        {PadButton::Start, GameCommand::PauseMenu, false},
        {PadButton::Other, GameCommand::None, false},
    };
    for (const Case& c : cases) {
        PadInput pad;
        const Ms pressed = 1000;
        // The press itself gives the command at once. PadButton::Other runs through the same
        // checks and must give None throughout.
        EXPECT_EQ(pad.ButtonDown(c.button, pressed), c.command);
        const GameCommand again = c.repeats ? c.command : GameCommand::None;
        EXPECT_EQ(pad.Repeat(pressed + PadInput::repeatDelay - 1), GameCommand::None);
        // At the moment of the press the whole delay is still to run. -1 means that no repeat is
        // coming, which holds for buttons that don't repeat and, further down, after release.
        EXPECT_EQ(pad.MillisecondsToRepeat(pressed), c.repeats ? PadInput::repeatDelay : -1);
        EXPECT_EQ(pad.Repeat(pressed + PadInput::repeatDelay), again);
        // The first repeat waits for repeatDelay and later ones follow at repeatInterval. Each is
        // probed one millisecond early and then on time, so a repeat that drifts either way fails.
        const Ms next = pressed + PadInput::repeatDelay + PadInput::repeatInterval;
        EXPECT_EQ(pad.Repeat(next - 1), GameCommand::None);
        EXPECT_EQ(pad.Repeat(next), again);
        pad.ButtonUp(c.button);
        EXPECT_EQ(pad.Repeat(next + 1000), GameCommand::None);
        EXPECT_EQ(pad.MillisecondsToRepeat(next), -1);
    }

    // Only the button last pressed repeats, and letting go of another one does not stop it.
    PadInput pad;
    pad.ButtonDown(PadButton::Up, 0);
    pad.ButtonDown(PadButton::Left, 100);
    pad.ButtonUp(PadButton::Up);
    // Left went down at 100, so by 600 it has been held for 500 ms. The check therefore relies on
    // repeatDelay being no longer than that.
    EXPECT_EQ(pad.Repeat(600), GameCommand::MoveLeft);
}

struct StickStep {
    PadAxis axis;
    int value;
    Ms now;
    GameCommand command; // from the move, or from Repeat(now) when the axis is Other
};

void RunStick(bool freeRotation, std::initializer_list<StickStep> steps) {
    PadInput pad;
    int index = 0;
    for (const StickStep& step : steps) {
        // An axis of Other marks a step that only lets time pass: the step's value is ignored and
        // Repeat is asked instead of the stick being moved.
        const GameCommand command =
            step.axis == PadAxis::Other
                ? pad.Repeat(step.now)
                : pad.StickMoved(step.axis, step.value, freeRotation, step.now);
        // The steps have no names, so the index, counted from 0, tells which one failed. The run
        // goes on after a failure, and later steps may then fail only as a consequence.
        EXPECT_EQ(command, step.command) << "step " << index;
        ++index;
    }
}

constexpr PadAxis x = PadAxis::LeftX;
constexpr PadAxis y = PadAxis::LeftY;
constexpr PadAxis repeat = PadAxis::Other;

// Moves all come at time 0, so position alone decides here. A push must reach somewhere between
// 12000 and 20000 to turn, and easing back to 12000 does not re-arm the stick while 3000 does.
// Negative values mean left on x and up on y.
TEST(PadInput, InStepRotationTheStickTurnsOnceAPushAndAgainOnlyAfterComingBack) {
    RunStick(false, {
                        {x, 6000, 0, GameCommand::None},  // in the dead zone
                        {x, 12000, 0, GameCommand::None}, // short of a push
                        {x, -20000, 0, GameCommand::RotateLeft},
                        {x, -32768, 0, GameCommand::None}, // the same push
                        {repeat, 0, 5000, GameCommand::None},
                        {x, -12000, 0, GameCommand::None}, // eased, not back in the middle
                        {x, -20000, 0, GameCommand::None},
                        {x, 3000, 0, GameCommand::None}, // back: armed again
                        {y, -20000, 0, GameCommand::RotateUp},
                        {y, 0, 0, GameCommand::None},
                        {y, 30000, 0, GameCommand::RotateDown},
                        {y, 0, 0, GameCommand::None},
                        {x, 32767, 0, GameCommand::RotateRight},
                    });
}

// A change of direction turns at once and restarts the interval: up comes at 1100 and next at 1100
// + tick. When y returns to 0 at 1200, x still stands at 30000 from its last move, so the turn to
// the right resumes without a new x push.
TEST(PadInput, InFreeRotationTheStickTurnsAtTheKeysRateBeyondTheDeadZone) {
    const Ms tick = PadInput::repeatInterval;
    RunStick(true, {
                       {x, PadInput::deadZone, 0, GameCommand::None},
                       {repeat, 0, 1000, GameCommand::None},
                       {x, PadInput::deadZone + 1, 1000, GameCommand::RotateRight},
                       {repeat, 0, 1000 + tick - 1, GameCommand::None},
                       {repeat, 0, 1000 + tick, GameCommand::RotateRight},
                       {x, 30000, 1000 + tick, GameCommand::None}, // further the same way: no extra
                       {repeat, 0, 1000 + 2 * tick, GameCommand::RotateRight},
                       {y, -31000, 1100, GameCommand::RotateUp}, // the larger axis turns
                       {repeat, 0, 1100 + tick, GameCommand::RotateUp},
                       {y, 0, 1200, GameCommand::RotateRight},
                       {x, 100, 1300, GameCommand::None},
                       {repeat, 0, 5000, GameCommand::None}, // at rest: no more turns
                   });
}

} // namespace
} // namespace kradin
