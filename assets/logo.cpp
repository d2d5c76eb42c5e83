/*
 * Draws the logo: the title in the middle with a small isometric cube on either side. The title's
 * measured width sets where the cubes go, so the text is rendered to a mask before anything is
 * placed. Each cube is built in layers, first a blurred halo, then a dark silhouette, then the
 * coloured tiles. The halo repeats the title's glow and shadow settings by hand, so the two sets
 * of numbers have to be changed together.
 */
#include "assets/logo.h"

#include "assets/canvas.h"
#include "assets/cube_tiles.h"
#include "assets/effects.h"

#include <array>
#include <cmath>

namespace kradin::assets {
namespace {

const Rgba outlineColour = Hex(0x2E0806);

void FillPolygon(Canvas& canvas, std::span<const Vec2> corners, const Rgba& colour) {
    // The start values are reversed, so the first corner replaces them all; with no corners the
    // loops below do not run.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    // Two spare pixels around the bounds leave room for the soft edge, and the clamping lets a
    // polygon hang over the canvas border.
    for (int y = std::max(0, static_cast<int>(top) - 2);
         y < std::min(canvas.Height(), static_cast<int>(bottom) + 3); ++y) {
        for (int x = std::max(0, static_cast<int>(left) - 2);
             x < std::min(canvas.Width(), static_cast<int>(right) + 3); ++x) {
            canvas.Paint(x, y, colour, EdgeCoverage(SdPolygon({x + 0.5, y + 0.5}, corners)));
        }
    }
}

std::array<Vec2, 6> CubeSilhouette(Vec2 centre, double size) {
    // The arc cosine of -1 is pi, so this is the cosine of 30 degrees: size 76 gives about 65.8
    // from the centre to the side edges.
    const double across = size * std::cos(std::acos(-1.0) / 6.0);
    // The hexagon is larger than the cube by this margin, which shows as a dark rim around the
    // tiles.
    const double outline = 0.07 * size;
    return {Vec2{centre.x, centre.y - size - outline},
            Vec2{centre.x + across + outline, centre.y - 0.5 * size - 0.5 * outline},
            Vec2{centre.x + across + outline, centre.y + 0.5 * size + 0.5 * outline},
            Vec2{centre.x, centre.y + size + outline},
            Vec2{centre.x - across - outline, centre.y + 0.5 * size + 0.5 * outline},
            Vec2{centre.x - across - outline, centre.y - 0.5 * size - 0.5 * outline}};
}

// The same warm glow and drop shadow around the cube as around the title.
void PaintCubeHalo(Canvas& canvas, Vec2 centre, double size) {
    // The extra 40 pixels give the blurs room to fade out before the mask ends. Size 76 gives a
    // reach of 138 and a mask 276 pixels square.
    const int reach = static_cast<int>(1.3 * size) + 40;
    const int left = static_cast<int>(centre.x) - reach;
    const int top = static_cast<int>(centre.y) - reach;
    Mask silhouette(2 * reach, 2 * reach);
    const auto corners = CubeSilhouette(centre, size);
    for (int y = 0; y < silhouette.height; ++y) {
        for (int x = 0; x < silhouette.width; ++x) {
            silhouette.At(x, y) = EdgeCoverage(SdPolygon({left + x + 0.5, top + y + 0.5}, corners));
        }
    }
    // Radii 9 and 5 match glowRadius and shadowBlur in MakeLogo, as do the colours and the offset
    // used below.
    const Mask glow = Blur(silhouette, 9);
    const Mask shadow = Blur(silhouette, 5);
    for (int y = 0; y < silhouette.height; ++y) {
        for (int x = 0; x < silhouette.width; ++x) {
            const int cx = left + x;
            const int cy = top + y;
            if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height()) {
                continue;
            }
            // The gain strengthens the blurred glow near the cube; the cap keeps coverage from
            // passing 1.
            canvas.Paint(cx, cy, Hex(0xFF8A20, 0.55), std::min(1.0, 1.6 * glow.At(x, y)));
            // Reading 6 left and 9 up moves the shadow right and down. The test keeps those reads
            // inside the mask.
            if (x >= 6 && y >= 9) {
                canvas.Paint(cx, cy, Hex(0x000000, 0.75), shadow.At(x - 6, y - 9));
            }
        }
    }
}

// A box of three by three cubelets in isometric view, one block of its right face missing.
void PaintCube(Canvas& canvas, Vec2 centre, double size) {
    // This goes under the tiles, so the seams and any place without a tile show the dark colour.
    FillPolygon(canvas, CubeSilhouette(centre, size), outlineColour);

    struct Shade {
        Rgba light, dark;
    };
    // One pair per face, indexed by the face number, so the order sets which face looks brightest.
    const Shade shades[] = {
        {Hex(0xFFF0B0), Hex(0xFFD060)},
        {Hex(0xFFC040), Hex(0xE08A20)},
        {Hex(0xD07020), Hex(0x9A4810)},
    };
    ForEachCubeTile(size, [&](std::size_t face, const CubeFace& f, int i, int j) {
        const auto corner = [&](double a, double b) {
            // Tiles shrink a little towards their own centre to leave dark seams.
            const double ca = i + 0.5 + (a - i - 0.5) * 0.86;
            // For tile 0 the edges 0 and 1 become 0.07 and 0.93, so neighbouring tiles are 0.14 of
            // a tile apart.
            const double cb = j + 0.5 + (b - j - 0.5) * 0.86;
            // No face has an offset of its own: each starts at the cube's centre, where the faces
            // meet, and is spanned by its two edge vectors.
            return Vec2{centre.x + (f.u.x * ca + f.v.x * cb) / 3.0,
                        centre.y + (f.u.y * ca + f.v.y * cb) / 3.0};
        };
        const std::array<Vec2, 4> tile = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                          corner(i, j + 1)};
        // With i and j from 0 to 2 the blend runs from 0 at the centre corner to 1 at the far one;
        // tile (1, 2) gets 0.75.
        FillPolygon(canvas, tile, Mix(shades[face].light, shades[face].dark, (i + j) / 4.0));
    });
}

} // namespace

