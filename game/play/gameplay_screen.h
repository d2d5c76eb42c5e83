#pragma once

#include "game/play/box_screen.h"
#include "game/play/play_session.h"
#include "game/play/slide_animation.h"

namespace kradin {

// Where the puzzle is played: movement commands slide blocks on the side facing the viewer,
// rotate commands turn the box, the zoom commands move the camera, and the status panels show
// the moves, the time and which sides are whole.
class GameplayScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;
    bool UndoesMoves() const override { return true; }

private:
    bool HandleBoxCommand(GameCommand command) override;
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
