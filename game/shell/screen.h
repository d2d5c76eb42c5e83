#pragma once

#include "game/puzzle/commands.h"
#include "game/shell/pointer.h"

#include <string>

namespace kradin {

struct ShellContext;
class ScreenStack;

enum class ScreenId : int {
    None = -1,
    MainMenu = 0,
    OptionsMenu = 1,
    GameSettings = 2,
    ControllerSettings = 3,
    Credits = 4,
    PuzzleSelect = 5,
    Gameplay = 6,
    PauseMenu = 7,
    Completion = 8,
    SoundSettings = 9,
    SaveExitPrompt = 10,
    ContinuePrompt = 11,
    Message = 12,
    Statistics = 13,
    GameCode = 14,
    Replay = 15,
};
inline constexpr int screenCount = 16;

// One state of the game: a menu, a settings page, play, a prompt or a message. Only the screen
// on top of the stack receives commands, mouse motion, pointer events and frames; the others keep
// their state.
class Screen {
public:
    Screen(ScreenStack& ownerStack, ShellContext& shellContext)
        : owner(ownerStack), shell_(shellContext) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Reacts to one command; called once for every message while on top, with None when the
    // message carried none, which doubles as the per-frame tick.
    virtual void HandleCommand(GameCommand command) = 0;
    // Draws and shows one frame; false when the frame was skipped. By default: begin the frame,
    // the background grid, Draw, end the frame.
    virtual bool Render();
    // Turns one step of mouse motion into a command; by default none.
    virtual GameCommand MouseMoved(int centreX, int centreY, int x, int y);
    // Reacts to a click, a drag or the wheel when the mouse points; by default not at all.
    virtual void HandlePointer(const PointerEvent& event);
    // The pointer moved to (x, y) with no button held, when the mouse points: the item under it
    // becomes the selected one, as the keys select it. True when that changed the picture.
    virtual bool PointerHovered(int, int) { return false; }
    // What a click of the right button gives when the mouse points: Cancel, the way back.
    virtual GameCommand RightClickCommand() const { return GameCommand::Cancel; }
    // Draws the screen's own contents into the open frame.
    virtual void Draw() = 0;
    // Whether the picture changes from frame to frame by itself (a running clock, a pulse, a
    // blink, a turn in steps). A still screen's picture changes only with a command, or with the
    // first None after one or after the screen comes back on top; the loop draws it again only
    // then, and until then the picture on the screen is already the one a frame would draw.
    virtual bool PictureMoves() const { return true; }
    // Whether what the screen just did is to be drawn before anything else is handled (a turn of
    // the box, shown at once so that a step turn is seen step by step); asking clears it.
    virtual bool TakeFrameOwed() { return false; }
    // Whether the screen takes Undo, Redo and Hint; every other screen hears None for them, so
    // that Ctrl+Z does there what it always did: nothing.
    virtual bool UndoesMoves() const { return false; }
    // Takes the text to show the player; only the message screen shows one.
    virtual void ShowMessage(std::string) {}
    // The desktop window lost the focus while the screen was on top; by default nothing happens.
    virtual void FocusLost() {}
    // Whether the screen takes ToggleTileNumbers; every other screen hears None for it.
    virtual bool ShowsTileNumbers() const { return false; }
    // Whether the screen takes ShowStatistics; every other screen hears None for it.
    virtual bool OpensStatistics() const { return false; }
    // Whether the screen takes EnterGameCode; every other screen hears None for it.
    virtual bool TakesGameCodes() const { return false; }

protected:
    bool BeginFrame();
    // With `keep`, the next frame may be drawn in part (Display::EndFrame).
    bool EndFrame(bool keep = false);
    bool DrawBackgroundGrid();
    void AdvanceClock(bool paused);
    // Plays a sound effect (SoundEffect) from its start, when there is sound.
    void PlayEffect(int effect);

    ScreenStack& owner;

private:
    ShellContext& shell_;
};

} // namespace kradin
