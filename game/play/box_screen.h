#pragma once

#include "game/play/box_view.h"
#include "game/play/game_screen.h"
#include "game/render/puzzle_renderer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kradin {

class Interface;

// A screen that shows the box: play, the pause menu and the completion. Each turns and zooms the
// box for the rotate and zoom commands, and with the mouse, around its own work; each draws the
// grid, its 3-D part and its panels, the status panel with the moves among them. When the mouse
// points, a drag turns the box as mouse motion does, the wheel zooms as the zoom commands do,
// and each screen decides what a click does. Each screen's HandleCommand gives the view its
// command first (ChangeView) and acts on what is left itself, so that a command goes one way.
class BoxScreen : public GameScreen {
public:
    using GameScreen::GameScreen;
    bool Render() final;
    GameCommand MouseMoved(int centreX, int centreY, int x, int y) final;
    void HandlePointer(const PointerEvent& event) final;
    bool TakeFrameOwed() final;

protected:
    // Turns or zooms the box for a rotate or zoom command, and goes on with a step turn under
    // way, which takes the place of whatever command came. True when the command went to the
    // view: the screen does nothing more with it.
    bool ChangeView(GameCommand command);
    // A click at (x, y) in back-buffer pixels; by default it does nothing.
    virtual void Clicked(int, int) {}
    // Whether the play clock runs while the screen shows.
    virtual bool ClockRuns() const { return false; }
    // The 3-D part of the frame, drawn over the grid and under the panels.
    virtual void DrawScene() = 0;
    // The puzzle's box as play shows it, its space in this frame's pulse and `moving` on their
    // way; nothing without a puzzle renderer.
    void DrawPlayedBox(std::span<const MovingBlock> moving);

    // What a frame of a screen whose picture is otherwise still shows besides the space's
    // pulse: while it stays the same, a frame is drawn in the space's rectangle alone where the
    // display kept the last one, and in the clock's too when the clock's text changed.
    struct StillPicture {
        BoxView view;
        std::int32_t moveCount = 0;
        std::int32_t spaceBlock = -1;
        // The text of the clock in the Time rectangle, which changes once a second.
        std::string clock;
        // The same but for the clock's text.
        bool SameApartFromClock(const StillPicture& other) const;
    };
    // The still picture of this frame; none while anything besides the pulse moves (a slide, a
    // turn, a solution playing), or on a screen that draws more than the box and its panels.
    virtual std::optional<StillPicture> StillPictureNow() const { return std::nullopt; }

    // The status panel with the move count.
    void DrawMovesPanel(Interface& ui);
    // The best time of the game's puzzle before it, and the difficulty, in the info panel.
    void DrawBestTimeAndDifficulty(Interface& ui);

private:
    // The space's pulse a step on, once a frame however many parts the frame is drawn in.
    void PulseSpace();
    // The grid, the 3-D part and the panels, into the open frame or part of it.
    void DrawWhole();
    // The back-buffer rectangle the space's squares are drawn in, within the box's viewport;
    // none when there is no puzzle to draw.
    std::optional<gpu::Viewport> SpaceRectangle() const;
    // The back-buffer rectangle of the clock's text: the whole Time rectangle, glyphs and all,
    // over the panel under it.
    gpu::Viewport ClockRectangle() const;
    // The frame drawn over the last one in the space's rectangle alone, and in the clock's when
    // `clockTicked`; false when it cannot be.
    bool RedrawParts(bool clockTicked);

    BoxViewControl view_;
    // What the last frame showed, when it was still.
    std::optional<StillPicture> lastStill_;
    // A rotate command turned the box: the turn is drawn before the next command.
    bool turned_ = false;
};

} // namespace kradin
