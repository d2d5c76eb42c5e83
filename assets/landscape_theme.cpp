#include "assets/noise.h"
#include "assets/themes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kradin::assets {
namespace {

constexpr double pi = std::numbers::pi;

// The four walls form one panorama: a wall's pixels continue where the previous wall's end, and
// every ridge repeats exactly once around the box, so the hills meet at every corner.
struct Panorama {
    double offset;    // where this wall starts along the way round, pixels
    double perimeter; // the whole way round, pixels
    double height;    // of the walls, pixels
};

// A ridge line: its height above the bottom of the wall, in pixels, at a point of the way round.
double Ridge(const Panorama& view, double along, double base, double amplitude,
             std::uint32_t seed) {
    constexpr int frequencies[] = {2, 3, 5, 8, 13, 21, 34, 55};
    double sum = 0.0;
    double weight = 1.0;
    for (const int k : frequencies) {
        const double phase = 2.0 * pi * HashUnit(k, 0, 0, seed);
        sum += weight * std::sin(2.0 * pi * k * along / view.perimeter + phase);
        weight *= 0.62;
    }
    return view.height * (base + amplitude * sum / 2.0);
}

// The three ridges of a wall, from the top of the wall down, one entry a pixel column.
struct Ridges {
    std::vector<double> far, middle, near;
};

Ridges TraceRidges(const Panorama& view, int width) {
    Ridges ridges;
    for (int x = 0; x < width; ++x) {
        const double along = view.offset + x + 0.5;
        ridges.far.push_back(view.height - Ridge(view, along, 0.5, 0.16, 5));
        ridges.middle.push_back(view.height - Ridge(view, along, 0.34, 0.1, 13));
        ridges.near.push_back(view.height - Ridge(view, along, 0.2, 0.05, 23));
    }
    return ridges;
}

// Pines standing on the nearest ridge, in winter.
struct Pine {
    double x, base, height;
};

std::vector<Pine> PlantPines(const Panorama& view, double width) {
    constexpr double spacing = 46.0;
    std::vector<Pine> pines;
    for (int i = static_cast<int>(view.offset / spacing) - 1;
         i <= static_cast<int>((view.offset + width) / spacing) + 1; ++i) {
        const double x = i * spacing + 18.0 * HashUnit(i, 0, 0, 71);
        pines.push_back({x - view.offset, view.height - Ridge(view, x, 0.2, 0.05, 23) + 10.0,
                         38.0 + 22.0 * HashUnit(i, 1, 0, 71)});
    }
    return pines;
}

struct Sun {
    Vec2 centre;   // fractions of the wall's width and height
    double radius; // fraction of the wall's height
    Rgba colour;
    Rgba glow;
};

struct Season {
    Rgba skyTop, skyHorizon;
    Sun sun;
    std::array<Rgba, 3> hills; // far, middle, near
    double clouds;             // how much of the sky is cloud
    bool night;                // stars, and a crescent moon for the sun
};

const std::array<Season, 4> seasons = {{
    // Spring morning: pale sky, low sun, fresh green.
    {Hex(0x5AA8EE),
     Hex(0xDDEFF8),
     {{0.22, 0.28}, 0.07, Hex(0xFFF6C8), Hex(0xFFF0B0, 0.55)},
     {Hex(0x8AA6C8), Hex(0x86CC5C), Hex(0x4C9E3C)},
     0.45,
     false},
    // Summer noon: deep blue, high sun, golden fields.
    {Hex(0x1E6AD8),
     Hex(0x9ED2F8),
     {{0.70, 0.16}, 0.065, Hex(0xFFFCE8), Hex(0xFFF8D0, 0.6)},
     {Hex(0x6A8EB2), Hex(0x9CC04A), Hex(0xE6BC44)},
     0.25,
     false},
    // Autumn evening: a low sun over russet hills.
    {Hex(0x4A2E7A),
     Hex(0xF8A85A),
     {{0.58, 0.36}, 0.1, Hex(0xFFD88A), Hex(0xFF9A4A, 0.6)},
     {Hex(0x6E4068), Hex(0xC45E2A), Hex(0x84321A)},
     0.2,
     false},
    // Winter night: stars, a crescent moon, snow.
    {Hex(0x070C26),
     Hex(0x2C3C6E),
     {{0.30, 0.2}, 0.06, Hex(0xF4F0DC), Hex(0xC8D8FF, 0.25)},
     {Hex(0x5A6A94), Hex(0xA8B8D4), Hex(0xDCE6F2)},
     0.0,
     true},
}};

Rgba SkyAt(const Season& season, double x, double y, double w, double h, double along) {
    Rgba sky = Mix(season.skyTop, season.skyHorizon, SmoothStep(0.0, 0.75, y / h));
    const double sunX = season.sun.centre.x * w;
    const double sunY = season.sun.centre.y * h;
    const double radius = season.sun.radius * h;
    const double d = std::hypot(x - sunX, y - sunY);
    sky = Mix(sky, season.sun.glow,
              season.sun.glow.a * std::exp(-std::max(0.0, d - radius) / (2.2 * radius)));
    if (season.night) {
        const int sx = static_cast<int>(x);
        const int sy = static_cast<int>(y);
        const double star = HashUnit(sx + static_cast<int>(along - x), sy, 3, 41);
        if (star > 0.996) {
            sky = Mix(sky, Hex(0xF8F4E8), (star - 0.996) / 0.004);
        }
        // A crescent: the moon's disc less a disc offset towards the upper right.
        const double lit =
            EdgeCoverage(d - radius) *
            (1.0 - EdgeCoverage(std::hypot(x - sunX - 0.45 * radius, y - sunY + 0.2 * radius) -
                                0.9 * radius));
        sky = Mix(sky, season.sun.colour, lit);
    } else {
        sky = Mix(sky, season.sun.colour, EdgeCoverage(d - radius));
    }
    if (season.clouds > 0.0) {
        const double cloud = FractalNoise(along / 140.0, y / 38.0, 5, 17);
        const double amount = SmoothStep(0.62 - 0.2 * season.clouds, 0.75, cloud) *
                              (1.0 - SmoothStep(0.35, 0.55, y / h));
        sky = Mix(sky, Mix(Hex(0xFFFCF6), season.skyHorizon, 0.3 * y / h), 0.9 * amount);
    }
    return sky;
}

// A sprinkling of small round dots, one at most in each cell of a grid: flowers and leaves.
// Returns the dot's coverage and, through pick, a number 0..1 that tells the dots apart.
double Sprinkle(double x, double y, double cell, double radius, double density, int seed,
                double& pick) {
    const int cx = static_cast<int>(std::floor(x / cell));
    const int cy = static_cast<int>(std::floor(y / cell));
    pick = HashUnit(cx, cy, seed, 53);
    if (pick > density) {
        return 0.0;
    }
    const double dotX = (cx + 0.25 + 0.5 * HashUnit(cx, cy, seed, 57)) * cell;
    const double dotY = (cy + 0.25 + 0.5 * HashUnit(cx, cy, seed, 59)) * cell;
    pick /= density;
    return EdgeCoverage(std::hypot(x - dotX, y - dotY) - radius);
}

// Little touches on the nearest hill: blossom in spring, poppies in summer, autumn leaves.
Rgba NearHillDetail(int wall, double along, double y, Rgba colour) {
    double pick = 0.0;
    switch (wall) {
    case 0: {
        const double blossom = Sprinkle(along, y, 10.0, 2.6, 0.12, wall, pick);
        return Mix(colour, pick < 0.5 ? Hex(0xFFC8E0) : Hex(0xFFF2F6), blossom);
    }
    case 1: {
        colour = Mix(colour, Hex(0xB88A2A), 0.25 * (0.5 + 0.5 * std::sin(y * 0.9)));
        return Mix(colour, Hex(0xD8241E), Sprinkle(along, y, 11.0, 2.8, 0.08, wall, pick));
    }
    case 2: {
        const double leaf = Sprinkle(along, y, 8.0, 2.4, 0.16, wall, pick);
        return Mix(colour, pick < 0.5 ? Hex(0xF2B42A) : Hex(0xE2642A), 0.9 * leaf);
    }
    default:
        return colour;
    }
}

// Snowy pines in front of everything else on the winter wall.
Rgba DrawPines(const std::vector<Pine>& pines, double x, double y, Rgba colour) {
    for (const Pine& pine : pines) {
        const double up = pine.base - y;
        if (up > 0.0 && up < pine.height) {
            const double inside = EdgeCoverage(std::abs(x - pine.x) - 0.26 * (pine.height - up));
            const bool snowy = std::fmod(up, 12.0) < 3.0;
            colour = Mix(colour, snowy ? Hex(0xE8F0F8) : Hex(0x1E3A2E), inside);
        }
    }
    return colour;
}

Picture PaintWall(const SideRequest& request, int wall) {
    const Season& season = seasons[wall];
    const double w = request.width;
    const double h = request.height;
    const double starts[4] = {
        0.0, static_cast<double>(request.resolutionWidth),
        static_cast<double>(request.resolutionWidth + request.resolutionDepth),
        2.0 * request.resolutionWidth + request.resolutionDepth};
    const Panorama view{starts[wall], 2.0 * (request.resolutionWidth + request.resolutionDepth), h};
    const Ridges ridges = TraceRidges(view, request.width);
    const std::vector<Pine> pines = wall == 3 ? PlantPines(view, w) : std::vector<Pine>();
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        const auto column = static_cast<std::size_t>(x);
        const double along = view.offset + x;
        const double farY = ridges.far[column];
        const double middleY = ridges.middle[column];
        const double nearY = ridges.near[column];
        // Layers from the back to the front, each edge anti-aliased by its distance in pixels.
        Rgba colour = y < farY + 1.0 ? SkyAt(season, x, y, w, h, along) : Rgba{};
        const double snow =
            season.night || wall == 0 ? SmoothStep(farY + 14.0, farY + 4.0, y) : 0.0;
        const Rgba rock =
            Mix(Mix(season.hills[0], season.skyHorizon, 0.25), Hex(0xF0F4FA), 0.8 * snow);
        colour = Mix(colour, rock, EdgeCoverage(farY - y));
        const double middleShade = (y - middleY) / (nearY - middleY + 1.0);
        colour =
            Mix(colour,
                Mix(season.hills[1], Mix(season.hills[2], Hex(0x000000), 0.25), 0.35 * middleShade),
                EdgeCoverage(middleY - y));
        const double nearShade = (y - nearY) / (h - nearY + 1.0);
        const Rgba near =
            NearHillDetail(wall, along, y, Mix(season.hills[2], Hex(0x000000), 0.3 * nearShade));
        colour = Mix(colour, near, EdgeCoverage(nearY - y));
        return pines.empty() ? colour : DrawPines(pines, x, y, colour);
    });
    return canvas.ToPicture(false);
}

