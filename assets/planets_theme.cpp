/*
 * Paints a planet, the sun or the moon on each side of a puzzle, before a starry sky. For a pixel
 * inside the disc, the painter derives the point of the unit sphere facing the viewer, and a
 * surface function turns that point and colours it from noise, bands and craters. PaintPlanet then
 * adds sunlight, atmosphere and rings, while PaintSun makes its own light. Noise and craters use
 * fixed seeds, so a picture comes out the same at every run.
 */
#include "assets/noise.h"
#include "assets/themes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kradin::assets {
namespace {

constexpr double pi = std::numbers::pi;

struct Vec3 {
    double x, y, z;
};

double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vector must not be zero, since its length is the divisor.
Vec3 Normalised(const Vec3& v) {
    const double length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// Turns a surface point about the vertical axis, then tilts it towards the viewer, so that
// each planet shows an interesting face.
Vec3 Turned(const Vec3& n, double spin, double tilt) {
    const double x = n.x * std::cos(spin) + n.z * std::sin(spin);
    const double z = -n.x * std::sin(spin) + n.z * std::cos(spin);
    // The tilt works on the already spun z, so with a spin other than 0 the bands lean sideways
    // too. Both steps are rotations and keep the length at 1, which the latitude limits and crater
    // angles rely on.
    return {x, n.y * std::cos(tilt) - z * std::sin(tilt),
            n.y * std::sin(tilt) + z * std::cos(tilt)};
}

// Samples the noise in space, at the point on the sphere itself, so the surface has no seam and no
// pinching at the poles as a flat map would. The scale is the number of lattice cells per radius.
double Noise3(const Vec3& p, double scale, int octaves, std::uint32_t seed) {
    return FractalNoise(p.x * scale + 11.0, p.y * scale + 23.0, p.z * scale + 37.0, octaves, seed);
}

struct Crater {
    Vec3 centre;
    double radius;      // angle, radians
    // Stored so that CraterShade can dismiss most points by comparing cosines, without calling
    // acos.
    double reachCosine; // cosine of the angle where the rim ends
};

// Craters scattered over a sphere, small ones far more common than large.
std::vector<Crater> ScatterCraters(int count, double smallest, double largest, std::uint32_t seed) {
    std::vector<Crater> craters;
    for (int i = 0; i < count; ++i) {
        const double lon = 2.0 * pi * HashUnit(i, 0, 0, seed);
        // The arcsine spreads the centres evenly by area; evenly drawn latitudes would crowd them
        // at the poles.
        const double lat = std::asin(2.0 * HashUnit(i, 1, 0, seed) - 1.0);
        const double radius =
            smallest + (largest - smallest) * std::pow(HashUnit(i, 2, 0, seed), 3.0);
        craters.push_back(
            {{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)},
             radius,
             std::cos(1.25 * radius)});
    }
    return craters;
}

// Brightness change from craters: darker floors inside bright rims.
double CraterShade(const Vec3& n, const std::vector<Crater>& craters) {
    double shade = 0.0;
    for (const Crater& crater : craters) {
        const double cosine = Dot(n, crater.centre);
        if (cosine < crater.reachCosine) {
            continue;
        }
        // Rounding can lift the cosine just above 1, for which acos returns NaN.
        const double d = std::acos(std::min(cosine, 1.0)) / crater.radius;
        if (d < 1.0) {
            shade -= 0.35 * (1.0 - d * d);
        } else {
            // The rim starts at 0.25 where d is 1 and fades to 0 at d = 1.25. Overlapping craters
            // add up, and Scaled clamps the outcome.
            shade += 0.25 * (1.0 - (d - 1.0) / 0.25);
        }
    }
    return shade;
}

Rgba Scaled(const Rgba& colour, double factor) {
    return {Clamp01(colour.r * factor), Clamp01(colour.g * factor), Clamp01(colour.b * factor),
            1.0};
}

Rgba EarthSurface(const Vec3& n) {
    const Vec3 p = Turned(n, 0.6, 0.35);
    const double height = Noise3(p, 2.2, 6, 101);
    Rgba colour;
    // The layers go on from the ground up: land or sea, then sand near the equator, ice at both
    // poles and clouds last, so each covers what lies below. Sea colours end at the same height,
    // 0.53, at which land begins.
    if (height > 0.53) {
        const double up = SmoothStep(0.53, 0.72, height);
        colour = Mix(Mix(Hex(0x3C8A34), Hex(0x2A6A2A), up), Hex(0x9A8A5A),
                     SmoothStep(0.62, 0.75, height));
        if (std::abs(p.y) < 0.35) {
            colour = Mix(colour, Hex(0xC8AA6A), 0.5 * SmoothStep(0.35, 0.1, std::abs(p.y)));
        }
    } else {
        colour = Mix(Hex(0x0A2E7A), Hex(0x1E70B8), SmoothStep(0.35, 0.53, height));
    }
    colour = Mix(colour, Hex(0xF2F6FA), SmoothStep(0.8, 0.86, std::abs(p.y)));
    // Turning the point once more puts the clouds out of step with the continents.
    const double cloud = Noise3(Turned(p, 1.3, 0.0), 3.5, 5, 103);
    return Mix(colour, Hex(0xFAFCFF), 0.9 * SmoothStep(0.54, 0.7, cloud));
}

Rgba MarsSurface(const Vec3& n) {
    const Vec3 p = Turned(n, 2.1, 0.3);
    const double tone = Noise3(p, 2.5, 6, 107);
    Rgba colour = Mix(Hex(0xD8683A), Hex(0x7A2E16), SmoothStep(0.4, 0.65, tone));
    // Built at the first call and only read afterwards. The language makes this initialisation
    // safe when two threads arrive together, as they may when puzzles are painted in parallel.
    static const std::vector<Crater> craters = ScatterCraters(40, 0.03, 0.16, 109);
    colour = Scaled(colour, 1.0 + CraterShade(p, craters));
    // Tests p.y without its absolute value, so only one pole gets a cap; it is mixed in after the
    // craters and covers them.
    return Mix(colour, Hex(0xF6ECE4), SmoothStep(0.88, 0.92, p.y));
}

Rgba JupiterSurface(const Vec3& n) {
    const Vec3 p = Turned(n, 0.0, 0.15);
    const double swirl = Noise3(p, 3.0, 5, 113);
    // The noise bends the band borders, which would otherwise be straight lines of latitude.
    const double band = p.y * 7.5 + 1.2 * swirl;
    const std::array<Rgba, 5> bands = {Hex(0xF2E2C4), Hex(0xD09A66), Hex(0xE8CFA4), Hex(0x9A6440),
                                       Hex(0xF0DCB6)};
    const double t = band - std::floor(band);
    const int index = static_cast<int>(std::floor(band)) % 5;
    // The remainder can be negative, hence + 5 for this band and + 6 for the next: band -3.4 has
    // index -4 and blends entries 1 and 2. The colour holds for 0.6 of a band, then runs into the
    // next, so no hard border appears.
    Rgba colour = Mix(bands[(index + 5) % 5], bands[(index + 6) % 5], SmoothStep(0.6, 1.0, t));
    // The great red spot, an oval storm in the southern bands.
    const double spot = std::hypot((p.x - 0.32) / 0.2, (p.y + 0.36) / 0.1);
    if (spot < 1.0) {
        colour = Mix(colour, Mix(Hex(0xC8402A), Hex(0xE8804A), spot), SmoothStep(1.0, 0.7, spot));
    }
    return colour;
}

Rgba SaturnSurface(const Vec3& n) {
    const Vec3 p = Turned(n, 0.0, 0.25);
    const double band = p.y * 9.0 + 0.4 * Noise3(p, 4.0, 3, 127);
    // One light and dark cycle takes two units of band, so about nine fit between the poles.
    const double wave = 0.5 + 0.5 * std::sin(band * pi);
    return Mix(Hex(0xEAD4A4), Hex(0xC49C64), wave * 0.7);
}

Rgba MoonSurface(const Vec3& n) {
    const Vec3 p = Turned(n, 0.4, 0.1);
    const double maria = Noise3(p, 1.6, 5, 131);
    Rgba colour = Mix(Hex(0xD6D4CC), Hex(0x77767A), SmoothStep(0.5, 0.6, maria));
    colour = Mix(colour, Hex(0xBCBAB2), 0.3 * Noise3(p, 10.0, 3, 137));
    static const std::vector<Crater> craters = ScatterCraters(70, 0.02, 0.12, 139);
    return Scaled(colour, 1.0 + CraterShade(p, craters));
}

using Surface = Rgba (*)(const Vec3&);

// The alpha of the atmosphere is its strength, for both the limb and the halo; 0 turns both off.
// The nebula is a plain RGB number that Starfield converts.
struct Body {
    Surface surface;
    double radius; // fraction of the picture width
    Rgba atmosphere;
    bool rings;
    std::uint32_t nebula;
};

// Indexed by the side's value, for the four sides that PaintSolarSystem does not handle by name.
const std::array<Body, 4> planets = {{
    {EarthSurface, 0.36, Hex(0x6AB4FF, 0.8), false, 0x1A2A6A},
    {MarsSurface, 0.34, Hex(0xE89A6A, 0.35), false, 0x4A1A1A},
    {SaturnSurface, 0.22, Hex(0x000000, 0.0), true, 0x2A2A14},
    {JupiterSurface, 0.38, Hex(0xF2DCB6, 0.25), false, 0x3A1A4A},
}};

Rgba Starfield(double x, double y, int side, std::uint32_t nebula) {
    const double cloud = FractalNoise(x / 110.0, y / 110.0, 5, 149 + side);
    Rgba colour = Mix(Hex(0x02030A), Hex(nebula), SmoothStep(0.45, 0.8, cloud));
    // Hashing whole pixel coordinates gives every sample within a pixel the same star. About 0.35
    // percent of pixels pass the limit, and the excess is stretched to 0..1 as brightness.
    const double star = HashUnit(static_cast<int>(x), static_cast<int>(y), side, 151);
    if (star > 0.9965) {
        const double brightness = (star - 0.9965) / 0.0035;
        colour = Mix(colour, Mix(Hex(0xA8C0FF), Hex(0xFFF4E0), brightness), 0.4 + 0.6 * brightness);
    }
    return colour;
}

// Points towards the light, with x to the right, y up and z to the viewer: the sun stands at the
// upper left, in front.
const Vec3 sunlight = Normalised({-0.55, 0.42, 0.72});

// Saturn's rings: a flat, tilted disc of bands around the planet. Returns the ring's coverage
// and colour at a point, and whether it lies in front of the planet.
struct RingSample {
    double coverage;
    Rgba colour;
    bool front;
};

RingSample SampleRings(double dx, double dy) {
    const double tilt = -0.35; // rotation of the ring's long axis on the picture
    const double rx = dx * std::cos(tilt) - dy * std::sin(tilt);
    const double ry = dx * std::sin(tilt) + dy * std::cos(tilt);
    // Distances are in planet radii. Dividing by 0.3 undoes the foreshortening, so the ellipse
    // seen on the picture is measured as a circle.
    const double r = std::hypot(rx, ry / 0.3);
    // Picture y grows downwards, so the lower half of the ring is the part in front of the planet.
    RingSample sample{0.0, Hex(0xD8C49A), ry > 0.0};
    if (r < 1.28 || r > 2.27) {
        return sample;
    }
    const double edges = SmoothStep(1.28, 1.32, r) * SmoothStep(2.27, 2.23, r);
    const double cassini = SmoothStep(0.04, 0.06, std::abs(r - 1.88));
    // Coverage varies between 0.55 and 0.85 in the bands and drops to 0.1 in the gap around r =
    // 1.88.
    sample.coverage = edges * (0.1 + cassini * (0.75 - 0.3 * std::abs(std::sin(r * 38.0))));
    sample.colour = Mix(Hex(0xE8D6AC), Hex(0xA08A64), SmoothStep(1.3, 2.25, r));
    return sample;
}

Picture PaintPlanet(const SideRequest& request, const Body& body) {
    const double w = request.width;
    const double h = request.height;
    const int side = static_cast<int>(request.side);
    const double radius = body.radius * w;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        // Both axes are divided by the same radius in pixels, so the disc stays round on pictures
        // that are not square.
        const double dx = (x - 0.5 * w) / radius;
        const double dy = (y - 0.5 * h) / radius;
        const double r = std::hypot(dx, dy);
        Rgba colour = Starfield(x, y, side, body.nebula);
        const RingSample ring = body.rings ? SampleRings(dx, dy) : RingSample{0.0, {}, false};
        // The order matters: the far half of the ring goes over the stars but under the planet,
        // the near half over both.
        if (!ring.front) {
            colour = Mix(colour, ring.colour, ring.coverage);
        }
        if (r < 1.0) {
            // The y axis is flipped because picture rows run downwards; r < 1 keeps the root real.
            const Vec3 normal{dx, -dy, std::sqrt(1.0 - r * r)};
            const double light = std::max(0.0, Dot(normal, sunlight));
            Rgba surface = Scaled(body.surface(normal), 0.06 + 1.05 * light);
            // The atmosphere brightens the limb.
            surface =
                Mix(surface, body.atmosphere, body.atmosphere.a * std::pow(r, 6.0) * (0.2 + light));
            colour = Mix(colour, surface, EdgeCoverage((r - 1.0) * radius));
        } else if (body.atmosphere.a > 0.0) {
            colour = Mix(colour, body.atmosphere,
                         0.6 * body.atmosphere.a * std::exp(-(r - 1.0) * radius / 7.0));
        }
        if (ring.front) {
            colour = Mix(colour, ring.colour, ring.coverage);
        }
        return colour;
    });
    return canvas.ToPicture(false);
}

