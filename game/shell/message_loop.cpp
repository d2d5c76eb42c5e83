/*
 * Fetches input one event at a time, turns it into a command for the screen stack and draws frames
 * in the gaps. Step is the unit of work: NextEvent polls, then waits no longer than the next frame
 * or controller repeat allows, and what it brings goes through the switch to Dispatch. Drawing
 * hangs on two things: whether a frame is wanted, which PictureChanged forces by refilling
 * stillFramesOwed_, and whether the pacer says it is due. The context's display, desktop and
 * gamepads may be null and are tested before use.
 */
#include "game/shell/message_loop.h"

#include "game/render/display.h"
#include "game/shell/command_input.h"
#include "game/shell/help_overlay.h"
#include "game/shell/screen_stack.h"
#include "game/shell/shell_context.h"
#include "platform/help/guide.h"
#include "platform/window/events.h"
#include "platform/window/gamepads.h"
#include "platform/window/window.h"

#include <chrono>
#include <thread>

namespace kradin {

namespace {

constexpr std::int64_t microsecondsPerMillisecond = 1000;

} // namespace

MessageLoop::MessageLoop(GameWindow& window, ScreenStack& stack, ShellContext& context,
                         FramePacer pacer)
    : window_(window), stack_(stack), context_(context), pacer_(std::move(pacer)),
      centreX_(window.width() / 2), centreY_(window.height() / 2) {}

void MessageLoop::CentrePointer() {
    window_.WarpMouse(centreX_, centreY_);
}

// Sets the count instead of adding to it, so a burst of changes still owes two frames. The pacer
// is moved up as well, or the first of them would wait for the next beat.
void MessageLoop::PictureChanged() {
    stillFramesOwed_ = framesAfterChange;
    if (context_.display != nullptr) {
        context_.display->OweWholeFrame();
    }
    pacer_.ShowNextFrameAtOnce();
}

bool MessageLoop::FrameWanted() const {
    return stillFramesOwed_ > 0 || stack_.TopPictureMoves();
}

// The top screen and the depth are noted beforehand because the command may push or pop screens.
// Depth is compared too, since a screen pushed over one with the same id leaves the top id
// unchanged. A None that changes no screen does not count as a change, or a still picture would be
// redrawn without end.
LoopState MessageLoop::Dispatch(GameCommand command) {
    const ScreenId top = stack_.TopScreen();
    const int depth = stack_.Depth();
    const bool running = stack_.Dispatch(command);
    stack_.RenderTopWhenOwed();
    const bool screensChanged = stack_.TopScreen() != top || stack_.Depth() != depth;
    if (command != GameCommand::None || screensChanged) {
        PictureChanged();
    }
    if (screensChanged && running && context_.desktop != nullptr) {
        context_.desktop->ScreensChanged();
    }
    return running ? LoopState::Running : LoopState::StackEmpty;
}

bool MessageLoop::FrameDue() const {
    return FrameWanted() && pacer_.MicrosecondsToNextFrame() == 0;
}

// A wait of -1 means no time limit: no frame is wanted and no control is due to repeat. Otherwise
// the nearer of the two sets the wait. With 16666 microseconds left the queue is given 16
// milliseconds; Step then finds the frame not yet due, and the next call sleeps for what remains.
bool MessageLoop::NextEvent(InputEvent& event) {
    if (PollInputEvent(window_, event)) {
        return true;
    }
    std::int64_t wait = FrameWanted() ? pacer_.MicrosecondsToNextFrame() : -1;
    const int repeat = pad_.MillisecondsToRepeat(EventClockMilliseconds());
    if (repeat >= 0 && (wait < 0 || repeat * microsecondsPerMillisecond < wait)) {
        wait = repeat * microsecondsPerMillisecond;
    }
    if (wait < 0) {
        return WaitInputEvent(window_, event);
    }
    // The queue waits in whole milliseconds: it is given those the wait holds, rounded down, and
    // the rest, under a millisecond, is slept, so that a frame is neither late nor early.
    if (wait >= microsecondsPerMillisecond) {
        return WaitInputEvent(window_, event, static_cast<int>(wait / microsecondsPerMillisecond));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    return false;
}

// The event reaches pad_ before the capture test, so presses, releases and stick moves are still
// tracked while a key is being captured; only the resulting command is dropped.
GameCommand MessageLoop::PadCommand(const InputEvent& event) {
    const PadInput::Milliseconds now = EventClockMilliseconds();
    GameCommand command = GameCommand::None;
    switch (event.type) {
    case InputEventType::PadButtonDown:
        command = pad_.ButtonDown(event.padButton, now);
        break;
    case InputEventType::PadButtonUp:
        pad_.ButtonUp(event.padButton);
        break;
    case InputEventType::PadStick:
        command = pad_.StickMoved(event.padAxis, event.padValue,
                                  context_.config.options.freeRotation != 0, now);
        break;
    case InputEventType::PadAdded:
        if (context_.gamepads != nullptr) {
            context_.gamepads->Added(event.padDevice);
        }
        break;
    case InputEventType::PadRemoved:
        pad_.Release();
        if (context_.gamepads != nullptr) {
            context_.gamepads->Removed(event.padDevice);
        }
        break;
    default:
        break;
    }
    // Y is the hint only while hints are on.
    if (context_.keyCaptureActive ||
        (command == GameCommand::Hint && !context_.preferences.hints)) {
        return GameCommand::None;
    }
    return command;
}

void MessageLoop::DrawFrame() {
    stack_.RenderTop();
    // Told after the drawing, because the pacer compares the due time with the moment the frame
    // was shown.
    pacer_.FrameShown();
    if (stillFramesOwed_ > 0) {
        --stillFramesOwed_;
    }
}

// During a key's capture this is false, so F11 goes on to be captured like other keys. Bit 30 of
// keyData marks a press that comes from holding the key down.
bool MessageLoop::SwitchesFullScreen(const InputEvent& event) const {
    // A held key switches once.
    constexpr std::uint32_t autoRepeat = 1u << 30;
    if (context_.desktop == nullptr || context_.keyCaptureActive ||
        (event.key.keyData & autoRepeat) != 0) {
        return false;
    }
    const int key = event.key.virtualKey;
    return key == vk::F11 || (key == vk::Return && event.modifiers.alt);
}

// The middle must follow the new size, since TurnWithMouse measures each motion from it and sends
// the pointer back there.
void MessageLoop::DrawingAreaChanged() {
    if (context_.desktop != nullptr) {
        context_.desktop->DrawingAreaChanged();
        centreX_ = window_.width() / 2;
        centreY_ = window_.height() / 2;
    }
    PictureChanged();
}

bool MessageLoop::Pointing() const {
    return context_.preferences.mouse == MouseMode::Point;
}

// With the middle at 400, 300, a motion to 410, 300 is handed over as ten to the right, and the
// pointer is then put back. The motion to 400, 300 that this causes leaves at the early return.
GameCommand MessageLoop::TurnWithMouse(int x, int y) {
    const GameCommand command = stack_.MouseMovedTop(centreX_, centreY_, x, y);
    // Re-centring the pointer reports a motion onto the centre itself: it moved nothing, so it
    // is neither re-centred nor drawn again, or the two would chase each other.
    if (x == centreX_ && y == centreY_) {
        return command;
    }
    CentrePointer();
    // Each step of motion is drawn at once; on a still screen it changed nothing.
    if (stack_.TopPictureMoves()) {
        stack_.RenderTop();
    }
    return command;
}

// The gesture gives no event when a move or release amounts to nothing for the screen, and then
// nothing is redrawn.
void MessageLoop::Point(const std::optional<PointerEvent>& event) {
    if (!event) {
        return;
    }
    stack_.PointerTop(*event);
    stack_.RenderTopWhenOwed();
    PictureChanged();
    // Each step of a drag is drawn at once, as a turn with the mouse is.
    if (event->kind == PointerEvent::Kind::Drag && stack_.TopPictureMoves()) {
        stack_.RenderTop();
    }
}

void MessageLoop::PointerMoved(int x, int y) {
    if (gesture_.pressed()) {
        Point(gesture_.Move(x, y));
    } else if (stack_.PointerHoveredTop(x, y)) {
        PictureChanged();
    }
}

GameCommand MessageLoop::RightClicked() const {
    return context_.keyCaptureActive ? GameCommand::None : stack_.RightClickCommandTop();
}

void MessageLoop::ShowGuide() {
    if (const Outcome<> opened = OpenGuide(); !opened) {
        stack_.PushMessage(opened.message());
    }
}

// While the help shows, the key is used up even during a capture. Opening needs the capture to be
// off, so that F1 can itself be captured.
bool MessageLoop::ToggleHelp(int virtualKey) {
    if (context_.helpShown) {
        context_.helpShown = false;
        if (virtualKey == guideKey) {
            ShowGuide();
        }
    } else if (!context_.keyCaptureActive && HelpKeyOpens(context_, virtualKey)) {
        context_.helpShown = true;
    } else {
        return false;
    }
    PictureChanged();
    return true;
}

// An event that the loop uses itself leaves the command at None and still ends in Dispatch. Only a
// closed window, or a wait that ended too early, returns without one.
LoopState MessageLoop::Step() {
    InputEvent event;
    if (!NextEvent(event)) {
        const PadInput::Milliseconds now = EventClockMilliseconds();
        const GameCommand repeat = pad_.Repeat(now);
        if (repeat != GameCommand::None) {
            // The repeat has already been taken from pad_, so during a capture it is dropped
            // rather than kept for later.
            return Dispatch(context_.keyCaptureActive ? GameCommand::None : repeat);
        }
        if (!FrameDue()) {
            return LoopState::Running; // woke a moment before the frame or the repeat is due
        }
        // Drawing comes before the None, so whatever that None brings up to date appears in the
        // frame after this one.
        DrawFrame();
        return Dispatch(GameCommand::None);
    }
    GameCommand command = GameCommand::None;
    switch (event.type) {
    case InputEventType::KeyDown:
        // The order matters: the full screen keys come first and so leave an open help showing,
        // then the help takes its keys, and only what is left is recorded and matched to a
        // command.
        if (SwitchesFullScreen(event)) {
            window_.SetFullScreen(!window_.FullScreen());
            DrawingAreaChanged();
            break;
        }
        if (ToggleHelp(event.key.virtualKey)) {
            break;
        }
        // Stored before Dispatch, so that the screen receiving the command can look at the key
        // behind it.
        context_.lastKeyMessage = event.key;
        command = CommandForKey(context_.config.controls, context_.keyCaptureActive,
                                event.key.virtualKey, event.modifiers, context_.preferences.undo,
                                context_.preferences.hints &&
                                    KeyHasName(event.key, context_.preferences.hintKey));
        // The option keys are tried last, so a key that already gave a command keeps it.
        if (command == GameCommand::None) {
            command = OptionCommandForKey(context_.preferences, event.key, event.modifiers);
        }
        break;
    case InputEventType::MouseMove:
        if (Pointing()) {
            PointerMoved(event.x, event.y);
        } else {
            command = TurnWithMouse(event.x, event.y);
        }
        break;
    case InputEventType::ButtonDown:
        if (Pointing() && event.button == leftButton) {
            gesture_.Press(event.x, event.y);
        }
        break;
    case InputEventType::ButtonUp:
        if (Pointing() && event.button == leftButton) {
            Point(gesture_.Release());
        } else if (Pointing() && event.button == rightButton) {
            command = RightClicked();
        }
        break;
    case InputEventType::Wheel:
        if (Pointing() && event.wheel != 0) {
            Point(PointerEvent{.kind = PointerEvent::Kind::Wheel, .wheelSteps = event.wheel});
        }
        break;
    case InputEventType::Close:
        return LoopState::WindowClosed;
    case InputEventType::FocusLost:
        if (context_.desktop != nullptr) {
            // Play does not go on behind the player's back.
            stack_.FocusLostTop();
        } else {
            // Nothing is drawn until something happens again.
            WaitForInputEvent();
        }
        break;
    case InputEventType::Exposed:
        PictureChanged();
        break;
    case InputEventType::Resized:
        DrawingAreaChanged();
        break;
    case InputEventType::PadButtonDown:
        // Key 0 is neither F1 nor the guide's key, so a button can close the help but not open it
        // or the guide. The press that closes it never reaches pad_, and so starts no repeat.
        command = ToggleHelp(0) ? GameCommand::None : PadCommand(event);
        break;
    case InputEventType::PadButtonUp:
    case InputEventType::PadStick:
    case InputEventType::PadAdded:
    case InputEventType::PadRemoved:
        command = PadCommand(event);
        break;
    case InputEventType::Other:
        break;
    }
    return Dispatch(command);
}

// The pointer is centred before the first Step, so that the first motion is measured from the
// middle and not from wherever the pointer lay.
LoopState MessageLoop::Run() {
    if (Pointing()) {
        window_.ShowPointer(true);
    } else {
        CentrePointer();
    }
    LoopState state = LoopState::Running;
    while (state == LoopState::Running) {
        state = Step();
    }
    return state;
}

} // namespace kradin
