#pragma once

#include "game/play/box_screen.h"
#include "game/play/play_help.h"
#include "game/play/play_session.h"
#include "game/play/slide_animation.h"
#include "game/render/hint_mark.h"
#include "game/render/pick.h"

#include <optional>
#include <span>
#include <vector>

namespace kradin {

// Where the puzzle is played: movement commands slide blocks on the side facing the viewer,
// rotate commands turn the box, the zoom commands move the camera, and the status panels show
// the moves, the time and which sides are whole. When the mouse points, a click on a block in
// line with the space on the facing side slides it and every block between them to the space,
// and a click on the menu panel or of the right button opens the pause menu, the one way out.
// With hints on, the hint key shows the solver's next slide on the box until the next command,
// and makes it when pressed again; a solution the pause menu asked for plays slide by slide
// from the frame tick until it is done or a command stops it.
class GameplayScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;
    // The blocks of the slide on its way, where they are drawn now.
    const std::vector<MovingBlock>& MovingBlocksAt(SlideAnimation::Clock::time_point now) {
        return animation_.At(now);
    }
    bool UndoesMoves() const override { return true; }
    bool ShowsTileNumbers() const override { return context.preferences.tileNumbers; }
    GameCommand RightClickCommand() const override { return GameCommand::PauseMenu; }
    // A desktop window left for another pauses the game, its clock stopped, in silence.
    void FocusLost() override;

private:
    // A command that is not the view's; false refuses it.
    bool Act(GameCommand command);
    void Clicked(int x, int y) override;
    // The cell of the facing side drawn at (x, y), found with the matrices of the drawing.
    std::optional<SideCell> FacingCellAt(int x, int y) const;
    // The slides of one click, as one action: each is an ordinary slide of a movement command,
    // counted, heard and checked for completion as a key's is, in the order a player would have
    // pressed them. The rest are dropped once the game is no longer on top (completed).
    void SlideTowardSpace(const std::vector<GameCommand>& commands);
    bool ClockRuns() const override { return true; }
    void DrawScene() override;
    std::optional<StillPicture> StillPictureNow() const override;
    // Shows the slides the model just made: the renderer's squares follow them, they are heard
    // and animated, and the game completes when the last made the picture whole.
    void Show(const SlidesMade& made);
    void Complete();
    // Shows the slides just made as their blocks moving, when the player asked for that: with
    // the slide on its way when there is one (of the same click), else as a new one.
    void Animate(std::span<const BlockMove> moves);
    // The hint key: shows the hint, or makes the one shown; the error sound when the position
    // cannot be solved.
    void Hint();
    // Makes the slides of the solution being played whose time has come.
    void PlaySolution();
    // A command of the player's own: the hint shown and the solution being played give way.
    void StopHelp();

    SlideAnimation animation_;
    // Shown by the tile numbers key, for as long as the game runs.
    bool tileNumbersShown_ = false;
    // The hint shown, and its mark on the box.
    std::optional<SolverSlide> hint_;
    HintMark hintMark_;
    SolutionPlayback solving_;
};

} // namespace kradin
