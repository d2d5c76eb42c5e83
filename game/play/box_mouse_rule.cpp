/*
 * Turns a pointer's distance from a centre point into a turn of the box. In step rotation the
 * result is a command the caller must carry out; in free rotation the view is turned here.
 */
#include "game/play/box_mouse_rule.h"

#include "game/play/game_context.h"

#include <cstdlib>

namespace kradin {

namespace {

constexpr int stepThreshold = 5;

} // namespace

GameCommand DiscreteMouseCommand(int centreX, int centreY, int x, int y) {
    const int dx = centreX - x; // positive: the pointer went left
    const int dy = centreY - y; // positive: the pointer went up
    if (std::abs(dx) < stepThreshold && std::abs(dy) < stepThreshold) {
        return GameCommand::None;
    }
    if (std::abs(dx) > std::abs(dy)) {
        return dx > 0 ? GameCommand::RotateLeft : GameCommand::RotateRight;
    }
    return dy > 0 ? GameCommand::RotateUp : GameCommand::RotateDown;
}

GameCommand BoxMouseRule::MouseMoved(GameContext& context, int centreX, int centreY, int x, int y) {
    const OptionsBlock& options = context.config.options;
    if (!scaled_) {
        // Taken once, whichever rotation mode is on: a width of 800 gives 2 / 800 = 0.0025 for
        // each pixel.
        scaleX_ = 2.0f / static_cast<float>(options.screenWidth);
        scaleY_ = 2.0f / static_cast<float>(options.screenHeight);
        scaled_ = true;
    }
    if (options.freeRotation == 0) {
        return DiscreteMouseCommand(centreX, centreY, x, y);
    }
    const BoxTurn turn = FreeRotationTurn(centreX - x, centreY - y, scaleX_, scaleY_,
                                          context.config.controls.flipMouseX != 0,
                                          context.config.controls.flipMouseY != 0);
    TurnView(context.view, MatrixRotationYawPitchRoll(turn.yaw, turn.pitch, 0.0f));
    // The view has already turned, so None keeps the caller from turning it a second time.
    return GameCommand::None;
}

} // namespace kradin