Picture PaintSun(const SideRequest& request) {
    const double w = request.width;
    const double h = request.height;
    const double radius = 0.3 * w;
    Canvas canvas(request.width, request.height);
    ShadePixels(canvas, [&](double x, double y) {
        const double dx = (x - 0.5 * w) / radius;
        const double dy = (y - 0.5 * h) / radius;
        const double r = std::hypot(dx, dy);
        Rgba colour = Starfield(x, y, 4, 0x2A140A);
        const double angle = std::atan2(dy, dx);
        const double flare = FractalNoise(angle * 3.0 + 20.0, r * 2.0, 4, 157);
        // Stronger flare noise slows the fall-off, from 3.2 towards 1.6 per radius, which draws
        // out the streamers. Inside the disc the value exceeds 1, hence the clamp below.
        const double corona = std::exp(-(r - 1.0) * (3.2 - 1.6 * flare));
        colour = Mix(colour, Hex(0xFF9A2A), Clamp01(corona));
        if (r < 1.0) {
            const Vec3 n{dx, -dy, std::sqrt(1.0 - r * r)};
            const double granules = Noise3(n, 14.0, 4, 163);
            // n.z is 1 at the centre and 0 at the edge, so the disc darkens and reddens towards
            // its limb.
            const double limb = std::pow(n.z, 0.45);
            Rgba surface = Mix(Hex(0xE8601A), Hex(0xFFE68A), limb);
            surface = Scaled(surface, 0.85 + 0.3 * granules);
            colour = Mix(colour, surface, EdgeCoverage((r - 1.0) * radius));
        }
        return colour;
    });
    return canvas.ToPicture(false);
}

Picture PaintMoon(const SideRequest& request) {
    return PaintPlanet(request, {MoonSurface, 0.38, Hex(0x000000, 0.0), false, 0x141A22});
}

} // namespace

Picture PaintSolarSystem(const SideRequest& request) {
    switch (request.side) {
    case SideTop:
        return PaintSun(request);
    case SideBottom:
        return PaintMoon(request);
    default:
        // The planets table has four entries, so any side that reaches this line must have a value
        // in 0..3.
        return PaintPlanet(request, planets[static_cast<int>(request.side)]);
    }
}

} // namespace kradin::assets
