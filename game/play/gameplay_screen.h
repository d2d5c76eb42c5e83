#pragma once

#include "game/play/box_screen.h"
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

private:
    bool HandleBoxCommand(GameCommand command) override;
    bool ClockRuns() const override { return true; }
    void DrawScene() override;
    void Complete();
    // Shows the slide just made as the block moving, when the player asked for that.
    void Animate(std::int32_t spacePositionBefore);

    SlideAnimation animation_;
};

} // namespace kradin
