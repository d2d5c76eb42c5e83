#pragma once

#include "game/puzzle/commands.h"
#include "game/puzzle/view_orientation.h"

namespace kradin {

struct GameContext;

// The box screens' mouse rule in step rotation: a move of 5 pixels or more from the centre turns
// the box a quarter; the longer axis wins, ties going to the vertical.
GameCommand DiscreteMouseCommand(int centreX, int centreY, int x, int y);

// The mouse rule shared by the three screens that show the box; each keeps its own scale,
// taken from the window size on first use. In free rotation the box turns with the pointer
// (a move across the whole width is a full turn) and the sides facing the viewer are updated.
class BoxMouseRule {
public:
    GameCommand MouseMoved(GameContext& context, int centreX, int centreY, int x, int y);

private:
    bool scaled_ = false;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
};

} // namespace kradin
