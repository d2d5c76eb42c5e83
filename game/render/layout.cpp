/*
 * Computes where everything in the interface stands for a given window size: rectangles for texts
 * and hit tests, and textured quads for drawing. ComputeLayout passes one LayoutBuilder through a
 * function for each group, and each function fills its own fixed indices in the two arrays. Those
 * numbers must agree with RectId and QuadId, by which the rest of the program finds its places.
 * Sizes start as fractions of the window or of a panel and become whole pixels only when stored.
 * QuadRect, RectAt and MenuPanelRows read a finished layout.
 */
#include "game/render/layout.h"

namespace kradin {

namespace {

// All quads share this depth. Their positions are already window pixels, so the value after it in
// each vertex, the reciprocal of w, is 1 and no perspective is applied.
constexpr float interfaceDepth = 0.2f;

// Regions are left, top, right and bottom as fractions of the skin picture, so they hold for a
// picture of any size: on one 1024 pixels wide, 0.25 is pixel 256.
constexpr SkinRegion statusPanelRegion{0.0f, 0.0f, 0.25f, 0.5f};
constexpr SkinRegion infoPanelRegion{0.25f, 0.0f, 0.5f, 0.5f};
constexpr SkinRegion menuPanelRegion{0.5f, 0.0f, 0.75f, 0.5f};
constexpr SkinRegion infoPanelAlternativeRegion{0.75f, 0.0f, 1.0f, 0.5f};
constexpr SkinRegion menuPanelAlternativeRegion{0.75f, 0.5f, 1.0f, 1.0f};
constexpr SkinRegion wideBarRegion{0.0f, 0.5f, 0.75f, 0.6875f};
constexpr SkinRegion buttonRegion{0.0f, 0.6875f, 0.375f, 0.875f};
constexpr SkinRegion smallButtonRegion{0.375f, 0.6875f, 0.59375f, 0.8125f};
constexpr SkinRegion arrowUpRegion{0.0f, 0.875f, 0.0625f, 1.0f};
constexpr SkinRegion arrowDownRegion{0.0625f, 0.875f, 0.125f, 1.0f};
constexpr SkinRegion sideMarkARegion{0.125f, 0.875f, 0.1875f, 1.0f};
constexpr SkinRegion sideMarkBRegion{0.1875f, 0.875f, 0.25f, 1.0f};
// The logo has a texture of its own, so its quad takes all of it rather than a part of the skin.
constexpr SkinRegion wholePicture{0.0f, 0.0f, 1.0f, 1.0f};

// The side map's cells as (column, row) of the cross-shaped net, in side order.
constexpr std::array<std::array<int, 2>, 6> sideMapCells = {
    {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 1}, {0, 3}}};

// Edges are worked out in double precision from 32-bit float fractions and bases, then cut
// toward zero, so they fall on exactly the pixels the original's arithmetic gave.
int Edge(double value) {
    // The fraction is dropped, not rounded: 320.7 becomes 320.
    return static_cast<int>(value);
}

// A rectangle whose edges are still fractional.
struct Span {
    double left;
    double top;
    double right;
    double bottom;
};

LayoutRect ToRect(const Span& span) {
    return {Edge(span.left), Edge(span.top), Edge(span.right), Edge(span.bottom)};
}

class LayoutBuilder {
public:
    // The window's size is kept as double so that the products below are worked out in double
    // precision.
    LayoutBuilder(int width, int height) : W(width), H(height) {}

    void Rect(int index, const Span& span) {
        layout.rects[static_cast<std::size_t>(index)] = ToRect(span);
    }

