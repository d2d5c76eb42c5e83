#pragma once

#include "assets/canvas.h"
#include "assets/font_face.h"
#include "formats/puzzle_file.h"
#include "platform/image/image.h"

#include <functional>

namespace kradin::assets {

// What a theme needs to paint one side of a bundled puzzle's box.
struct SideRequest {
    PuzzleSide side;
    int width;  // of the picture, pixels
    int height; // of the picture, pixels
    int resolutionWidth;
    int resolutionHeight;
    int resolutionDepth;
    const FontFace& font;
};

// Paints one side picture, opaque, at the requested size.
using ThemePainter = Picture (*)(const SideRequest& request);

Picture PaintSixSides(const SideRequest& request);    // colours and side names
Picture PaintLuckyDice(const SideRequest& request);   // die faces with pips and numbers
Picture PaintPatchwork(const SideRequest& request);   // six textile patterns
Picture PaintJuliaGarden(const SideRequest& request); // six Julia sets
Picture PaintFourSeasons(const SideRequest& request); // a valley through the seasons
Picture PaintTallTower(const SideRequest& request);   // sixteen labelled floors a side
Picture PaintSolarSystem(const SideRequest& request); // the Sun, the Moon and four planets
Picture PaintMandelbrot(const SideRequest& request);  // six views of the Mandelbrot set

// Sets every pixel of an opaque canvas from colourAt(x, y), x and y in pixels from the top left
// corner; with samples > 1 each pixel averages samples x samples points.
void ShadePixels(Canvas& canvas, const std::function<Rgba(double, double)>& colourAt,
                 int samples = 1);

// A cosine palette: a + b cos(2 pi (c t + d)), channel by channel.
struct CosinePalette {
    Rgba a, b, c, d;
    Rgba operator()(double t) const;
};

} // namespace kradin::assets
