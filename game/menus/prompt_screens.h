#pragma once

#include "game/menus/menu_screen.h"

namespace kradin {

// Asked when a saved game of the chosen puzzle and difficulty exists: continue it, or shuffle
// anew (the saved game stays until it is overwritten or the puzzle is completed).
class ContinuePromptScreen final : public MenuScreen {
public:
    ContinuePromptScreen(ScreenStack& ownerStack, GameContext& gameContext);

private:
    void Confirm() override;
    void Cancel() override;
};

// Leaving a game from the pause menu: save and exit, exit without saving, or go back.
class SaveExitPromptScreen final : public MenuScreen {
public:
    SaveExitPromptScreen(ScreenStack& ownerStack, GameContext& gameContext);

private:
    void Confirm() override;
    void Cancel() override;
    // Back to the puzzle list: this prompt, the pause menu and the game go.
    void LeaveGame();
};

} // namespace kradin
