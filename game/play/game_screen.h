#pragma once

#include "game/play/game_context.h"
#include "game/shell/screen.h"

namespace kradin {

// A screen of the game: a shell screen that sees the whole game state.
class GameScreen : public Screen {
public:
    GameScreen(ScreenStack& ownerStack, GameContext& gameContext)
        : Screen(ownerStack, gameContext), context(gameContext) {}

protected:
    GameContext& context;
};

} // namespace kradin