    void Quad(int index, const Span& span, const SkinRegion& region) {
        // Cutting to pixels before making the corners keeps the quad on exactly the same edges as
        // a rectangle made from the same span.
        const LayoutRect r = ToRect(span);
        const auto x0 = static_cast<float>(r.left);
        const auto y0 = static_cast<float>(r.top);
        const auto x1 = static_cast<float>(r.right);
        const auto y1 = static_cast<float>(r.bottom);
        // Two triangles sharing the diagonal from top left to bottom right. QuadRect relies on
        // vertex 0 being the top left corner and vertex 2 the bottom right.
        const InterfaceVertex corners[verticesPerQuad] = {
            {x0, y0, interfaceDepth, 1.0f, region.uLeft, region.vTop},
            {x1, y0, interfaceDepth, 1.0f, region.uRight, region.vTop},
            {x1, y1, interfaceDepth, 1.0f, region.uRight, region.vBottom},
            {x0, y0, interfaceDepth, 1.0f, region.uLeft, region.vTop},
            {x1, y1, interfaceDepth, 1.0f, region.uRight, region.vBottom},
            {x0, y1, interfaceDepth, 1.0f, region.uLeft, region.vBottom},
        };
        for (int i = 0; i < verticesPerQuad; ++i) {
            layout.vertices[static_cast<std::size_t>(index * verticesPerQuad + i)] = corners[i];
        }
    }

    void RectAndQuad(int rect, int quad, const Span& span, const SkinRegion& region) {
        Rect(rect, span);
        Quad(quad, span, region);
    }

    // A column of rows of height c from top T between left and right.
    static Span Row(double left, double right, float top, float rowHeight, int k) {
        // The bottom of row k is the same expression as the top of row k + 1, so after cutting to
        // pixels neighbouring rows meet without gap or overlap.
        return {left, top + static_cast<double>(k) * rowHeight, right,
                top + static_cast<double>(k + 1) * rowHeight};
    }

    // A skin rectangle on the window.
    Span Box(const SkinRect& p) const {
        return {W * double(p.x), H * double(p.y), W * double(p.x) + W * double(p.w),
                H * double(p.y) + H * double(p.h)};
    }
    Span UpperHalf(const SkinRect& p) const {
        Span span = Box(p);
        // LowerHalf uses this same expression for its top, so the two halves share one edge.
        span.bottom = H * double(p.y) + 0.5 * H * double(p.h);
        return span;
    }
    Span LowerHalf(const SkinRect& p) const {
        Span span = Box(p);
        span.top = H * double(p.y) + 0.5 * H * double(p.h);
        return span;
    }

