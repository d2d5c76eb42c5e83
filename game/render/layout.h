#pragma once

#include "game/render/skin_parameters.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kradin {

// A rectangle of the window in pixels; right and bottom are exclusive.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LayoutRect&) const = default;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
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

// The layout's rectangles by what they hold; the later rows of a column, buttons or cells follow
// the first one named here.
enum class RectId : int {
    MainMenuRow = 0,   // 0..3
    LeftListRow = 4,   // 4..8
    WideRow = 9,       // 9..11
    RightListRow = 12, // 12..16
    StatusPanel = 17,
    Moves = 18,
    Time = 19,
    InfoPanel = 20,
    InfoUpperHalf = 21,
    InfoLowerHalf = 22,
    MenuPanel = 23,
    BestTime = 24,
    Difficulty = 25,
    MenuButton = 26, // 26..28
    Caption = 29,
    SideMapCell = 30, // 30..35, in side order
    Logo = 36,
    Title = 37,
    CreditsNotice = 38,
    CreditsSupport = 39,
};

// The skin quads by what they show.
enum class QuadId : int {
    MainMenuBar = 0, // 0..3
    LeftListBar = 4, // 4..8
    LeftArrowUp = 9,
    LeftArrowDown = 10,
    WideBar = 11,      // 11..13
    RightListBar = 14, // 14..18
    RightArrowUp = 19,
    RightArrowDown = 20,
    StatusPanel = 21,
    InfoPanel = 22,
    MenuPanel = 23,
    InfoPanelAlternative = 24,
    MenuPanelAlternative = 25,
    MenuButton = 26, // 26..28
    Caption = 29,
    // Side k's cell of the side map: 30 + 2k when the side is whole, 31 + 2k when it is not.
    SideMark = 30,
    Logo = 42,
    Title = 43,
};

// The n-th rectangle or quad of a group from its first.
constexpr RectId operator+(RectId first, int n) {
    return static_cast<RectId>(static_cast<int>(first) + n);
}
constexpr QuadId operator+(QuadId first, int n) {
    return static_cast<QuadId>(static_cast<int>(first) + n);
}

// The rectangles of every screen and the quads that put the skin's pictures in them, computed
// once from the window size and the skin.
struct ScreenLayout {
    std::array<LayoutRect, layoutRectCount> rects{};
    std::array<InterfaceVertex, skinQuadCount * verticesPerQuad> vertices{};
};

// The screen rectangle a quad covers, from its vertices.
LayoutRect QuadRect(const ScreenLayout& layout, int quad);

// Which of `count` rectangles from `first` holds the pixel (x, y), counted from 0; nothing when
// none does.
std::optional<int> RectAt(const ScreenLayout& layout, RectId first, int count, int x, int y);

ScreenLayout ComputeLayout(int width, int height, const SkinParameters& skin);

// The menu panel's buttons for a menu of `count` items: the layout's own three for three, else
// the span they cover shared evenly, top to bottom.
std::vector<LayoutRect> MenuPanelRows(const ScreenLayout& layout, int count);

} // namespace kradin
