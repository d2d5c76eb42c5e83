#pragma once

#include "game/play/box_screen.h"
#include "game/play/pick.h"
#include "game/play/play_session.h"
#include "game/play/slide_animation.h"

#include <optional>
#include <vector>

namespace kradin {

// Where the puzzle is played: movement commands slide blocks on the side facing the viewer,
// rotate commands turn the box, the zoom commands move the camera, and the status panels show
// the moves, the time and which sides are whole. When the mouse points, a click on a block in
// line with the space on the facing side slides it and every block between them to the space.
class GameplayScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;
    bool UndoesMoves() const override { return true; }

private:
    bool HandleBoxCommand(GameCommand command) override;
    void Clicked(int x, int y) override;
    // The cell of the facing side drawn at (x, y), found with the matrices of the drawing.
    std::optional<SideCell> FacingCellAt(int x, int y) const;
    // The slides of one click, as one action: each is an ordinary slide of a movement command,
    // counted, heard and checked for completion as a key's is, in the order a player would have
    // pressed them. The rest are dropped once the game is no longer on top (completed).
    void SlideTowardSpace(const std::vector<GameCommand>& commands);
    bool ClockRuns() const override { return true; }
    void DrawScene() override;
    // Sounds and shows a slide (or the last of several) that left the space's old position,
    // and completes the game when it made the picture whole.
    void SlideMade(SlideOutcome outcome, std::int32_t spacePositionBefore);
    void Complete();
    // Shows the slide just made as the block moving, when the player asked for that.
    void Animate(std::int32_t spacePositionBefore);

    SlideAnimation animation_;
};

} // namespace kradin
