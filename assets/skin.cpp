#include "assets/skin.h"

#include "assets/canvas.h"
#include "assets/cube_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace kradin::assets {
namespace {

// A region of the atlas and the size at which the game shows it in a 1024 x 768 window. Shapes
// are designed in those display units so that they keep their proportions on screen, however
// the region is stretched.
struct Region {
    double uLeft, vTop, uRight, vBottom;
    double displayWidth, displayHeight;

    int Left() const { return static_cast<int>(uLeft * skinAtlasSize); }
    int Top() const { return static_cast<int>(vTop * skinAtlasSize); }
    int Right() const { return static_cast<int>(uRight * skinAtlasSize); }
    int Bottom() const { return static_cast<int>(vBottom * skinAtlasSize); }
    double ScaleX() const { return displayWidth / (Right() - Left()); }
    double ScaleY() const { return displayHeight / (Bottom() - Top()); }
};

// The regions the game's layout reads from the atlas, with the display sizes of their quads.
constexpr Region statusPanel{0.0, 0.0, 0.25, 0.5, 256.0, 256.0};
constexpr Region infoPanel{0.25, 0.0, 0.5, 0.5, 256.0, 256.0};
constexpr Region menuPanel{0.5, 0.0, 0.75, 0.5, 256.0, 256.0};
constexpr Region infoPanelAlternative{0.75, 0.0, 1.0, 0.5, 256.0, 256.0};
constexpr Region menuPanelAlternative{0.75, 0.5, 1.0, 1.0, 256.0, 256.0};
constexpr Region wideBar{0.0, 0.5, 0.75, 0.6875, 768.0, 102.0};
constexpr Region button{0.0, 0.6875, 0.375, 0.875, 384.0, 102.0};
constexpr Region smallButton{0.375, 0.6875, 0.59375, 0.8125, 205.0, 68.0};
constexpr Region arrowUp{0.0, 0.875, 0.0625, 1.0, 51.0, 51.0};
constexpr Region arrowDown{0.0625, 0.875, 0.125, 1.0, 51.0, 51.0};
constexpr Region sideMarkWhole{0.125, 0.875, 0.1875, 1.0, 51.0, 51.0};
constexpr Region sideMarkUnsolved{0.1875, 0.875, 0.25, 1.0, 51.0, 51.0};

using Shape = std::function<double(Vec2)>;
using Paint = std::function<Rgba(Vec2)>;

// Coverage of a shape over one atlas pixel at display point p. The distance is measured in atlas
// pixels along the shape's gradient, so edges stay one pixel soft in either direction.
double Cover(const Shape& shape, Vec2 p, const Region& region) {
    const double d = shape(p);
    const double sx = region.ScaleX();
    const double sy = region.ScaleY();
    // Far from the edge the pixel is wholly outside or inside.
    if (d > 4.0 * (sx + sy)) {
        return 0.0;
    }
    if (d < -4.0 * (sx + sy)) {
        return 1.0;
    }
    const double h = 0.25 * std::min(sx, sy);
    const double gx = (shape({p.x + h, p.y}) - shape({p.x - h, p.y})) / (2.0 * h) * sx;
    const double gy = (shape({p.x, p.y + h}) - shape({p.x, p.y - h})) / (2.0 * h) * sy;
    const double slope = std::hypot(gx, gy);
    return EdgeCoverage(slope > 1e-9 ? d / slope : d / std::max(sx, sy));
}

void ForEachPixel(const Region& region, const std::function<void(int, int, Vec2)>& visit) {
    for (int y = region.Top(); y < region.Bottom(); ++y) {
        for (int x = region.Left(); x < region.Right(); ++x) {
            visit(x, y,
                  {(x - region.Left() + 0.5) * region.ScaleX(),
                   (y - region.Top() + 0.5) * region.ScaleY()});
        }
    }
}

void Fill(Canvas& canvas, const Region& region, const Shape& shape, const Paint& paint) {
    ForEachPixel(region, [&](int x, int y, Vec2 p) {
        const double coverage = Cover(shape, p, region);
        if (coverage > 0.0) {
            canvas.Paint(x, y, paint(p), coverage);
        }
    });
}

// A soft light or shadow outside a shape, fading out over width display units.
void Glow(Canvas& canvas, const Region& region, const Shape& shape, const Rgba& colour,
          double width) {
    ForEachPixel(region, [&](int x, int y, Vec2 p) {
        const double d = shape(p);
        if (d > 0.0 && d < width) {
            const double fade = 1.0 - d / width;
            canvas.Paint(x, y, colour, fade * fade);
        }
    });
}

// A band of the given width just inside the shape's edge.
Shape InnerRing(Shape shape, double inset, double width) {
    return [shape = std::move(shape), inset, width](Vec2 p) {
        return std::abs(shape(p) + inset + 0.5 * width) - 0.5 * width;
    };
}

Shape InsetBox(const Region& region, double inset, double radius) {
    const Vec2 centre{0.5 * region.displayWidth, 0.5 * region.displayHeight};
    const Vec2 half{0.5 * region.displayWidth - inset, 0.5 * region.displayHeight - inset};
    return [centre, half, radius](Vec2 p) { return SdRoundedBox(p, centre, half, radius); };
}

Paint VerticalGradient(const Region& region, std::vector<Rgba> stops) {
    const double height = region.displayHeight;
    return [stops = std::move(stops), height](Vec2 p) { return Gradient(stops, p.y / height); };
}

Paint Solid(const Rgba& colour) {
    return [colour](Vec2) { return colour; };
}

// Panels: dark smoked glass with a warm light edge.
const Rgba panelTop = Hex(0x2C2228, 0.80);
const Rgba panelBottom = Hex(0x110D11, 0.86);
const Rgba panelEdgeTop = Hex(0xF2DCBC, 0.80);
const Rgba panelEdgeBottom = Hex(0xA88C74, 0.50);
const Rgba warmLight = Hex(0xF2DCBC);

constexpr double panelInset = 5.0;
constexpr double panelRadius = 16.0;

void PaintPanel(Canvas& canvas, const Region& region) {
    const Shape body = InsetBox(region, panelInset, panelRadius);
    Glow(canvas, region, body, Hex(0x000000, 0.35), panelInset - 1.0);
    Fill(canvas, region, body, VerticalGradient(region, {panelTop, panelBottom}));
    // A faint sheen over the upper third, as on glass lit from above.
    const double sheenDepth = region.displayHeight / 3.0;
    Fill(canvas, region, body, [sheenDepth](Vec2 p) {
        return Hex(0xFFF0E0, 0.07 * (1.0 - SmoothStep(0.0, sheenDepth, p.y)));
    });
    Fill(canvas, region, InnerRing(body, 2.5, 1.0), Solid(Hex(0x000000, 0.45)));
    Fill(canvas, region, InnerRing(body, 0.0, 2.0),
         VerticalGradient(region, {panelEdgeTop, panelEdgeBottom}));
}

// A thin rule across the middle of a panel, between its upper and lower text.
void PaintDivider(Canvas& canvas, const Region& region) {
    const double y = 0.5 * region.displayHeight;
    const double left = 0.16 * region.displayWidth;
    const double right = 0.84 * region.displayWidth;
    const double width = region.displayWidth;
    Fill(
        canvas, region,
        [=](Vec2 p) {
            return DistanceToSegment(p, {left, y}, {right, y}) - 0.75;
        },
        [=](Vec2 p) {
            const double t = std::abs(p.x / width - 0.5) / 0.34;
            return WithAlpha(warmLight, 0.45 * (1.0 - t * t));
        });
}

// A shrunken copy of a quadrilateral, towards its centre.
std::array<Vec2, 4> Shrunk(const std::array<Vec2, 4>& quad, double factor) {
    Vec2 centre;
    for (const Vec2& corner : quad) {
        centre.x += 0.25 * corner.x;
        centre.y += 0.25 * corner.y;
    }
    std::array<Vec2, 4> out;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        out[i] = {centre.x + (quad[i].x - centre.x) * factor,
                  centre.y + (quad[i].y - centre.y) * factor};
    }
    return out;
}