    const double W;
    const double H;
    ScreenLayout layout;
};

// Narrowing to float is part of the result: edges are cut, not rounded, so a tiny change in a
// value near a whole number can move an edge by a pixel.
float AsFloat(double value) {
    return static_cast<float>(value);
}

// Four centred rows that end half a row above the bottom of the window, hence 4.5. For a height of
// 600 a row is 79.8, the first starts at 240.9 and the last ends at 560.1.
void MainMenuColumn(LayoutBuilder& b, float c) {
    const float bw = AsFloat(b.W * double(0.375f));
    const float left = AsFloat(b.W * double(0.5f) - 0.5 * bw);
    const float top = AsFloat(b.H - 4.5 * c);
    for (int k = 0; k < 4; ++k) {
        b.RectAndQuad(k, k, LayoutBuilder::Row(left, double(left) + bw, top, c, k), buttonRegion);
    }
}

// The five-row list columns, left (group 2) or right (group 4), with their scroll arrows.
void ListColumn(LayoutBuilder& b, float c, double columnLeft, int firstRect, int firstQuad) {
    // Fills five rectangles but seven quads from the given indices, since the two arrows have no
    // rectangle: firstQuad 4 takes quads 4 to 10.
    const float bw = AsFloat(b.W * double(0.375f));
    const float left = AsFloat(columnLeft);
    const float top = AsFloat(0.5 * b.H - 0.5 * (5.0 * c));
    for (int k = 0; k < 5; ++k) {
        b.RectAndQuad(firstRect + k, firstQuad + k,
                      LayoutBuilder::Row(left, double(left) + bw, top, c, k), buttonRegion);
    }
    const double aw = b.W * double(0.05f);
    const double ah = b.H * double(0.067f);
    const double centre = double(left) + 0.5 * bw;
    const double bottom = double(top) + 5.0 * c;
    // The arrows are centred on the column and lie outside the rows, one ending where the first
    // row starts and one starting where the last row ends. At 800 by 600 each is about 40 by 40.
    b.Quad(firstQuad + 5, {centre - 0.5 * aw, double(top) - ah, centre + 0.5 * aw, double(top)},
           arrowUpRegion);
    b.Quad(firstQuad + 6, {centre - 0.5 * aw, bottom, centre + 0.5 * aw, bottom + ah},
           arrowDownRegion);
}

// Three rows centred both ways. Rectangle and quad numbers differ by two from here because the
// left list used two more quads for its arrows.
void WideColumn(LayoutBuilder& b, float c) {
    const float bw = AsFloat(b.W * double(0.75f));
    const float left = AsFloat(b.W * double(0.5f) - 0.5 * bw);
    const float top = AsFloat(0.5 * b.H - 0.5 * (3.0 * c));
    for (int k = 0; k < 3; ++k) {
        b.RectAndQuad(9 + k, 11 + k, LayoutBuilder::Row(left, double(left) + bw, top, c, k),
                      wideBarRegion);
    }
}

void Panels(LayoutBuilder& b, const SkinParameters& skin) {
    b.RectAndQuad(17, 21, b.Box(skin.statusPanel), statusPanelRegion);
    b.Rect(18, b.UpperHalf(skin.statusPanel));
    b.Rect(19, b.LowerHalf(skin.statusPanel));
    b.RectAndQuad(20, 22, b.Box(skin.infoPanel), infoPanelRegion);
    // Covers the same pixels as quad 22 with another part of the skin, so either can be drawn in
    // that place; quad 25 pairs with quad 23 in the same way.
    b.Quad(24, b.Box(skin.infoPanel), infoPanelAlternativeRegion);
    b.Rect(21, b.UpperHalf(skin.infoPanel));
    b.Rect(22, b.LowerHalf(skin.infoPanel));
    b.RectAndQuad(23, 23, b.Box(skin.menuPanel), menuPanelRegion);
    b.Quad(25, b.Box(skin.menuPanel), menuPanelAlternativeRegion);
    b.Rect(24, b.UpperHalf(skin.infoPanel));
    b.Rect(25, b.LowerHalf(skin.infoPanel));
    b.RectAndQuad(29, 29, b.Box(skin.captionBar), wideBarRegion);
    b.RectAndQuad(37, 43, b.Box(skin.titleBar), wideBarRegion);
}

void MenuPanelButtons(LayoutBuilder& b, const SkinParameters& skin) {
    const SkinRect& panel = skin.menuPanel;
    // The margins are fractions of the window, not of the panel.
    const float marginX = AsFloat(b.W * double(skin.buttonMarginX));
    const float marginY = AsFloat(b.H * double(skin.buttonMarginY));
    const double left = b.W * double(panel.x) + marginX;
    const double right = left + (b.W * double(panel.w) - 2.0 * marginX);
    // Each button takes a third of the height left between the margins, with no gap between them:
    // a panel of 300 pixels with margins of 30 gives rows of 80.
    const float rowHeight = AsFloat((b.H * double(panel.h) - 2.0 * marginY) * double(0.33333334f));
    for (int k = 0; k < 3; ++k) {
        const double top = b.H * double(panel.y) + marginY + k * double(rowHeight);
        b.RectAndQuad(26 + k, 26 + k, {left, top, right, top + rowHeight}, smallButtonRegion);
    }
}

void SideMap(LayoutBuilder& b, const SkinParameters& skin) {
    const SkinRect& panel = skin.infoPanel;
    // A cell is a fifth of the panel each way. Four columns and half a cell of margin on each side
    // fill the width: on a panel 200 wide a cell is 40, and the net runs from 20 to 180.
    const double cw = 0.2 * (b.W * double(panel.w));
    const double ch = 0.2 * (b.H * double(panel.h));
    const double x0 = b.W * double(panel.x) + 0.5 * cw;
    const double y0 = b.H * double(panel.y);
    for (int cell = 0; cell < 6; ++cell) {
        const auto [column, row] = sideMapCells[static_cast<std::size_t>(cell)];
        const Span span{x0 + column * cw, y0 + row * ch, x0 + (column + 1) * cw,
                        y0 + (row + 1) * ch};
        b.Rect(30 + cell, span);
        // Both marks of a cell lie in the same place, so a screen can choose between them. Cell 3
        // has rectangle 33 and quads 36 and 37.
        b.Quad(30 + 2 * cell, span, sideMarkARegion);
        b.Quad(31 + 2 * cell, span, sideMarkBRegion);
    }
}

void Logo(LayoutBuilder& b) {
    const double lw = b.W * double(0.75f);
    const double left = b.W * double(0.5f) - 0.5 * lw;
    // The height follows from the width and not from the window's height, so the logo keeps its
    // proportions in a window of any shape. At 800 wide it is 600 by about 100, with half its
    // height left free above.
    const double lh = double(0.167f) * lw;
    const double top = 0.5 * lh;
    b.RectAndQuad(36, 42, {left, top, left + lw, top + lh}, wholePicture);
}

// Two boxes of a quarter of the window's height, one directly under the other, with rectangles but
// no quads. At a height of 600 they run from 225 to 375 and from 375 to 525.
void CreditsBoxes(LayoutBuilder& b) {
    const double left = b.W * double(0.125f);
    const double right = left + b.W * double(0.75f);
    const double top = b.H * double(0.375f);
    const double height = b.H * double(0.25f);
    b.Rect(38, {left, top, right, top + height});
    b.Rect(39, {left, top + height, right, top + 2.0 * height});
}

} // namespace

