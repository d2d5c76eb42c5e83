#pragma once

#include "game/menus/menu_screen.h"

namespace kradin {

// The first screen and the bottom of the stack: choose a puzzle, the options, the credits, or
// leave the game.
class MainMenuScreen final : public MenuScreen {
public:
    MainMenuScreen(ScreenStack& ownerStack, GameContext& gameContext);

private:
    void Confirm() override;
    // Only moves the selection to "Exit".
    void Cancel() override;
};

} // namespace kradin
