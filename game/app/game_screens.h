#pragma once

#include "game/shell/screen_stack.h"

namespace kradin {

struct GameContext;

// Makes the game's own screen for each id.
ScreenStack::ScreenFactory GameScreens(GameContext& context);

} // namespace kradin
