/*
 * Asks the questions that surround a saved game, each as a MenuScreen with its own table and
 * Confirm. The choice is told by its index and not by the screen named in the table, because
 * loading, shuffling and saving can fail and the outcome decides what happens to the stack.
 */
#include "game/menus/prompt_screens.h"

#include "game/play/play_session.h"
#include "game/shell/screen_stack.h"
#include "platform/i18n/translation.h"

#include <array>

namespace kradin {

namespace {

constexpr std::array<MenuItem, 2> continueItems = {{
    {N_("Yes"), ScreenId::Gameplay},
    {N_("No"), ScreenId::Gameplay},
}};
constexpr int yesItem = 0;

constexpr std::array<MenuItem, 3> saveExitItems = {{
    {N_("Save and Exit"), ScreenId::PuzzleSelect},
    {N_("Exit Without Saving"), ScreenId::PuzzleSelect},
    {N_("Cancel"), ScreenId::PauseMenu},
}};
constexpr int saveItem = 0;
constexpr int exitItem = 1;

} // namespace

// The heading takes the first wide row, so the items and their bars begin one row further on.
ContinuePromptScreen::ContinuePromptScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, continueItems,
                 {QuadId::WideBar + 1, RectId::WideRow + 1, false,
                  N_("Saved game found.\nContinue saved puzzle?"), RectId::WideRow}) {}

void ContinuePromptScreen::Confirm() {
    if (selected() == yesItem) {
        if (const Outcome<> continued = ContinueSavedGame(context); continued) {
            // The prompt goes before the game comes, so leaving the game does not lead back to
            // this question.
            owner.Pop();
            owner.Push(ScreenId::Gameplay);
        } else {
            owner.PushMessage(continued.message());
        }
        return;
    }
    const Outcome<> started = StartNewGame(context);
    // Popped whether or not the shuffle succeeded, so a failure is told over the screen that asked
    // for the game.
    owner.Pop();
    if (started) {
        owner.Push(ScreenId::Gameplay);
    } else {
        owner.PushMessage(started.message());
    }
}

void ContinuePromptScreen::Cancel() {
    owner.Pop();
}

SaveExitPromptScreen::SaveExitPromptScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, saveExitItems,
                 {QuadId::WideBar, RectId::WideRow, false}) {}

void SaveExitPromptScreen::LeaveGame() {
    // Counted while the game is still on the stack. The three pops after it rely on the prompt,
    // the pause menu and the game being the top three screens.
    CountSittingLeft(context);
    owner.Pop();
    owner.Pop();
    owner.Pop();
}

void SaveExitPromptScreen::Confirm() {
    if (selected() == saveItem) {
        // Only a completed save leaves the game; after a failure the prompt remains under the
        // message and the game is kept.
        if (const Outcome<> saved = SaveGame(context); saved) {
            LeaveGame();
        } else {
            owner.PushMessage(saved.message());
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
