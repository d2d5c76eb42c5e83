/*
 * Asks the two questions around a saved game: whether to continue it, and whether to save on
 * leaving. Both prompts are MenuScreens whose Confirm goes by the item number, calls the play
 * session functions and rearranges the screen stack. When such a call fails, the Message screen is
 * pushed instead.
 */
#include "game/menus/prompt_screens.h"

#include "game/play/play_session.h"
#include "game/shell/screen_stack.h"

#include <array>

namespace kradin {

namespace {

// Confirm treats whatever is not yesItem as "No", so the constant must follow the order here.
constexpr std::array<MenuItem, 2> continueItems = {{
    {"Yes", ScreenId::Gameplay},
    {"No", ScreenId::Gameplay},
}};
constexpr int yesItem = 0;

constexpr std::array<MenuItem, 3> saveExitItems = {{
    {"Save and Exit", ScreenId::PuzzleSelect},
    {"Exit Without Saving", ScreenId::PuzzleSelect},
    {"Cancel", ScreenId::PauseMenu},
}};
constexpr int saveItem = 0;
constexpr int exitItem = 1;

} // namespace

// The heading takes the first wide row, so the bar and the items start one row further down.
ContinuePromptScreen::ContinuePromptScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, continueItems,
                 {QuadId::WideBar + 1, RectId::WideRow + 1, false,
                  "Saved game found.\nContinue saved puzzle?", RectId::WideRow}) {}

void ContinuePromptScreen::Confirm() {
    if (selected() == yesItem) {
        if (ContinueSavedGame(context)) {
            owner.Pop();
            owner.Push(ScreenId::Gameplay);
        } else {
            // The prompt stays under the message, so the player comes back to it and can still
            // choose a new game. A failed new game below does pop the prompt first.
            owner.Push(ScreenId::Message);
        }
        return;
    }
    const bool started = StartNewGame(context);
    owner.Pop();
    owner.Push(started ? ScreenId::Gameplay : ScreenId::Message);
}

void ContinuePromptScreen::Cancel() {
    owner.Pop();
}

SaveExitPromptScreen::SaveExitPromptScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, saveExitItems,
                 {QuadId::WideBar, RectId::WideRow, false}) {}

// Three pops fit a stack with this prompt on the pause menu on the game; opened from elsewhere,
// the prompt would remove the wrong screens.
void SaveExitPromptScreen::LeaveGame() {
    owner.Pop();
    owner.Pop();
    owner.Pop();
}

void SaveExitPromptScreen::Confirm() {
    if (selected() == saveItem) {
        if (SaveGame(context)) {
            LeaveGame();
        } else {
            // Nothing is popped when saving fails, so the game is still there after the message.
            owner.Push(ScreenId::Message);
        }
    } else if (selected() == exitItem) {
        LeaveGame();
    } else {
        owner.Pop();
    }
}

void SaveExitPromptScreen::Cancel() {
    owner.Pop();
}

} // namespace kradin
