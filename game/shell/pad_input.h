#pragma once

#include "game/puzzle/commands.h"
#include "platform/window/events.h"

#include <cstdint>
#include <string_view>

namespace kradin {

// The controller's button or stick push that gives a command ("A", "D-pad Up", "Left stick
// left"); empty for a command no control gives.
std::string_view PadControlName(GameCommand command);

// How a game controller gives the keyboard's commands, so that every screen takes it as it
// takes the keys: the D-pad moves (slides, or the selection in menus), the left stick turns the
// box, the shoulder buttons zoom (right in, left out), A confirms, B cancels and Start pauses. A
// D-pad or shoulder button held down repeats as a held key does. The stick turns the box while
// it is pushed beyond its dead zone: in free rotation a turn at the rate of a held rotate key,
// in step rotation one step per push, the next push counting only once the stick has come back
// to the middle.
class PadInput {
public:
    using Milliseconds = std::int64_t;

    // Of the stick's reach of 32767: within deadZone it is at rest; a step turn needs it pushed
    // beyond stepPush.
    static constexpr int deadZone = 8000;
    static constexpr int stepPush = 16000;
    // A held button repeats after repeatDelay, then every repeatInterval, as keys do by default;
    // the stick in free rotation turns every repeatInterval.
    static constexpr Milliseconds repeatDelay = 500;
    static constexpr Milliseconds repeatInterval = 40;

    GameCommand ButtonDown(PadButton button, Milliseconds now);
    void ButtonUp(PadButton button);
    // One axis of the left stick moved; the command of a turn, or None.
    GameCommand StickMoved(PadAxis axis, int value, bool freeRotation, Milliseconds now);
    // The held control's command again when its repeat is due, else None.
    GameCommand Repeat(Milliseconds now);
    // Milliseconds until the held control repeats (0 when due); -1 when nothing is held.
    int MillisecondsToRepeat(Milliseconds now) const;
    // Forgets what is held, as when the controller is pulled out.
    void Release();

private:
    enum class Source { Nothing, Button, Stick };
    // The turn the stick's position asks for beyond `reach`, the larger axis deciding (ties go
    // to the vertical one, as with the mouse); None within it.
    GameCommand StickTurn(int reach) const;
    void Hold(Source source, PadButton button, GameCommand command, Milliseconds due);

    Source heldSource_ = Source::Nothing;
    PadButton heldButton_ = PadButton::Other;
    GameCommand heldCommand_ = GameCommand::None;
    Milliseconds due_ = 0;
    int stickX_ = 0;
    int stickY_ = 0;
    bool stepArmed_ = true;
};

} // namespace kradin
