/*
 * Paints each side of a puzzle with a pattern of its own, like the patches of a quilt, and sews a
 * dashed seam near the edges. PaintPatchwork picks the pattern by the side's number and calls it
 * with u and v as fractions of the width and height. The patterns multiply u by the aspect ratio,
 * so that one unit is the picture's height in both directions and shapes are not stretched.
 */
#include "assets/noise.h"
#include "assets/themes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kradin::assets {
namespace {

constexpr double pi = std::numbers::pi;

// A checkerboard twisted around the centre.
Rgba SwirledChecks(double u, double v, double aspect) {
    const double dx = (u - 0.5) * aspect;
    const double dy = v - 0.5;
    const double r = std::hypot(dx, dy);
    // The turn is 2.2 radians at the centre and fades outwards, to about 0.49 at r = 0.5.
    const double twist = 2.2 * std::exp(-3.0 * r);
    const double x = dx * std::cos(twist) - dy * std::sin(twist);
    const double y = dx * std::sin(twist) + dy * std::cos(twist);
    // Compared with 0 rather than 1, because a negative odd sum leaves a remainder of -1.
    const bool dark =
        (static_cast<int>(std::floor(x * 8.0)) + static_cast<int>(std::floor(y * 8.0))) % 2 != 0;
    const Rgba a = Mix(Hex(0x0E8A8A), Hex(0x0A4A6A), r * 1.4);
    const Rgba b = Mix(Hex(0xFFF2D8), Hex(0xF2C8A0), r * 1.4);
    return dark ? a : b;
}

// Concentric rings running through the rainbow.
Rgba Rings(double u, double v, double aspect) {
    const double r = std::hypot((u - 0.5) * aspect, v - 0.5);
    const CosinePalette rainbow{
        {0.55, 0.5, 0.5, 1}, {0.45, 0.45, 0.45, 1}, {1, 1, 1, 1}, {0.0, 0.33, 0.67, 1}};
    const double band = r * 9.0;
    const Rgba colour = rainbow(std::floor(band) / 9.0);
    // This is 0 in the middle of a ring and 0.5 at its borders, so the dark line fills the outer
    // tenth on either side.
    const double edge = std::abs(band - std::floor(band) - 0.5);
    return Mix(colour, Hex(0x1A1020), SmoothStep(0.40, 0.5, edge) * 0.8);
}

// Sweet-shop stripes on the diagonal.
Rgba CandyStripes(double u, double v, double aspect) {
    constexpr std::uint32_t colours[5] = {0xF24A6A, 0xFFF0E0, 0x4AB8F2, 0xFFE14A, 0x7AD65A};
    const double t = (u * aspect + v) * 6.0;
    const int band = static_cast<int>(std::floor(t));
    // The double modulo keeps the index in 0..4 for negative bands as well: -1 becomes 4.
    const Rgba colour = Hex(colours[((band % 5) + 5) % 5]);
    return Mix(colour, Hex(0x000000), 0.12 * (t - band));
}

// Dots growing from the top to the bottom on a navy ground.
Rgba PolkaDots(double u, double v, double aspect) {
    const double cells = 5.0;
    const double x = u * aspect * cells;
    const double y = v * cells * 1.0;
    const double row = std::floor(y);
    const double shifted = x + 0.5 * (static_cast<int>(row) % 2);
    const double fx = shifted - std::floor(shifted) - 0.5;
    const double fy = y - row - 0.5;
    // Grows from 0.12 to 0.38 of a cell; a radius under 0.5 keeps each dot whole inside its cell.
    const double radius = 0.12 + 0.26 * v;
    const Rgba ground = Mix(Hex(0x1A2A6A), Hex(0x0A1030), v);
    const Rgba dot = Mix(Hex(0xFFD84A), Hex(0xFF5A9A), v);
    return std::hypot(fx, fy) < radius ? dot : ground;
}

// Zigzag chevrons in autumn colours.
Rgba Chevrons(double u, double v, double aspect) {
    constexpr std::uint32_t colours[4] = {0x8A3A1A, 0xE87A2A, 0xFFE8C0, 0xC8502A};
    const double x = u * aspect * 6.0;
    // Falls from 0.5 at the cell borders to 0 in the middle, which bends the bands by up to 0.6 of
    // their thickness.
    const double zig = std::abs(x - std::floor(x) - 0.5);
    const double t = v * 7.0 + zig * 1.2;
    const int band = static_cast<int>(std::floor(t));
    return Hex(colours[((band % 4) + 4) % 4]);
}

// A tartan: woven stripes of green, navy and red.
Rgba Tartan(double u, double v, double aspect) {
    // Only the fraction of t counts, so the stripe sequence repeats at every whole number, four
    // times over the picture's height.
    const auto sett = [](double t) {
        const double f = t - std::floor(t);
        if (f < 0.30) {
            return 0; // green
        }
        if (f < 0.38) {
            return 2; // red
        }
        if (f < 0.70) {
            return 1; // navy
        }
        if (f < 0.74) {
            return 3; // yellow
        }
        return 1;
    };
    constexpr std::uint32_t threads[4] = {0x1A6A3A, 0x142050, 0xC81E2A, 0xF2D23A};
    const double x = u * aspect * 4.0;
    const double y = v * 4.0;
    const Rgba warp = Hex(threads[sett(x)]);
    const Rgba weft = Hex(threads[sett(y)]);
    // Twill: alternate which thread shows along diagonals.
    const double twill = std::fmod((u * aspect + v) * 160.0, 2.0);
    return Mix(warp, weft, twill < 1.0 ? 0.35 : 0.65);
}

using Pattern = Rgba (*)(double u, double v, double aspect);

// Indexed by the side's numeric value, which must lie in 0..5; reordering the entries moves
// patterns to other sides.
constexpr std::array<Pattern, 6> patterns = {SwirledChecks, Rings,    CandyStripes,
                                             PolkaDots,     Chevrons, Tartan};

} // namespace

Picture PaintPatchwork(const SideRequest& request) {
    const Pattern pattern = patterns[static_cast<int>(request.side)];
    const double w = request.width;
    const double h = request.height;
    const double aspect = w / h;
    Canvas canvas(request.width, request.height);
    ShadePixels(
        canvas,
        [&](double x, double y) {
            const Rgba colour = pattern(x / w, y / h, aspect);
            // Stitching around the edge of each patch.
            const double border = std::min(std::min(x, w - x), std::min(y, h - y));
            // The seam is 3 pixels wide. Along an edge x + y advances with the pixels, giving 9 of
            // thread and then 7 of gap.
            const bool stitch = border > 7.0 && border < 10.0 && std::fmod(x + y, 16.0) < 9.0;
            return stitch ? Mix(colour, Hex(0xFFF6E8), 0.8) : colour;
        },
        2);
    return canvas.ToPicture(false);
}

} // namespace kradin::assets
