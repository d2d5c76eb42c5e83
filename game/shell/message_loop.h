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
// None, so the frame rate is bounded only by drawing and the display's refresh. A command is
// shown in the very next frame, without waiting for the refresh. A still screen is not drawn
// again while nothing can have changed its picture: the loop then sleeps until an event comes.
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
    // Whether the top screen is to be drawn when the next frame is due: a Step with no event
    // waiting then draws it, where it would otherwise wait for an event.
    bool FrameWanted() const;

private:
    LoopState Dispatch(GameCommand command);
    // The next event, waiting for one while no frame is due; false when a frame is due.
    bool NextEvent(InputEvent& event);
    void DrawFrame();
    // Something may have changed the picture: it is drawn at once, and again after a None.
    void PictureChanged();

    GameWindow& window_;
    ScreenStack& stack_;
    ShellContext& context_;
    FramePacer pacer_;
    int centreX_;
    int centreY_;
    // A still screen is drawn once to show a change, and once more after the None that follows,
    // which may bring it up to date (the puzzle list refreshes its best time so).
    static constexpr int framesAfterChange = 2;
    // Frames a still screen is yet to be drawn; the start counts as a change.
    int stillFramesOwed_ = framesAfterChange;
};

} // namespace kradin
