#pragma once

#include "game/render/skin_parameters.h"

#include <array>
#include <cstdint>

namespace kradin {

// A rectangle of the window in pixels; right and bottom are exclusive.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LayoutRect&) const = default;
};

// A region of the skin picture in texture coordinates (u to the right, v down).
struct SkinRegion {
    float uLeft;
    float vTop;
    float uRight;
    float vBottom;
};

// A pre-transformed, textured vertex of the interface.
struct InterfaceVertex {
    float x;
    float y;
    float z;
    float rhw;
    float u;
    float v;
};
static_assert(sizeof(InterfaceVertex) == 24);

inline constexpr int layoutRectCount = 40;
inline constexpr int skinQuadCount = 44;
inline constexpr int verticesPerQuad = 6;
inline constexpr int logoQuad = 42;

// The rectangles of every screen and the quads that put the skin's pictures in them, computed
// once from the window size and the skin.
struct ScreenLayout {
    std::array<LayoutRect, layoutRectCount> rects{};
    std::array<InterfaceVertex, skinQuadCount * verticesPerQuad> vertices{};
};

// The screen rectangle a quad covers, from its vertices.
LayoutRect QuadRect(const ScreenLayout& layout, int quad);

ScreenLayout ComputeLayout(int width, int height, const SkinParameters& skin);

} // namespace kradin
