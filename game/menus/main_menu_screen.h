#pragma once

#include "game/shell/screen.h"

namespace kradin {

// The first screen and the bottom of the stack: choose a puzzle, the options, the credits, or
// leave the game.
class MainMenuScreen final : public Screen {
public:
    using Screen::Screen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;

    int selected() const { return selected_; }

private:
    int selected_ = 0;
};

} // namespace kradin
