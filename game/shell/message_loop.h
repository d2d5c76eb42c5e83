#pragma once

#include "game/puzzle/commands.h"
#include "game/shell/frame_pacer.h"
#include "game/shell/pad_input.h"
#include "game/shell/pointer.h"

#include <optional>

namespace kradin {

struct ShellContext;
class GameWindow;
struct InputEvent;
class ScreenStack;

enum class LoopState { Running, StackEmpty, WindowClosed };

// The game's message loop: every fetched event gives the top screen exactly one command (None
// when it carried none); when no event is waiting, the top screen draws a frame and then gets
// None, so the frame rate is bounded only by drawing and the display's refresh. A command is
// shown in the very next frame, without waiting for the refresh; one the screen asks to show at
// once (a turn of the box) is drawn before the next event is handled. A still screen is not drawn
// again while nothing can have changed its picture: the loop then sleeps until an event comes,
// or until a held control of a game controller repeats. When the mouse turns the box, its
// pointer is hidden and put back in the middle after each motion; when it points, the pointer
// shows and stays, and its clicks, drags and wheel turns go to the top screen as pointer events
// before the message's command, its moves with no button held select what lies under it, and a
// right click gives the top screen's way back (Cancel) as the message's command.
class MessageLoop {
public:
    // Frames come no faster than `pacer` lets them.
    MessageLoop(GameWindow& window, ScreenStack& stack, ShellContext& context, FramePacer pacer);

    // Puts the pointer in the middle of the window, where the mouse rule measures from.
    void CentrePointer();
    // Handles one event, or draws one frame when none came before it was due; when the wait
    // ended a moment before the frame's time (the queue counts whole milliseconds), neither.
    LoopState Step();
    // Steps until the screen stack is empty or the window is closed; first shows the pointer
    // when the mouse points, else centres it.
    LoopState Run();
    // Whether the top screen is to be drawn when the next frame is due: a Step with no event
    // waiting then draws it, where it would otherwise wait for an event.
    bool FrameWanted() const;

private:
    LoopState Dispatch(GameCommand command);
    bool Pointing() const;
    // Turns one step of mouse motion into the box's turn, measured from the window's middle.
    GameCommand TurnWithMouse(int x, int y);
    // Hands a pointer event, when there is one, to the top screen.
    void Point(const std::optional<PointerEvent>& event);
    // The pointer moved when the mouse points: a step of a drag, or a hover.
    void PointerMoved(int x, int y);
    // The command of a right click when the mouse points; None while a key is being captured,
    // which only a key can answer.
    GameCommand RightClicked() const;
    // The next event, waiting for one until the next frame or a controller's repeat is due;
    // false when none came.
    bool NextEvent(InputEvent& event);
    // Whether a frame is wanted and its time has come.
    bool FrameDue() const;
    void DrawFrame();
    // Something may have changed the picture: it is drawn at once, and again after a None.
    void PictureChanged();
    // The command of a game controller's event; None while a key is being captured, which
    // only a key can answer.
    GameCommand PadCommand(const InputEvent& event);
    // F1 opens the help when it is on; while it shows, a key or a controller's button closes
    // it and does nothing else, but for the guide's key, which opens the user guide as well.
    // True when the key went to the help.
    bool ToggleHelp(int virtualKey);
    // Opens the user guide, or says on a message screen why it cannot.
    void ShowGuide();
    // F11 or Alt+Enter in a desktop window, outside a key's capture: they switch between the
    // window and the full screen instead of reaching a screen.
    bool SwitchesFullScreen(const InputEvent& event) const;
    // The window took a new size or went to or from the full screen.
    void DrawingAreaChanged();

    GameWindow& window_;
    ScreenStack& stack_;
    ShellContext& context_;
    FramePacer pacer_;
    PadInput pad_;
    // The window's middle; a desktop window's moves with its size.
    int centreX_;
    int centreY_;
    PointerGesture gesture_;
    // A still screen is drawn once to show a change, and once more after the None that follows,
    // which may bring it up to date (the puzzle list refreshes its best time so).
    static constexpr int framesAfterChange = 2;
    // Frames a still screen is yet to be drawn; the start counts as a change.
    int stillFramesOwed_ = framesAfterChange;
};

} // namespace kradin
