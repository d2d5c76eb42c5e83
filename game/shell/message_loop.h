#pragma once

#include "game/puzzle/commands.h"
#include "game/shell/frame_pacer.h"

namespace kradin {

struct ShellContext;
class GameWindow;
struct InputEvent;
class ScreenStack;

enum class LoopState { Running, StackEmpty, WindowClosed };

// The game's message loop: every fetched event gives the top screen exactly one command (None
// when it carried none); when no event is waiting, the top screen draws a frame and then gets
// None, so the frame rate is bounded only by drawing and the display's refresh.
class MessageLoop {
public:
    // Frames come no faster than `pacer` lets them.
    MessageLoop(GameWindow& window, ScreenStack& stack, ShellContext& context, FramePacer pacer);

    // Puts the pointer in the middle of the window, where the mouse rule measures from.
    void CentrePointer();
    // Handles one event, or one frame when none is waiting.
    LoopState Step();
    // Steps until the screen stack is empty or the window is closed.
    LoopState Run();

private:
    LoopState Dispatch(GameCommand command);
    // The next event, waiting for one while no frame is due; false when a frame is due.
    bool NextEvent(InputEvent& event);

    GameWindow& window_;
    ScreenStack& stack_;
    ShellContext& context_;
    FramePacer pacer_;
    int centreX_;
    int centreY_;
};

} // namespace kradin