// The game's emblem on the otherwise empty play-time menu panel: a box of three by three
// cubelets in isometric view, one block of its right face missing.
void PaintEmblem(Canvas& canvas, const Region& region) {
    const Vec2 centre{0.5 * region.displayWidth, 0.5 * region.displayHeight + 6.0};
    const double size = 0.24 * region.displayWidth;
    const double alphas[] = {0.30, 0.20, 0.12};
    ForEachCubeTile(size, [&](std::size_t face, const CubeFace& f, int i, int j) {
        const auto corner = [&](double a, double b) {
            return Vec2{centre.x + f.u.x * a / 3.0 + f.v.x * b / 3.0,
                        centre.y + f.u.y * a / 3.0 + f.v.y * b / 3.0};
        };
        const std::array<Vec2, 4> tile =
            Shrunk({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)}, 0.84);
        Fill(
            canvas, region, [tile](Vec2 p) { return SdPolygon(p, tile) - 1.0; },
            Solid(WithAlpha(warmLight, alphas[face])));
    });
}

// Highlight bars: warm amber with a glassy top and a thin dark outline.
struct BarStyle {
    std::vector<Rgba> body;
    Rgba glow;
    double radius;
};

const BarStyle brightBar{{Hex(0xFFE9A6), Hex(0xFFC858), Hex(0xF29A2E)}, Hex(0xFFB040, 0.45), 14.0};
// The wide bar also carries white text (title and caption strips), so it is a deeper amber that
// both black and white text read well on.
const BarStyle deepBar{
    {Hex(0xD8893A, 0.94), Hex(0xBB6A22, 0.94), Hex(0x9A5216, 0.94)}, Hex(0xE08A30, 0.35), 14.0};

