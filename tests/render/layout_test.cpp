/*
 * Checks the pixel rectangles and textured quads that ComputeLayout derives from a window size and
 * the skin's parameters. Tables of worked values cover two window sizes, and rectangles are
 * compared as text so that a failure shows all four edges. Further tests look at the raw vertices
 * of single quads and at a panel without width.
 */
#include "game/render/layout.h"

#include <gtest/gtest.h>

#include <map>

namespace kradin {
namespace {

// The maps are keyed by rectangle or quad index and may leave some out; only listed entries are
// compared. The quads map holds those with bounds of their own, while the others are checked
// against a rectangle.
struct Expected {
    int width;
    int height;
    std::map<int, LayoutRect> rects;
    std::map<int, LayoutRect> quads;
};

// The worked values at both window sizes with the default skin.
const Expected sizes[] = {
    {800,
     600,
     {{0, {250, 240, 550, 320}},  {1, {250, 320, 550, 400}},  {2, {250, 400, 550, 480}},
      {3, {250, 480, 550, 560}},  {4, {100, 100, 400, 180}},  {5, {100, 180, 400, 260}},
      {6, {100, 260, 400, 339}},  {7, {100, 339, 400, 419}},  {8, {100, 419, 400, 499}},
      {9, {100, 180, 700, 260}},  {10, {100, 260, 700, 339}}, {11, {100, 339, 700, 419}},
      {12, {400, 100, 700, 180}}, {17, {600, 0, 800, 200}},   {18, {600, 0, 800, 100}},
      {19, {600, 100, 800, 200}}, {20, {600, 200, 800, 400}}, {23, {600, 400, 800, 600}},
      {24, {600, 200, 800, 300}}, {25, {600, 300, 800, 400}}, {26, {620, 420, 780, 473}},
      {27, {620, 473, 780, 526}}, {28, {620, 526, 780, 580}}, {29, {0, 525, 600, 600}},
      {37, {0, 0, 600, 75}},      {30, {620, 280, 660, 320}}, {31, {660, 280, 700, 320}},
      {32, {700, 280, 740, 320}}, {33, {740, 280, 780, 320}}, {34, {620, 240, 660, 280}},
      {35, {620, 320, 660, 360}}, {36, {100, 50, 700, 150}},  {38, {100, 225, 700, 375}},
      {39, {100, 375, 700, 525}}},
     {{9, {229, 60, 270, 100}},
      {10, {229, 499, 270, 539}},
      {19, {529, 60, 570, 100}},
      {20, {529, 499, 570, 539}}}},
    {1024,
     768,
     {{0, {320, 308, 704, 410}},   {1, {320, 410, 704, 512}},   {2, {320, 512, 704, 614}},
      {3, {320, 614, 704, 716}},   {4, {128, 128, 512, 230}},   {5, {128, 230, 512, 332}},
      {6, {128, 332, 512, 435}},   {7, {128, 435, 512, 537}},   {8, {128, 537, 512, 639}},
      {9, {128, 230, 896, 332}},   {10, {128, 332, 896, 435}},  {11, {128, 435, 896, 537}},
      {12, {512, 128, 896, 230}},  {17, {768, 0, 1024, 256}},   {18, {768, 0, 1024, 128}},
      {19, {768, 128, 1024, 256}}, {20, {768, 256, 1024, 512}}, {23, {768, 512, 1024, 768}},
      {24, {768, 256, 1024, 384}}, {25, {768, 384, 1024, 512}}, {26, {793, 537, 998, 605}},
      {27, {793, 605, 998, 674}},  {28, {793, 674, 998, 742}},  {29, {0, 672, 768, 768}},
      {37, {0, 0, 768, 96}},       {30, {793, 358, 844, 409}},  {31, {844, 358, 896, 409}},
      {32, {896, 358, 947, 409}},  {33, {947, 358, 998, 409}},  {34, {793, 307, 844, 358}},
      {35, {793, 409, 844, 460}},  {36, {128, 64, 896, 192}},   {38, {128, 288, 896, 480}},
      {39, {128, 480, 896, 672}}},
     {{9, {294, 77, 345, 128}},
      {10, {294, 639, 345, 690}},
      {19, {678, 77, 729, 128}},
      {20, {678, 639, 729, 690}}}},
};

std::string Text(const LayoutRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

TEST(Layout, WorkedValuesAtBothWindowSizes) {
    // Neighbouring rows share an edge, so their heights can differ by a pixel: at 800x600
    // rectangle 5 spans 180 to 260, which is 80, and rectangle 6 spans 260 to 339, which is 79.
    for (const Expected& size : sizes) {
        const ScreenLayout layout = ComputeLayout(size.width, size.height, DefaultSkinParameters());
        for (const auto& [index, rect] : size.rects) {
            EXPECT_EQ(Text(layout.rects[index]), Text(rect))
                << size.width << "x" << size.height << " rectangle " << index;
        }
        for (const auto& [index, rect] : size.quads) {
            EXPECT_EQ(Text(QuadRect(layout, index)), Text(rect))
                << size.width << "x" << size.height << " quad " << index;
        }
        // Rectangles 21 and 22 are 24 and 25; quads sit on their rectangles.
        EXPECT_EQ(layout.rects[21], layout.rects[24]);
        EXPECT_EQ(layout.rects[22], layout.rects[25]);
        // Quad and rectangle numbers are separate, and several quads may lie on one rectangle: 22
        // and 24 both sit on 20, and 30 and 31 both on 30.
        const std::pair<int, int> quadOnRect[] = {{0, 0},   {3, 3},   {4, 4},   {11, 9},  {14, 12},
                                                  {21, 17}, {22, 20}, {24, 20}, {23, 23}, {25, 23},
                                                  {26, 26}, {29, 29}, {30, 30}, {31, 30}, {41, 35},
                                                  {42, 36}, {43, 37}};
        for (const auto& [quad, rect] : quadOnRect) {
            EXPECT_EQ(QuadRect(layout, quad), layout.rects[rect]) << "quad " << quad;
        }
    }
}

TEST(Layout, QuadsAreClockwiseTrianglePairsOverTheirSkinRegion) {
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    // Each quad takes six vertices, so quad 4 starts at vertex 24. It covers rectangle 4, from
    // (100, 100) to (400, 180).
    const InterfaceVertex* v = &layout.vertices[6 * 4];
    // The corners run top left, top right, bottom right, then top left, bottom right, bottom left,
    // which is clockwise with y pointing down. The texture coordinates are sixteenths and eighths,
    // exact in a float, so plain equality works.
    const float expected[6][4] = {{100, 100, 0.0f, 0.6875f},  {400, 100, 0.375f, 0.6875f},
                                  {400, 180, 0.375f, 0.875f}, {100, 100, 0.0f, 0.6875f},
                                  {400, 180, 0.375f, 0.875f}, {100, 180, 0.0f, 0.875f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][2]);
        EXPECT_EQ(v[i].v, expected[i][3]);
        EXPECT_EQ(v[i].z, 0.2f);
        // Positions are already in pixels, so a reciprocal w of 1 leaves them without perspective.
        EXPECT_EQ(v[i].rhw, 1.0f);
    }
    const InterfaceVertex* logo = &layout.vertices[6 * 42];
    // Vertex 2 is the bottom right corner. Reaching (1, 1) there means the logo's quad runs to the
    // far corner of its own picture.
    EXPECT_EQ(logo[2].u, 1.0f);
    EXPECT_EQ(logo[2].v, 1.0f);
}

TEST(Layout, AnInfoPanelWithoutWidthLeavesTheSideMapEmpty) {
    SkinParameters skin = DefaultSkinParameters();
    // The cells of the side map take their width from this panel. With the default skin cell 30
    // runs from 620 to 660; without width, left and right must meet.
    skin.infoPanel.w = 0.0f;
    const ScreenLayout layout = ComputeLayout(800, 600, skin);
    for (int cell = 30; cell <= 35; ++cell) {
        const LayoutRect& r = layout.rects[cell];
        EXPECT_EQ(r.left, r.right) << "cell " << cell;
    }
}

} // namespace
} // namespace kradin
