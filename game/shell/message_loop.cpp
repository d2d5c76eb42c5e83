#include "game/shell/message_loop.h"

#include "game/shell/command_input.h"
#include "game/shell/screen_stack.h"
#include "game/shell/shell_context.h"
#include "platform/window/events.h"
#include "platform/window/gamepads.h"
#include "platform/window/window.h"

namespace kradin {

MessageLoop::MessageLoop(GameWindow& window, ScreenStack& stack, ShellContext& context,
                         FramePacer pacer)
    : window_(window), stack_(stack), context_(context), pacer_(std::move(pacer)),
      centreX_(window.width() / 2), centreY_(window.height() / 2) {}

void MessageLoop::CentrePointer() {
    window_.WarpMouse(centreX_, centreY_);
}

void MessageLoop::PictureChanged() {
    stillFramesOwed_ = framesAfterChange;
    pacer_.ShowNextFrameAtOnce();
}

bool MessageLoop::FrameWanted() const {
    return stillFramesOwed_ > 0 || stack_.TopPictureMoves();
}

LoopState MessageLoop::Dispatch(GameCommand command) {
    const ScreenId top = stack_.TopScreen();
    const int depth = stack_.Depth();
    const bool running = stack_.Dispatch(command);
    if (command != GameCommand::None || stack_.TopScreen() != top || stack_.Depth() != depth) {
        PictureChanged();
    }
    return running ? LoopState::Running : LoopState::StackEmpty;
}

bool MessageLoop::NextEvent(InputEvent& event) {
    if (PollInputEvent(window_, event)) {
        return true;
    }
    int wait = FrameWanted() ? pacer_.MillisecondsToNextFrame() : -1;
    const int repeat = pad_.MillisecondsToRepeat(EventClockMilliseconds());
    if (repeat >= 0 && (wait < 0 || repeat < wait)) {
        wait = repeat;
    }
    if (wait < 0) {
        return WaitInputEvent(window_, event);
    }
    return wait > 0 && WaitInputEvent(window_, event, wait);
}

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
    return context_.keyCaptureActive ? GameCommand::None : command;
}

void MessageLoop::DrawFrame() {
    stack_.RenderTop();
    pacer_.FrameShown();
    if (stillFramesOwed_ > 0) {
        --stillFramesOwed_;
    }
}

LoopState MessageLoop::Step() {
    InputEvent event;
    if (!NextEvent(event)) {
        const PadInput::Milliseconds now = EventClockMilliseconds();
        const GameCommand repeat = pad_.Repeat(now);
        if (repeat != GameCommand::None) {
            return Dispatch(context_.keyCaptureActive ? GameCommand::None : repeat);
        }
        if (!FrameWanted() && pad_.MillisecondsToRepeat(now) > 0) {
            return LoopState::Running; // woke a moment before the repeat is due
        }
        DrawFrame();
        return Dispatch(GameCommand::None);
    }
    GameCommand command = GameCommand::None;
    switch (event.type) {
    case InputEventType::KeyDown:
        context_.lastKeyMessage = event.key;
        command = CommandForKey(context_.config.controls, context_.keyCaptureActive,
                                event.key.virtualKey, event.modifiers);
        break;
    case InputEventType::MouseMove:
        command = stack_.MouseMovedTop(centreX_, centreY_, event.x, event.y);
        // Re-centring the pointer reports a motion onto the centre itself: it moved nothing, so
        // it is neither re-centred nor drawn again, or the two would chase each other.
        if (event.x == centreX_ && event.y == centreY_) {
            break;
        }
        CentrePointer();
        // Each step of motion is drawn at once; on a still screen it changed nothing.
        if (stack_.TopPictureMoves()) {
            stack_.RenderTop();
        }
        break;
    case InputEventType::Close:
        return LoopState::WindowClosed;
    case InputEventType::FocusLost:
        // Nothing is drawn until something happens again.
        WaitForInputEvent();
        break;
    case InputEventType::Exposed:
        PictureChanged();
        break;
    case InputEventType::PadButtonDown:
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

LoopState MessageLoop::Run() {
    CentrePointer();
    LoopState state = LoopState::Running;
    while (state == LoopState::Running) {
        state = Step();
    }
    return state;
}

} // namespace kradin