void PaintBar(Canvas& canvas, const Region& region, const BarStyle& style) {
    constexpr double inset = 7.0;
    const Shape body = InsetBox(region, inset, style.radius);
    const double height = region.displayHeight;
    Glow(canvas, region, body, style.glow, inset - 1.0);
    Fill(canvas, region, body, VerticalGradient(region, style.body));
    const double glossEnd = 0.5 * height;
    Fill(canvas, region, body, [glossEnd](Vec2 p) {
        return Hex(0xFFF8E8, 0.28 * (1.0 - SmoothStep(inset, glossEnd, p.y)));
    });
    Fill(canvas, region, InnerRing(body, 1.5, 1.5),
         [height](Vec2 p) { return Hex(0xFFF6DC, 0.85 - 0.6 * SmoothStep(0.0, height, p.y)); });
    Fill(canvas, region, InnerRing(body, 0.0, 1.5), Solid(Hex(0x6A3406, 0.85)));
}

const std::vector<Rgba> markBody = {Hex(0xFFE59C), Hex(0xFFC050), Hex(0xEE962C)};
const Rgba markOutline = Hex(0x6A3406, 0.9);

void PaintArrow(Canvas& canvas, const Region& region, bool up) {
    const double w = region.displayWidth;
    const double h = region.displayHeight;
    const double tipY = up ? 0.24 * h : 0.76 * h;
    const double baseY = up ? 0.70 * h : 0.30 * h;
    const std::array<Vec2, 3> triangle = {Vec2{0.5 * w, tipY}, Vec2{0.80 * w, baseY},
                                          Vec2{0.20 * w, baseY}};
    const Shape arrow = [triangle](Vec2 p) { return SdPolygon(p, triangle) - 3.0; };
    Glow(canvas, region, arrow, Hex(0xFFB040, 0.40), 6.0);
    Fill(canvas, region, arrow, VerticalGradient(region, markBody));
    Fill(canvas, region, InnerRing(arrow, 0.0, 1.5), Solid(markOutline));
}

Shape MarkCell(const Region& region) {
    return InsetBox(region, 5.0, 7.0);
}

// A side that is whole: a lit tile with a check mark.
void PaintWholeMark(Canvas& canvas, const Region& region) {
    const Shape cell = MarkCell(region);
    Glow(canvas, region, cell, Hex(0xFFB040, 0.40), 4.0);
    Fill(canvas, region, cell, VerticalGradient(region, markBody));
    Fill(canvas, region, InnerRing(cell, 1.5, 1.2), Solid(Hex(0xFFF6DC, 0.7)));
    Fill(canvas, region, InnerRing(cell, 0.0, 1.5), Solid(markOutline));
    const double w = region.displayWidth;
    const double h = region.displayHeight;
    const Vec2 a{0.31 * w, 0.52 * h};
    const Vec2 b{0.44 * w, 0.65 * h};
    const Vec2 c{0.70 * w, 0.36 * h};
    Fill(
        canvas, region,
        [=](Vec2 p) {
            return std::min(DistanceToSegment(p, a, b), DistanceToSegment(p, b, c)) - 2.6;
        },
        Solid(Hex(0x4A2406, 0.95)));
}

// A side still scrambled: a dark tile with a dim edge and four small blocks, one missing.
void PaintUnsolvedMark(Canvas& canvas, const Region& region) {
    const Shape cell = MarkCell(region);
    Fill(canvas, region, cell, Solid(Hex(0x1A1418, 0.72)));
    Fill(canvas, region, InnerRing(cell, 0.0, 1.5), Solid(Hex(0xC8B4A0, 0.70)));
    const double w = region.displayWidth;
    const double h = region.displayHeight;
    const double block = 0.16 * w;
    const Vec2 centres[] = {{0.5 * w - 0.55 * block, 0.5 * h - 0.55 * block},
                            {0.5 * w - 0.55 * block, 0.5 * h + 0.55 * block},
                            {0.5 * w + 0.55 * block, 0.5 * h + 0.55 * block}};
    for (const Vec2& centre : centres) {
        Fill(
            canvas, region,
            [centre, block](Vec2 p) {
                return SdRoundedBox(p, centre, {0.5 * block - 0.5, 0.5 * block - 0.5}, 1.5);
            },
            Solid(WithAlpha(warmLight, 0.45)));
    }
}

} // namespace

Picture MakeSkin() {
    Canvas canvas(skinAtlasSize, skinAtlasSize);
    // The menu panel in pause and completion stays bare: the pause menu draws its selected
    // button over it and the completion screen none, so no screen shows a button it lacks.
    for (const Region& panel :
         {statusPanel, infoPanel, menuPanel, infoPanelAlternative, menuPanelAlternative}) {
        PaintPanel(canvas, panel);
    }
    PaintDivider(canvas, statusPanel);
    PaintDivider(canvas, infoPanelAlternative);
    PaintEmblem(canvas, menuPanel);
    PaintBar(canvas, wideBar, deepBar);
    PaintBar(canvas, button, brightBar);
    PaintBar(canvas, smallButton, brightBar);
    PaintArrow(canvas, arrowUp, true);
    PaintArrow(canvas, arrowDown, false);
    PaintWholeMark(canvas, sideMarkWhole);
    PaintUnsolvedMark(canvas, sideMarkUnsolved);
    return canvas.ToPicture(true);
}

} // namespace kradin::assets
