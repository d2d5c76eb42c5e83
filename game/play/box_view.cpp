/*
 * Applies rotate and zoom commands to the view in the context, spreading a step turn over several
 * frames. Callers pass each command through Filter first and give Rotate the result, since the
 * counter and the pending rotation tie the two together.
 */
#include "game/play/box_view.h"

#include "game/play/game_context.h"

namespace kradin {

namespace {

constexpr float tenthOfHalfTurn = 0.31415927f;
// Repeats after the first turn: 1 + 4 turns of 18 degrees make the quarter of 90.
constexpr int stepRotationRepeats = 4;

} // namespace

bool IsRotateCommand(GameCommand command) {
    return command == GameCommand::RotateUp || command == GameCommand::RotateDown ||
           command == GameCommand::RotateLeft || command == GameCommand::RotateRight;
}

bool IsMoveCommand(GameCommand command) {
    return command == GameCommand::MoveUp || command == GameCommand::MoveDown ||
           command == GameCommand::MoveLeft || command == GameCommand::MoveRight;
}

Matrix RotationForCommand(GameCommand command) {
    switch (command) {
    case GameCommand::RotateUp:
        return MatrixRotationYawPitchRoll(0.0f, tenthOfHalfTurn, 0.0f);
    case GameCommand::RotateDown:
        return MatrixRotationYawPitchRoll(0.0f, -tenthOfHalfTurn, 0.0f);
    case GameCommand::RotateLeft:
        return MatrixRotationYawPitchRoll(tenthOfHalfTurn, 0.0f, 0.0f);
    case GameCommand::RotateRight:
        return MatrixRotationYawPitchRoll(-tenthOfHalfTurn, 0.0f, 0.0f);
    default:
        // Any other command leaves the box as it is.
        return MatrixIdentity();
    }
}

GameCommand BoxViewControl::Filter(GameCommand command) const {
    return stepCounter_ > 0 ? pendingRotation_ : command;
}

void BoxViewControl::Rotate(GameContext& context, GameCommand command) {
    if (context.config.options.freeRotation == 0) {
        // The first call sets the counter to 4 and turns; the next four take it to 0, turning each
        // time. Filter then lets new commands through again.
        if (stepCounter_ > 0) {
            --stepCounter_;
        } else {
            stepCounter_ = stepRotationRepeats;
            pendingRotation_ = command;
        }
    }
    TurnView(context.view, RotationForCommand(command));
}

void BoxViewControl::Zoom(GameContext& context, GameCommand command) {
    StepZoom(context.view, command == GameCommand::ZoomIn);
}

GameCommand BoxViewControl::MouseMoved(GameContext& context, int centreX, int centreY, int x,
                                       int y) {
    return mouse_.MouseMoved(context, centreX, centreY, x, y);
}

} // namespace kradin
