#pragma once

#include "game/puzzle/shuffle.h"

#include <string>

namespace kradin {

struct GameContext;

inline constexpr const char* lockVertexBufferMessage =
    "Error: Failed to lock puzzle vertex buffer!";

// Readies play on the loaded puzzle once its model and stateVector hold the position to play:
// the blocks go where the position says, the clock restarts (from zero for a new game), the box
// turns the side holding the space towards the viewer, and the side map is to be filled anew.
bool PreparePlay(GameContext& context, bool resetClock);

// Puts the finished game's time into the best times of its puzzle and difficulty, and the table
// into scores.kds.
void RecordBestTime(GameContext& context);

// "Easy", "Medium", "Hard" or "Impossible".
const char* DifficultyName(Difficulty difficulty);

// The play clock as the status panel shows it, "h:mm:ss".
std::string ClockText(float gameSeconds);

} // namespace kradin
