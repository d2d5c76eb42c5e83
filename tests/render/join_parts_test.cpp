/*
 * Runs JoinParts over a table of rectangle pairs and compares the list it returns, order included,
 * with the expected one.
 */
#include "game/render/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace kradin {
namespace {

struct JoinCase {
    const char* what;
    gpu::Viewport a;
    gpu::Viewport b;
    std::vector<gpu::Viewport> parts;
};

// Rectangles are x, y, width, height. The pair a little apart covers 800 and its union 50 * 25 =
// 1250, so they join; the diagonal pair covers 200 against 10000 and stays two. A width of 0 alone
// makes a rectangle empty.
const JoinCase joinCases[] = {
    {"side by side, the union is the two", {10, 10, 20, 20}, {30, 10, 20, 20}, {{10, 10, 40, 20}}},
    {"a little apart, the union is under twice the two",
     {10, 10, 20, 20},
     {40, 15, 20, 20},
     {{10, 10, 50, 25}}},
    {"one inside the other", {0, 0, 100, 100}, {20, 30, 10, 10}, {{0, 0, 100, 100}}},
    {"far apart across the window, both",
     {100, 300, 40, 40},
     {600, 100, 200, 100},
     {{100, 300, 40, 40}, {600, 100, 200, 100}}},
    {"diagonal corners, both",
     {0, 0, 10, 10},
     {90, 90, 10, 10},
     {{0, 0, 10, 10}, {90, 90, 10, 10}}},
    {"an empty space's rectangle adds nothing",
     {5, 5, 0, 0},
     {600, 100, 200, 100},
     {{600, 100, 200, 100}}},
    {"an empty clock's rectangle adds nothing", {5, 5, 8, 8}, {600, 100, 0, 30}, {{5, 5, 8, 8}}},
};

TEST(JoinPartsTest, UnionWhereItCostsLittleMoreElseBoth) {
    for (const JoinCase& c : joinCases) {
        EXPECT_EQ(JoinParts(c.a, c.b), c.parts) << c.what;
    }
}

} // namespace
} // namespace kradin
