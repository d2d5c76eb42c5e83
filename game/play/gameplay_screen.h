#pragma once

#include "game/play/box_view.h"
#include "game/shell/screen.h"

namespace kradin {

// Where the puzzle is played: movement commands slide blocks on the side facing the viewer,
// rotate commands turn the box, the zoom commands move the camera, and the status panels show
// the moves, the time and which sides are whole.
class GameplayScreen final : public Screen {
public:
    using Screen::Screen;
    void HandleCommand(GameCommand command) override;
    bool Render() override;
    GameCommand MouseMoved(int centreX, int centreY, int x, int y) override;
    void Draw() override;

private:
    void SlideBlock(GameCommand command);
    void Complete();

    BoxViewControl view_;
};

} // namespace kradin
