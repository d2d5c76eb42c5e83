#include "game/shell/message_loop.h"

#include "game/shell/command_input.h"
#include "game/shell/screen_stack.h"
#include "game/shell/shell_context.h"
#include "platform/window/events.h"
#include "platform/window/window.h"

namespace kradin {

MessageLoop::MessageLoop(GameWindow& window, ScreenStack& stack, ShellContext& context,
                         FramePacer pacer)
    : window_(window), stack_(stack), context_(context), pacer_(std::move(pacer)),
      centreX_(window.width() / 2), centreY_(window.height() / 2) {}

void MessageLoop::CentrePointer() {
    window_.WarpMouse(centreX_, centreY_);
}

LoopState MessageLoop::Dispatch(GameCommand command) {
    return stack_.Dispatch(command) ? LoopState::Running : LoopState::StackEmpty;
}

bool MessageLoop::NextEvent(InputEvent& event) {
    if (PollInputEvent(window_, event)) {
        return true;
    }
    const int wait = pacer_.MillisecondsToNextFrame();
    return wait > 0 && WaitInputEvent(window_, event, wait);
}

LoopState MessageLoop::Step() {
    InputEvent event;
    if (!NextEvent(event)) {
        stack_.RenderTop();
        pacer_.FrameShown();
        return Dispatch(GameCommand::None);
    }
    GameCommand command = GameCommand::None;
    switch (event.type) {
    case InputEventType::KeyDown:
        context_.lastKeyMessage = event.key;
        command = CommandForKey(context_.config.controls, context_.keyCaptureActive,
                                event.key.virtualKey);
        break;
    case InputEventType::MouseMove:
        command = stack_.MouseMovedTop(centreX_, centreY_, event.x, event.y);
        // Re-centring the pointer reports a motion onto the centre itself: it moved nothing, so
        // it is neither re-centred nor drawn again, or the two would chase each other.
        if (event.x == centreX_ && event.y == centreY_) {
            break;
        }
        CentrePointer();
        // Each step of motion is drawn at once.
        stack_.RenderTop();
        break;
    case InputEventType::Close:
        return LoopState::WindowClosed;
    case InputEventType::FocusLost:
        // Nothing is drawn until something happens again.
        WaitForInputEvent();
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
