#include "assets/themes.h"

#include <array>
#include <cmath>

namespace kradin::assets {
namespace {

// Smooth escape count of z -> z^2 + c from z0, or a negative number when the orbit stays bounded
// for maxIterations steps.
double EscapeTime(double zx, double zy, double cx, double cy, int maxIterations) {
    constexpr double bailout = 256.0;
    for (int n = 0; n < maxIterations; ++n) {
        const double x2 = zx * zx;
        const double y2 = zy * zy;
        if (x2 + y2 > bailout) {
            return n + 1.0 - std::log2(0.5 * std::log(x2 + y2));
        }
        zy = 2.0 * zx * zy + cy;
        zx = x2 - y2 + cx;
    }
    return -1.0;
}

// Points inside the main cardioid or the period-2 bulb never escape; skipping them keeps the
// views of the whole set quick.
bool InsideMainBodies(double cx, double cy) {
    const double xq = cx - 0.25;
    const double q = xq * xq + cy * cy;
    if (q * (q + xq) <= 0.25 * cy * cy) {
        return true;
    }
    return (cx + 1.0) * (cx + 1.0) + cy * cy <= 0.0625;
}

struct FractalView {
    double centreX, centreY, span; // span: width of the view on the complex plane
    double juliaX, juliaY;         // the Julia parameter c; unused for the Mandelbrot set
    int maxIterations;
    CosinePalette palette;
    double bandsPerEscape; // how fast the palette cycles with the escape count
    Rgba inside;
};

Picture PaintFractal(const SideRequest& request, const FractalView& view, bool julia) {
    const double w = request.width;
    const double h = request.height;
    const double scale = view.span / w;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        const double re = view.centreX + (x - 0.5 * w) * scale;
        const double im = view.centreY - (y - 0.5 * h) * scale;
        double escape;
        if (julia) {
            escape = EscapeTime(re, im, view.juliaX, view.juliaY, view.maxIterations);
        } else {
            escape =
                InsideMainBodies(re, im) ? -1.0 : EscapeTime(0.0, 0.0, re, im, view.maxIterations);
        }
        if (escape < 0.0) {
            return view.inside;
        }
        // Logarithmic banding keeps both the quick and the slow escapes colourful.
        return view.palette(std::log(escape + 1.0) * view.bandsPerEscape);
    });
    return canvas.ToPicture(false);
}

const CosinePalette fire{{0.5, 0.3, 0.2, 1}, {0.5, 0.4, 0.3, 1}, {1, 1, 1, 1}, {0.0, 0.1, 0.2, 1}};
const CosinePalette ocean{{0.3, 0.5, 0.6, 1}, {0.3, 0.4, 0.4, 1}, {1, 1, 1, 1}, {0.5, 0.3, 0.1, 1}};
const CosinePalette forest{
    {0.4, 0.5, 0.2, 1}, {0.4, 0.4, 0.2, 1}, {1, 1, 0.5, 1}, {0.3, 0.2, 0.2, 1}};
const CosinePalette orchid{
    {0.6, 0.3, 0.6, 1}, {0.4, 0.3, 0.4, 1}, {1, 1, 1, 1}, {0.0, 0.15, 0.3, 1}};
const CosinePalette ice{{0.6, 0.7, 0.8, 1}, {0.4, 0.3, 0.2, 1}, {1, 1, 1, 1}, {0.6, 0.6, 0.6, 1}};
const CosinePalette sunset{
    {0.6, 0.4, 0.4, 1}, {0.4, 0.3, 0.3, 1}, {1, 1, 1, 1}, {0.8, 0.9, 0.3, 1}};

} // namespace

Picture PaintJuliaGarden(const SideRequest& request) {
    static const std::array<FractalView, 6> views = {{
        {0.0, 0.0, 3.2, -0.8, 0.156, 300, fire, 0.9, Hex(0x1A0804)},
        {0.0, 0.0, 3.0, 0.285, 0.01, 300, ocean, 0.9, Hex(0x04101A)},
        {0.0, 0.0, 3.0, -0.4, 0.6, 300, forest, 0.9, Hex(0x0A1A06)},
        {0.0, 0.0, 3.2, -0.70176, -0.3842, 300, orchid, 0.9, Hex(0x14061A)},
        {0.0, 0.0, 2.8, 0.355, 0.355, 300, ice, 0.9, Hex(0x06101A)},
        {0.0, 0.0, 3.2, -0.835, -0.2321, 300, sunset, 0.9, Hex(0x1A0610)},
    }};
    return PaintFractal(request, views[static_cast<int>(request.side)], true);
}

Picture PaintMandelbrot(const SideRequest& request) {
    static const std::array<FractalView, 6> views = {{
        {-0.65, 0.0, 3.0, 0.0, 0.0, 300, fire, 0.9, Hex(0x000000)},
        {-0.722, 0.246, 0.02, 0.0, 0.0, 600, ocean, 0.9, Hex(0x000000)},
        {-0.748, 0.1, 0.0014, 0.0, 0.0, 1000, forest, 0.9, Hex(0x000000)},
        {-1.7548, 0.0, 0.045, 0.0, 0.0, 500, orchid, 0.9, Hex(0x000000)},
        {-0.761574, -0.0847596, 0.005, 0.0, 0.0, 800, ice, 0.9, Hex(0x000000)},
        {-0.1607, 1.0376, 0.03, 0.0, 0.0, 500, sunset, 0.9, Hex(0x000000)},
    }};
    return PaintFractal(request, views[static_cast<int>(request.side)], false);
}

} // namespace kradin::assets
