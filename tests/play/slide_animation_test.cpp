/*
 * Checks the offset at which a sliding block is drawn while it moves into the space. The tests
 * pass in their own time points, so nothing waits on a real clock.
 */
#include "game/play/slide_animation.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

using namespace std::chrono_literals;

TEST(SlideAnimation, TheBlockEasesFromItsOldCellIntoTheSpace) {
    SlideAnimation animation(200);
    const auto start = SlideAnimation::Clock::time_point{} + 10s;
    animation.Start(7, {0.0f, -0.4f, 0.0f}, start);
    struct Case {
        std::chrono::milliseconds elapsed;
        float offsetY; // eased out: (1 - t)^3 of the way back
    };
    // Halfway, at 100 of 200 ms, 0.5 cubed is 0.125 and -0.4 * 0.125 = -0.05; at 150 ms, 0.25
    // cubed gives -0.00625.
    const Case cases[] = {{0ms, -0.4f}, {100ms, -0.05f}, {150ms, -0.00625f}};
    for (const Case& c : cases) {
        const auto moving = animation.At(start + c.elapsed);
        ASSERT_TRUE(moving.has_value()) << c.elapsed.count();
        EXPECT_EQ(moving->block, 7);
        EXPECT_NEAR(moving->offset.y, c.offsetY, 1e-6f) << c.elapsed.count();
        EXPECT_EQ(moving->offset.x, 0.0f);
    }
    // Over once its time is up, and stays over.
    EXPECT_FALSE(animation.At(start + 200ms).has_value());
    // The call at 200 ms ended the slide, so even an earlier time now finds none.
    EXPECT_FALSE(animation.At(start + 150ms).has_value());
}

TEST(SlideAnimation, ANewCommandFinishesTheSlideAndNoTimeMeansAJump) {
    SlideAnimation animation(300);
    const auto start = SlideAnimation::Clock::time_point{} + 10s;
    animation.Start(3, {0.1f, 0.0f, 0.0f}, start);
    animation.Finish();
    EXPECT_FALSE(animation.At(start + 1ms).has_value());

    SlideAnimation jump(0);
    jump.Start(3, {0.1f, 0.0f, 0.0f}, start);
    EXPECT_FALSE(jump.At(start).has_value());
}

} // namespace
} // namespace kradin