// The sky overhead: deep blue at the zenith, a bright sun and drifting cloud.
Picture PaintSkyAbove(const SideRequest& request) {
    const double w = request.width;
    const double h = request.height;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        const double r = std::hypot((x - 0.5 * w) / (0.5 * w), (y - 0.5 * h) / (0.5 * h));
        Rgba sky = Mix(Hex(0x1452B8), Hex(0x8AC4F2), SmoothStep(0.0, 1.4, r));
        const Vec2 sun{0.68 * w, 0.36 * h};
        const double d = std::hypot(x - sun.x, y - sun.y);
        const double radius = 0.08 * h;
        const double angle = std::atan2(y - sun.y, x - sun.x);
        const double rays = 0.5 + 0.5 * std::cos(12.0 * angle);
        sky = Mix(sky, Hex(0xFFF6C0),
                  0.6 * std::exp(-std::max(0.0, d - radius) / (radius * (1.2 + 1.2 * rays))));
        sky = Mix(sky, Hex(0xFFFBE6), EdgeCoverage(d - radius));
        const double cloud = FractalNoise(x / 120.0, y / 90.0, 5, 29);
        return Mix(sky, Hex(0xFAFCFF), 0.92 * SmoothStep(0.52, 0.68, cloud));
    });
    return canvas.ToPicture(false);
}

