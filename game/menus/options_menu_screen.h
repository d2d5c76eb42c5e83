#pragma once

#include "game/menus/menu_screen.h"

namespace kradin {

// The way to the three settings screens, from the main menu or the pause menu; Cancel goes back
// to whichever opened it.
class OptionsMenuScreen final : public MenuScreen {
public:
    OptionsMenuScreen(ScreenStack& ownerStack, GameContext& gameContext);

private:
    void Confirm() override;
    void Cancel() override;
};

} // namespace kradin
