#pragma once

#include "game/play/box_view.h"
#include "game/shell/screen.h"

namespace kradin {

// The puzzle is solved: the whole box to turn and zoom, the moves, the blinking final time, the
// best time before this game and a congratulation. Any other key forgets the saved game and goes
// back to the puzzle list.
class CompletionScreen final : public Screen {
public:
    using Screen::Screen;
    void HandleCommand(GameCommand command) override;
    bool Render() override;
    GameCommand MouseMoved(int centreX, int centreY, int x, int y) override;
    void Draw() override;

private:
    // The final time shows for 25 frames and hides for 25.
    bool BlinkShows();

    BoxViewControl view_;
    int completedBlink_ = 25;
    bool completedBlinkOn_ = false;
};

} // namespace kradin
