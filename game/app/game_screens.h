#pragma once

#include "game/app/command_line.h"
#include "game/shell/screen_stack.h"

namespace kradin {

struct GameContext;

// Makes the game's own screen for each id.
ScreenStack::ScreenFactory GameScreens(GameContext& context);

// Starts straight in play on the requested puzzle, on trial, in place of the main menu. Nothing
// lies below the gameplay screen, so leaving that game empties the stack and ends the program;
// a puzzle that cannot be played shows its message, and dismissing it ends the program too. A
// requested replay is watched the same way, its puzzle taken from Puzzles/.
void StartStraightInPlay(GameContext& context, ScreenStack& stack, const PlayRequest& request);

} // namespace kradin
