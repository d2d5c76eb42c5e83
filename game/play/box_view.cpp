/*
 * Turns and zooms the box for the screens that show it. A caller passes its command through
 * Filter, then gives a rotate command to Rotate. stepCounter_ and pendingRotation_ link the two:
 * Rotate starts a step turn and counts it down, and Filter repeats the rotation until the count is
 * 0.
 */
#include "game/play/box_view.h"

#include "game/play/game_context.h"
#include "game/render/display.h"

namespace kradin {

namespace {

constexpr float tenthOfHalfTurn = 0.31415927f;
// The first command turns the box once and four repeats follow: 5 turns of 18 degrees make the 90
// of a quarter turn.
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
        return MatrixIdentity();
    }
}

GameCommand BoxViewControl::Filter(GameCommand command) const {
    return stepCounter_ > 0 ? pendingRotation_ : command;
}

void BoxViewControl::Rotate(GameContext& context, GameCommand command,
                            const std::function<void()>& redraw) {
    if (context.config.options.freeRotation == 0) {
        // The first command sets the counter to 4 and the next four calls count 3, 2, 1, 0; then
        // Filter lets new commands through.
        if (stepCounter_ > 0) {
            --stepCounter_;
        } else {
            stepCounter_ = stepRotationRepeats;
            pendingRotation_ = command;
        }
    }
    Display* display = context.display;
    // The counter has moved by now, so a step turn also runs out without a display.
    if (display == nullptr) {
        return;
    }
    gpu::Device& device = display->device();
    const Matrix world =
        MatrixMultiply(device.GetTransform(gpu::TransformKind::World), RotationForCommand(command));
    // Set before redraw, so that the frame drawn there can show this turn; the view sides are
    // updated after it.
    device.SetTransform(gpu::TransformKind::World, world);
    display->worldMatrix = world;
    redraw();
    UpdateViewSides(context.view, world, display->cameraEye, display->cameraTarget,
                    display->cameraUp);
}

void BoxViewControl::Zoom(GameContext& context, GameCommand command) {
    if (Display* display = context.display) {
        command == GameCommand::ZoomIn ? display->ZoomIn() : display->ZoomOut();
    }
}

GameCommand BoxViewControl::MouseMoved(GameContext& context, int centreX, int centreY, int x,
                                       int y) {
    return mouse_.MouseMoved(context, centreX, centreY, x, y);
}

} // namespace kradin
