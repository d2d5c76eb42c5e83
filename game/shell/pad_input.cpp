/*
 * Turns controller button and left stick events into game commands, and keeps one held control
 * whose command is given again on a timer. ButtonDown and StickMoved answer with the event's own
 * command and may record the control through Hold; Repeat then gives the recorded command once its
 * due time has come. Buttons and stick share that single record, so a new Hold replaces whatever
 * was held before. The times passed in must come from one clock, since due times are compared with
 * them.
 */
#include "game/shell/pad_input.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <cstdlib>

namespace kradin {

namespace {

struct ButtonCommand {
    PadButton button;
    GameCommand command;
    // Only a button with this set is recorded as held; pressing another leaves the current hold
    // running.
    bool repeats;
    const char* name; // as the player finds it on the controller
};

constexpr ButtonCommand buttonCommands[] = {
    {PadButton::Up, GameCommand::MoveUp, true, N_("D-pad Up")},
    {PadButton::Down, GameCommand::MoveDown, true, N_("D-pad Down")},
    {PadButton::Left, GameCommand::MoveLeft, true, N_("D-pad Left")},
    {PadButton::Right, GameCommand::MoveRight, true, N_("D-pad Right")},
    {PadButton::RightShoulder, GameCommand::ZoomIn, true, N_("Right shoulder")},
    {PadButton::LeftShoulder, GameCommand::ZoomOut, true, N_("Left shoulder")},
    {PadButton::A, GameCommand::Confirm, false, "A"},
    {PadButton::B, GameCommand::Cancel, false, "B"},
    {PadButton::Y, GameCommand::Hint, false, "Y"},
    {PadButton::Start, GameCommand::PauseMenu, false, N_("Start")},
};

// The stick's turns, named by the way it is pushed.
struct StickCommand {
    GameCommand command;
    const char* name;
};

constexpr StickCommand stickCommands[] = {
    {GameCommand::RotateUp, N_("Left stick up")},
    {GameCommand::RotateDown, N_("Left stick down")},
    {GameCommand::RotateLeft, N_("Left stick left")},
    {GameCommand::RotateRight, N_("Left stick right")},
};

} // namespace

std::string_view PadControlName(GameCommand command) {
    for (const ButtonCommand& entry : buttonCommands) {
        if (entry.command == command) {
            return entry.name;
        }
    }
    for (const StickCommand& entry : stickCommands) {
        if (entry.command == command) {
            return entry.name;
        }
    }
    return {};
}

GameCommand PadInput::ButtonDown(PadButton button, Milliseconds now) {
    for (const ButtonCommand& entry : buttonCommands) {
        if (entry.button == button) {
            if (entry.repeats) {
                // The press itself gives the command at once, so the first repeat waits longer:
                // pressed at 1000, it is due at 1500.
                Hold(Source::Button, button, entry.command, now + repeatDelay);
            }
            return entry.command;
        }
    }
    return GameCommand::None;
}

void PadInput::ButtonUp(PadButton button) {
    // Letting go of a button that a later hold replaced must not stop the newer one: with Up and
    // then Right pressed, releasing Up leaves Right repeating.
    if (heldSource_ == Source::Button && heldButton_ == button) {
        Release();
    }
}

GameCommand PadInput::StickTurn(int reach) const {
    // The larger axis is measured, not the diagonal: 7000 on both axes is still within 8000.
    if (std::max(std::abs(stickX_), std::abs(stickY_)) <= reach) {
        return GameCommand::None;
    }
    if (std::abs(stickY_) >= std::abs(stickX_)) {
        return stickY_ < 0 ? GameCommand::RotateUp : GameCommand::RotateDown;
    }
    return stickX_ < 0 ? GameCommand::RotateLeft : GameCommand::RotateRight;
}

GameCommand PadInput::StickMoved(PadAxis axis, int value, bool freeRotation, Milliseconds now) {
    if (axis == PadAxis::Other) {
        return GameCommand::None;
    }
    (axis == PadAxis::LeftX ? stickX_ : stickY_) = value;
    if (!freeRotation) {
        // Arming needs the dead zone and firing needs stepPush, so wavering around one threshold
        // gives no extra steps: after a turn at 17000, going to 12000 and back gives nothing, but
        // going to 5000 and back turns again.
        if (StickTurn(deadZone) == GameCommand::None) {
            stepArmed_ = true;
        }
        const GameCommand turn = StickTurn(stepPush);
        if (!stepArmed_ || turn == GameCommand::None) {
            return GameCommand::None;
        }
        stepArmed_ = false;
        return turn;
    }
    const GameCommand turn = StickTurn(deadZone);
    if (turn == GameCommand::None) {
        // A stick at rest ends only its own hold, not a button's.
        if (heldSource_ == Source::Stick) {
            Release();
        }
        return GameCommand::None;
    }
    if (heldSource_ == Source::Stick && heldCommand_ == turn) {
        return GameCommand::None; // already turning that way
    }
    Hold(Source::Stick, PadButton::Other, turn, now + repeatInterval);
    return turn;
}

GameCommand PadInput::Repeat(Milliseconds now) {
    if (heldSource_ == Source::Nothing || now < due_) {
        return GameCommand::None;
    }
    // Counted from now, not from the old due time, so a late call gives one repeat and missed ones
    // are not made up.
    due_ = now + repeatInterval;
    return heldCommand_;
}

int PadInput::MillisecondsToRepeat(Milliseconds now) const {
    if (heldSource_ == Source::Nothing) {
        return -1;
    }
    // A due time already past becomes 0, because -1 means nothing is held.
    return static_cast<int>(std::max<Milliseconds>(due_ - now, 0));
}

void PadInput::Release() {
    heldSource_ = Source::Nothing;
    heldButton_ = PadButton::Other;
    heldCommand_ = GameCommand::None;
}

void PadInput::Hold(Source source, PadButton button, GameCommand command, Milliseconds due) {
    heldSource_ = source;
    heldButton_ = button;
    heldCommand_ = command;
    due_ = due;
}

} // namespace kradin
