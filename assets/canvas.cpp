/*
 * Supplies the colour, distance and pixel arithmetic for painting pictures. A shape function gives
 * a signed distance in pixels, EdgeCoverage turns it into the share of a pixel that is covered,
 * and Paint lays a colour over the pixel by that share. Canvas keeps premultiplied doubles while
 * layers pile up, and At divides the alpha out again. ToPicture comes last: it rounds to bytes
 * and, with alpha kept, adjusts the colours of clear and pure white pixels.
 */
#include "assets/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

namespace kradin::assets {

Rgba Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// t is not clamped here: below 0 or above 1 the result runs past the two colours. Alpha is mixed
// like the other channels.
Rgba Mix(const Rgba& from, const Rgba& to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba WithAlpha(Rgba colour, double alpha) {
    colour.a = alpha;
    return colour;
}

Rgba Gradient(std::span<const Rgba> stops, double t) {
    // At least one stop is needed. A single one returns here, because size() - 2 below would wrap
    // round.
    if (stops.size() == 1) {
        return stops[0];
    }
    const double position = Clamp01(t) * static_cast<double>(stops.size() - 1);
    // Three stops and t = 0.75 give position 1.5, halfway from stop 1 to stop 2. At t = 1 the
    // position is 2, and the cap holds the index at 1 so that stops[index + 1] still exists.
    const auto index = std::min(static_cast<std::size_t>(position), stops.size() - 2);
    return Mix(stops[index], stops[index + 1], position - static_cast<double>(index));
}

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// The edges must differ, but edge0 may be the larger one: the curve then falls as value grows.
double SmoothStep(double edge0, double edge1, double value) {
    const double t = Clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double SdRoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, double radius) {
    // Measured from the box shrunk by the radius, which is subtracted again at the end. With
    // halfSize (10, 5) and radius 2, a point 10 to the right of the centre has qx = 2 and qy = -3,
    // so the result is 2 + 0 - 2 = 0: on the edge.
    const double qx = std::abs(p.x - centre.x) - halfSize.x + radius;
    const double qy = std::abs(p.y - centre.y) - halfSize.y + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SdCircle(Vec2 p, Vec2 centre, double radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    // A segment of no length would divide by zero; t = 0 measures to point a instead.
    const double t = lengthSquared > 0.0
                         ? Clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared)
                         : 0.0;
    return std::hypot(p.x - (a.x + abx * t), p.y - (a.y + aby * t));
}

double SdPolygon(Vec2 p, std::span<const Vec2> corners) {
    double distance = 1e30;
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included. The corners may
    // run either way round.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec2 a = corners[j];
        const Vec2 b = corners[i];
        distance = std::min(distance, DistanceToSegment(p, a, b));
        // Even-odd crossing test along +x.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside ? -distance : distance;
}

// The ramp is one pixel wide: 1 at d = -0.5, one half on the edge itself, 0 at d = 0.5.
double EdgeCoverage(double d) {
    return Clamp01(0.5 - d);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::Paint(int x, int y, const Rgba& colour, double coverage) {
    const double alpha = Clamp01(colour.a * coverage);
    if (alpha <= 0.0) {
        return;
    }
    // The position is not checked, so callers must stay inside the canvas. Half-covered white over
    // a clear pixel stores 0.5 in every channel; a second such layer gives 0.5 + 0.5 * 0.5 = 0.75.
    Premultiplied& pixel = pixels_[Index(x, y)];
    const double keep = 1.0 - alpha;
    pixel.r = colour.r * alpha + pixel.r * keep;
    pixel.g = colour.g * alpha + pixel.g * keep;
    pixel.b = colour.b * alpha + pixel.b * keep;
    pixel.a = alpha + pixel.a * keep;
}

void Canvas::Set(int x, int y, const Rgba& colour) {
    const double alpha = Clamp01(colour.a);
    pixels_[Index(x, y)] = {colour.r * alpha, colour.g * alpha, colour.b * alpha, alpha};
}

Rgba Canvas::At(int x, int y) const {
    const Premultiplied& pixel = pixels_[Index(x, y)];
    // A clear pixel has no colour to recover, and dividing by its alpha would be 0 / 0.
    if (pixel.a <= 0.0) {
        return {0.0, 0.0, 0.0, 0.0};
    }
    return {pixel.r / pixel.a, pixel.g / pixel.a, pixel.b / pixel.a, pixel.a};
}

namespace {

std::uint8_t ToByte(double value) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0));
}

// Spreads the colour of painted pixels outwards into the clear ones, nearest first.
void BleedIntoClearPixels(Picture& picture) {
    const int width = picture.width;
    const int height = picture.height;
    const auto at = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    std::vector<std::uint8_t> done(static_cast<std::size_t>(width) * height, 0);
    std::queue<std::pair<int, int>> frontier;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The test is on the rounded byte, so a pixel too faint to reach alpha 1 counts as
            // clear and is recoloured too.
            if (picture.pixels[at(x, y) + 3] != 0) {
                done[static_cast<std::size_t>(y) * width + x] = 1;
                frontier.emplace(x, y);
            }
        }
    }
    constexpr std::array<std::pair<int, int>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!frontier.empty()) {
        const auto [x, y] = frontier.front();
        frontier.pop();
        for (const auto& [dx, dy] : steps) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                done[static_cast<std::size_t>(ny) * width + nx] != 0) {
                continue;
            }
            // Marked when queued, not when taken out, so a pixel enters the queue once and keeps
            // the colour that reached it first. Its alpha stays 0.
            done[static_cast<std::size_t>(ny) * width + nx] = 1;
            for (int channel = 0; channel < 3; ++channel) {
                picture.pixels[at(nx, ny) + channel] = picture.pixels[at(x, y) + channel];
            }
            frontier.emplace(nx, ny);
        }
    }
}

} // namespace

Picture Canvas::ToPicture(bool keepAlpha) const {
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.hasAlpha = keepAlpha;
    picture.pixels.resize(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba colour = At(x, y);
            const std::size_t out = Index(x, y) * 4;
            picture.pixels[out] = ToByte(colour.r);
            picture.pixels[out + 1] = ToByte(colour.g);
            picture.pixels[out + 2] = ToByte(colour.b);
            picture.pixels[out + 3] = keepAlpha ? ToByte(colour.a) : 255;
        }
    }
    // An opaque picture may keep pure white, and its unpainted pixels come out black.
    if (!keepAlpha) {
        return picture;
    }
    BleedIntoClearPixels(picture);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] == 255 && picture.pixels[i + 1] == 255 &&
            picture.pixels[i + 2] == 255) {
            picture.pixels[i + 2] = 254;
        }
    }
    return picture;
}

} // namespace kradin::assets