// The ground beneath: a pond with lily pads and koi, ringed by reeds.
Picture PaintPond(const SideRequest& request) {
    const double w = request.width;
    const double h = request.height;
    struct Pad {
        double x, y, r, notch;
    };
    const Pad pads[] = {{0.18, 0.3, 0.09, 0.6}, {0.32, 0.68, 0.07, 2.4}, {0.55, 0.22, 0.06, 4.0},
                        {0.8, 0.62, 0.1, 1.2},  {0.66, 0.82, 0.05, 5.2}, {0.12, 0.78, 0.05, 3.3},
                        {0.88, 0.24, 0.06, 0.2}};
    struct Koi {
        double x, y, angle, length;
        std::uint32_t colour;
    };
    const Koi fish[] = {{0.46, 0.48, 0.4, 0.13, 0xF26A1E},
                        {0.62, 0.5, 2.8, 0.11, 0xFFF2E8},
                        {0.3, 0.48, -1.9, 0.1, 0xE8A01A}};
    Canvas canvas(request.width, request.height);
    ShadePixels(
        canvas,
        [&](double x, double y) {
            const double u = x / w;
            const double v = y / h;
            const double shore = std::min(std::min(u, 1.0 - u) * w / h, std::min(v, 1.0 - v));
            const double wobble = 0.03 * (FractalNoise(x / 40.0, y / 40.0, 3, 61) - 0.5);
            if (shore + wobble < 0.07) {
                const double reed =
                    std::sin(x * 0.9 + 3.0 * std::sin(y * 0.13)) * std::sin(y * 0.7);
                return reed > 0.3 ? Hex(0x3A6A24) : Hex(0x6A8A3A);
            }
            const double ripple =
                std::sin(40.0 * FractalNoise(x / 90.0, y / 90.0, 4, 67)) * 0.5 + 0.5;
            Rgba colour = Mix(Hex(0x1A5A6E), Hex(0x2A8A8E), SmoothStep(0.07, 0.3, shore));
            colour = Mix(colour, Hex(0x8AD0D0), 0.18 * ripple * ripple * ripple);
            for (const Koi& koi : fish) {
                const double dx = (x - koi.x * w) / h;
                const double dy = (y - koi.y * h) / h;
                const double along = dx * std::cos(koi.angle) + dy * std::sin(koi.angle);
                const double across = -dx * std::sin(koi.angle) + dy * std::cos(koi.angle);
                const double body =
                    std::hypot(along / (0.5 * koi.length), across / (0.16 * koi.length));
                const double tailAt = along + 0.5 * koi.length;
                const bool tail =
                    tailAt < 0.0 && tailAt > -0.25 * koi.length && std::abs(across) < -tailAt * 0.9;
                if (body < 1.0 || tail) {
                    const bool patch = FractalNoise(along * 60.0, across * 60.0, 2, 73) > 0.55;
                    return patch ? Hex(0xFFF4EC) : Hex(koi.colour);
                }
                if (std::hypot(along / (0.55 * koi.length), across / (0.2 * koi.length)) < 1.0) {
                    colour = Mix(colour, Hex(0x0A2A34), 0.3);
                }
            }
            for (const Pad& pad : pads) {
                const double dx = u * w / h - pad.x * w / h;
                const double dy = v - pad.y;
                const double r = std::hypot(dx, dy);
                const double angle = std::atan2(dy, dx);
                const double cut = std::abs(std::remainder(angle - pad.notch, 2.0 * pi));
                if (r < pad.r && cut > 0.25) {
                    const double vein = std::abs(std::sin(angle * 8.0));
                    return Mix(Hex(0x4AA83A), Hex(0x2A7A2A), 0.4 * vein + 0.4 * r / pad.r);
                }
                if (r < pad.r * 1.12 && cut > 0.2) {
                    colour = Mix(colour, Hex(0x0A2A34), 0.35);
                }
            }
            return colour;
        },
        2);
    return canvas.ToPicture(false);
}

} // namespace

Picture PaintFourSeasons(const SideRequest& request) {
    switch (request.side) {
    case SideTop:
        return PaintSkyAbove(request);
    case SideBottom:
        return PaintPond(request);
    default:
        return PaintWall(request, static_cast<int>(request.side));
    }
}

} // namespace kradin::assets