LayoutRect QuadRect(const ScreenLayout& layout, int quad) {
    const InterfaceVertex* v = &layout.vertices[static_cast<std::size_t>(quad * verticesPerQuad)];
    // The vertices were made from whole pixels, so the casts lose nothing.
    return {static_cast<int>(v[0].x), static_cast<int>(v[0].y), static_cast<int>(v[2].x),
            static_cast<int>(v[2].y)};
}

// Returns the offset from `first`, not the index in the layout: a hit on rectangle 6 when `first`
// is 4 gives 2. If rectangles overlap, the lowest one wins.
std::optional<int> RectAt(const ScreenLayout& layout, RectId first, int count, int x, int y) {
    for (int n = 0; n < count; ++n) {
        if (layout.rects[static_cast<std::size_t>(first + n)].Contains(x, y)) {
            return n;
        }
    }
    return std::nullopt;
}

std::vector<LayoutRect> MenuPanelRows(const ScreenLayout& layout, int count) {
    constexpr int buttons = 3;
    const auto button = [&](int k) {
        return layout.rects[static_cast<std::size_t>(RectId::MenuButton + k)];
    };
    std::vector<LayoutRect> rows;
    // With three rows the stored buttons are returned as they are, because dividing the height
    // again could differ from the drawn buttons by a pixel.
    if (count == buttons) {
        for (int k = 0; k < buttons; ++k) {
            rows.push_back(button(k));
        }
        return rows;
    }
    const LayoutRect first = button(0);
    const int top = first.top;
    const int height = button(buttons - 1).bottom - top;
    for (int k = 0; k < count; ++k) {
        // Multiplying before dividing keeps rounding from adding up, and the last row ends exactly
        // at the bottom: 241 pixels in 4 rows gives edges at 0, 60, 120, 180 and 241. A count of
        // zero never reaches the division.
        rows.push_back(
            {first.left, top + height * k / count, first.right, top + height * (k + 1) / count});
    }
    return rows;
}

ScreenLayout ComputeLayout(int width, int height, const SkinParameters& skin) {
    LayoutBuilder b(width, height);
    // The f suffix matters: 0.133 is rounded to float before it is widened, which gives a slightly
    // different number from the double 0.133.
    const float rowHeight = AsFloat(b.H * double(0.133f));
    MainMenuColumn(b, rowHeight);
    // The left column ends at the middle of the window, where the right one starts: at 800 wide
    // they run from 100 to 400 and from 400 to 700.
    ListColumn(b, rowHeight, b.W * double(0.5f) - double(AsFloat(b.W * double(0.375f))), 4, 4);
    WideColumn(b, rowHeight);
    ListColumn(b, rowHeight, b.W * double(0.5f), 12, 14);
    Panels(b, skin);
    MenuPanelButtons(b, skin);
    SideMap(b, skin);
    Logo(b);
    CreditsBoxes(b);
    return b.layout;
}

} // namespace kradin
