#include "game/menus/prompt_screens.h"

#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"

#include <array>
#include <ctime>

namespace kradin {

namespace {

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

std::filesystem::path CurrentSavePath(const GameContext& context) {
    return SaveFilePath(context.gameFolder, context.puzzle.currentFileName, context.difficulty);
}

// The saved game, checked whole, as the position to play.
bool ContinueSavedGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    SavedGame saved;
    if (!ReadSavedGame(CurrentSavePath(context), puzzle.currentHeader, puzzle.shell, saved,
                       context.messageText)) {
        return false;
    }
    puzzle.stateVector = saved.stateVector;
    puzzle.moveCount = saved.moveCount;
    context.clock.gameSeconds = saved.gameSeconds;
    return PreparePlay(context, false);
}

bool StartNewGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.moveCount = 0;
    ShuffleNewGame(puzzle.shell, context.difficulty, context.random, std::time(nullptr),
                   puzzle.stateVector);
    return PreparePlay(context, true);
}

} // namespace

ContinuePromptScreen::ContinuePromptScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, continueItems,
                 {12, 10, false, "Saved game found.\nContinue saved puzzle?", 9}) {}

void ContinuePromptScreen::Confirm() {
    if (selected() == yesItem) {
        if (ContinueSavedGame(context)) {
            owner.Pop();
            owner.Push(ScreenId::Gameplay);
        } else {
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
    : MenuScreen(ownerStack, gameContext, saveExitItems, {11, 9, false}) {}

void SaveExitPromptScreen::LeaveGame() {
    owner.Pop();
    owner.Pop();
    owner.Pop();
}

void SaveExitPromptScreen::Confirm() {
    const LoadedPuzzle& puzzle = context.puzzle;
    if (selected() == saveItem) {
        if (WriteSavedGame(CurrentSavePath(context), puzzle.currentHeader, puzzle.shell,
                           puzzle.moveCount, context.clock.gameSeconds, context.messageText)) {
            LeaveGame();
        } else {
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
