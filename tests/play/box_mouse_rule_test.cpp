/*
 * Checks how pointer movement turns the box, either as one step command per drag or as a free turn
 * in radians. Screen y grows downwards, so a negative dy means up.
 */
#include "game/play/box_mouse_rule.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(BoxMouseRule, StepRotationNeedsFivePixelsAndTiesGoVertical) {
    struct Case {
        int dx, dy; // pointer movement: + right, + down
        GameCommand command;
    };
    // The longer axis decides, and it must reach 5 pixels: 4, 4 gives nothing, -9, 8 goes left,
    // and 5, -5 is a tie that goes up.
    const Case cases[] = {
        {0, 0, GameCommand::None},        {4, 4, GameCommand::None},
        {-4, -4, GameCommand::None},      {5, -5, GameCommand::RotateUp},
        {5, 5, GameCommand::RotateDown},  {-5, 0, GameCommand::RotateLeft},
        {5, 0, GameCommand::RotateRight}, {-9, 8, GameCommand::RotateLeft},
        {0, -5, GameCommand::RotateUp},   {3, 7, GameCommand::RotateDown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiscreteMouseCommand(400, 300, 400 + c.dx, 300 + c.dy), c.command)
            << c.dx << ", " << c.dy;
    }
}

TEST(BoxMouseRule, FreeRotationTurnsAFullCircleAcrossTheWindowAndFlips) {
    const float scaleX = 2.0f / 800.0f;
    const float scaleY = 2.0f / 600.0f;
    // 800 pixels times 2 / 800 is 2, and each unit is half a circle.
    const BoxTurn left = FreeRotationTurn(800, 0, scaleX, scaleY, false, false);
    EXPECT_NEAR(left.yaw, 2.0f * 3.1415927f, 1e-5f);
    EXPECT_EQ(left.pitch, 0.0f);
    const BoxTurn flipped = FreeRotationTurn(800, 300, scaleX, scaleY, true, true);
    EXPECT_EQ(flipped.yaw, -left.yaw);
    EXPECT_NEAR(flipped.pitch, -3.1415927f, 1e-5f);
    // The last flag alone decides the sign of the pitch.
    EXPECT_EQ(FreeRotationTurn(0, 300, scaleX, scaleY, true, false).pitch, -flipped.pitch);
}

} // namespace
} // namespace kradin