Picture MakeLogo(const FontFace& titleFont) {
    Canvas canvas(logoWidth, logoHeight);
    const TextMask title = titleFont.RenderToFit("KRADIN", 900, 160, 14);
    const double cubeSize = 76.0;
    const double gap = 56.0;
    const double centreY = 0.5 * logoHeight;
    const double textLeft = 0.5 * (logoWidth - title.width);
    // Measured from the logo's middle to a cube's middle: a title 800 wide gives 400 + 56 + 76 =
    // 532.
    const double cubeOffset = 0.5 * title.width + gap + cubeSize;

    TextStyle style;
    style.fill = {Hex(0xFFF4C4), Hex(0xFFD35A), Hex(0xF59A2A), Hex(0xC85A12)};
    style.outline = outlineColour;
    style.outlineWidth = 7.0;
    style.glow = Hex(0xFF8A20, 0.55);
    style.glowRadius = 9;
    style.shadow = Hex(0x000000, 0.75);
    style.shadowOffset = {6.0, 9.0};
    style.shadowBlur = 5;
    StampText(canvas, title, static_cast<int>(textLeft),
              static_cast<int>(std::lround(centreY - 0.5 * title.height)), style);

    // The same offset with both signs keeps the logo symmetric. The halo must come before its
    // cube, or it would tint the tiles.
    for (const double side : {-1.0, 1.0}) {
        PaintCubeHalo(canvas, {0.5 * logoWidth + side * cubeOffset, centreY}, cubeSize);
        PaintCube(canvas, {0.5 * logoWidth + side * cubeOffset, centreY}, cubeSize);
    }
    return canvas.ToPicture(true);
}

} // namespace kradin::assets
