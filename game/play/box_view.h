#pragma once

#include "game/play/box_mouse_rule.h"
#include "game/puzzle/commands.h"
#include "platform/math/matrix.h"

namespace kradin {

struct GameContext;

// How the three screens that show the box turn and zoom it: each rotate command turns the box a
// tenth of a half turn, or in step rotation a quarter turn over five frames during which other
// commands are lost; the zoom moves the camera; the mouse turns the box too. Each changes the
// play state's view and nothing else; each screen keeps its own.
class BoxViewControl {
public:
    // The command to act on: while a step turn runs, its rotation instead of what came.
    GameCommand Filter(GameCommand command) const;
    // Turns the box for a rotate command.
    void Rotate(GameContext& context, GameCommand command);
    void Zoom(GameContext& context, GameCommand command);
    GameCommand MouseMoved(GameContext& context, int centreX, int centreY, int x, int y);

private:
    int stepCounter_ = 0;
    GameCommand pendingRotation_ = GameCommand::None;
    BoxMouseRule mouse_;
};

bool IsRotateCommand(GameCommand command);
bool IsMoveCommand(GameCommand command);

// The turn one rotate command gives the box: a tenth of a half turn about one axis.
Matrix RotationForCommand(GameCommand command);

} // namespace kradin
