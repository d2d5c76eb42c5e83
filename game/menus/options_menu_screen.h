#pragma once

#include "game/shell/screen.h"

namespace kradin {

// The way to the three settings screens, from the main menu or the pause menu; Cancel goes back
// to whichever opened it.
class OptionsMenuScreen final : public Screen {
public:
    using Screen::Screen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;

    int selected() const { return selected_; }

private:
    int selected_ = 0;
};

} // namespace kradin
