/*
 * Checks a block slide at chosen instants counted from a fixed clock value, so nothing waits on
 * real time. Start sets the beginning, Add gives each block its offset back to its old cell, and
 * At returns what is left of the offsets at a moment, or nothing once the slide has ended.
 */
#include "game/play/slide_animation.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

using namespace std::chrono_literals;

TEST(SlideAnimation, TheBlocksEaseTogetherFromTheirOldCellsIntoTheirNewOnes) {
    SlideAnimation animation(200);
    const auto start = SlideAnimation::Clock::time_point{} + 10s;
    animation.Start(start);
    animation.Add(7, {0.0f, -0.4f, 0.0f});
    animation.Add(8, {0.0f, -0.4f, 0.2f});
    struct Case {
        std::chrono::milliseconds elapsed;
        float remaining; // eased out: (1 - t)^3 of the way back
    };
    // In a 200 ms slide, 100 ms is t = 0.5 and leaves 0.5^3 = 0.125 of the offset; 150 ms leaves
    // 0.25^3.
    const Case cases[] = {{0ms, 1.0f}, {100ms, 0.125f}, {150ms, 0.015625f}};
    for (const Case& c : cases) {
        const std::vector<MovingBlock>& moving = animation.At(start + c.elapsed);
        ASSERT_EQ(moving.size(), 2u) << c.elapsed.count();
        EXPECT_EQ(moving[0].block, 7);
        EXPECT_EQ(moving[1].block, 8);
        EXPECT_NEAR(moving[0].offset.y, -0.4f * c.remaining, 1e-6f) << c.elapsed.count();
        EXPECT_EQ(moving[0].offset.x, 0.0f);
        EXPECT_NEAR(moving[1].offset.y, -0.4f * c.remaining, 1e-6f) << c.elapsed.count();
        EXPECT_NEAR(moving[1].offset.z, 0.2f * c.remaining, 1e-6f) << c.elapsed.count();
    }
    EXPECT_TRUE(animation.Running());
    // Over once its time is up, and stays over.
    EXPECT_TRUE(animation.At(start + 200ms).empty());
    // An earlier time asked for after the end must not bring the slide back.
    EXPECT_TRUE(animation.At(start + 150ms).empty());
    EXPECT_FALSE(animation.Running());
}

TEST(SlideAnimation, ANewCommandFinishesTheSlideAndNoTimeMeansAJump) {
    SlideAnimation animation(300);
    const auto start = SlideAnimation::Clock::time_point{} + 10s;
    animation.Start(start);
    animation.Add(3, {0.1f, 0.0f, 0.0f});
    animation.Finish();
    EXPECT_TRUE(animation.At(start + 1ms).empty());

    // With a duration of zero the blocks have arrived at the start itself.
    SlideAnimation jump(0);
    jump.Start(start);
    jump.Add(3, {0.1f, 0.0f, 0.0f});
    EXPECT_FALSE(jump.Running());
    EXPECT_TRUE(jump.At(start).empty());
}

} // namespace
} // namespace kradin
