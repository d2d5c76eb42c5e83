#pragma once

#include "game/play/box_view.h"
#include "game/shell/screen.h"

namespace kradin {

// The game stands still: the clock stops, the solved box shows as a hint (when the option is
// on) and can be turned and zoomed, and a menu leads to the options, to leaving the game, or back.
class PauseMenuScreen final : public Screen {
public:
    using Screen::Screen;
    void HandleCommand(GameCommand command) override;
    bool Render() override;
    GameCommand MouseMoved(int centreX, int centreY, int x, int y) override;
    void Draw() override;

    int selected() const { return selected_; }

private:
    void Confirm();

    int selected_ = 0;
    BoxViewControl view_;
};

} // namespace kradin
