/*
 * Makes each screen through a table indexed by its id, and can open the stack on a game or a
 * replay instead of the menu. The factory handed to the stack adds the context it was built with.
 * A start that fails ends as a message on the same stack.
 */
#include "game/app/game_screens.h"

#include "game/menus/game_code_screen.h"
#include "game/menus/menu_screens.h"
#include "game/menus/message_screen.h"
#include "game/menus/statistics_screen.h"
#include "game/play/completion_screen.h"
#include "game/play/gameplay_screen.h"
#include "game/play/play_session.h"
#include "game/play/replay_screen.h"

#include <array>

namespace kradin {

namespace {

using MakeScreen = std::unique_ptr<Screen> (*)(ScreenStack&, GameContext&);

template <typename ScreenClass>
std::unique_ptr<Screen> Make(ScreenStack& owner, GameContext& context) {
    return std::make_unique<ScreenClass>(owner, context);
}

// In screen id order.
constexpr std::array<MakeScreen, screenCount> screenTable = {
    Make<MainMenuScreen>,       Make<OptionsMenuScreen>,
    Make<GameSettingsScreen>,   Make<ControllerSettingsScreen>,
    Make<CreditsScreen>,        Make<PuzzleSelectScreen>,
    Make<GameplayScreen>,       Make<PauseMenuScreen>,
    Make<CompletionScreen>,     Make<SoundSettingsScreen>,
    Make<SaveExitPromptScreen>, Make<ContinuePromptScreen>,
    Make<MessageScreen>,        Make<StatisticsScreen>,
    Make<GameCodeScreen>,       Make<ReplayScreen>,
};

} // namespace

// The context is held by reference, so it must outlive the factory. The id is an unchecked index:
// a new screen id needs its maker at the same place in the table.
ScreenStack::ScreenFactory GameScreens(GameContext& context) {
    return [&context](ScreenId id, ScreenStack& owner) {
        return screenTable[static_cast<std::size_t>(id)](owner, context);
    };
}

void StartStraightInPlay(GameContext& context, ScreenStack& stack, const PlayRequest& request) {
    stack.Pop();
    if (request.replay) {
        if (const Outcome<> watching = WatchReplay(context, stack, *request.replay); !watching) {
            stack.PushMessage(watching.message());
        }
        return;
    }
    // StartNewGame is given nothing but the context, so the difficulty has to be there before it.
    context.difficulty = request.difficulty;
    Outcome<> playing = LoadTrialPuzzle(context, request.puzzle);
    if (playing) {
        // Either step leaves its reason in `playing` for the message below.
        playing = request.seed ? StartSeededGame(context, *request.seed) : StartNewGame(context);
    }
    if (playing) {
        stack.Push(ScreenId::Gameplay);
    } else {
        stack.PushMessage(playing.message());
    }
}

} // namespace kradin
