#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(FitBackBuffer, TheLargestBackBufferOfTheShapeThatTheAreaShowsAtItsOwnSize) {
    struct Case {
        int areaWidth, areaHeight, shapeWidth, shapeHeight;
        BackBufferSize expected;
    };
    const Case cases[] = {
        {1200, 900, 800, 600, {1200, 900}},  // the same shape: the whole area
        {1400, 900, 800, 600, {1200, 900}},  // wider: bars left and right
        {1200, 1000, 800, 600, {1200, 900}}, // taller: bars above and below
        {2560, 1440, 800, 600, {1920, 1440}},
        {1920, 1080, 1024, 768, {1440, 1080}},
        {641, 480, 800, 600, {640, 480}},
        {1001, 751, 1024, 768, {1001, 750}}, // truncated, never larger than the area
        {800, 500, 800, 500, {800, 500}},
        {640, 480, 16384, 1, {640, 1}}, // no row is lost to the shape
        {0, 480, 800, 600, {1, 1}},     // a window with nothing to draw in yet
        {800, 600, 0, 600, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitBackBuffer(c.areaWidth, c.areaHeight, c.shapeWidth, c.shapeHeight), c.expected)
            << c.areaWidth << "x" << c.areaHeight << " for " << c.shapeWidth << "x"
            << c.shapeHeight;
    }
}

} // namespace
} // namespace kradin
