#pragma once

#include "platform/image/image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kradin::assets {

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Rgba {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

// 0xRRGGBB with the given alpha.
Rgba Hex(std::uint32_t rgb, double alpha = 1.0);
Rgba Mix(const Rgba& from, const Rgba& to, double t);
Rgba WithAlpha(Rgba colour, double alpha);
// Mixes along evenly spaced colour stops; t runs 0..1 and is clamped.
Rgba Gradient(std::span<const Rgba> stops, double t);

double Clamp01(double value);
double SmoothStep(double edge0, double edge1, double value);

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

// Signed distances, negative inside the shape.
double SdRoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, double radius);
double SdCircle(Vec2 p, Vec2 centre, double radius);
double SdPolygon(Vec2 p, std::span<const Vec2> corners);
// Distance to a line segment (never negative).
double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b);

// How much of a pixel lies inside an edge at signed distance d, both in pixels.
double EdgeCoverage(double d);

// A picture being painted, premultiplied RGBA in doubles so that many translucent layers blend
// without banding.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Lays the colour over the pixel with the given coverage (0..1).
    void Paint(int x, int y, const Rgba& colour, double coverage = 1.0);
    // Replaces the pixel.
    void Set(int x, int y, const Rgba& colour);
    Rgba At(int x, int y) const;

    // Rounds to 8 bits a channel. With alpha kept, fully clear pixels take the colour of their
    // painted neighbours, so that texture filtering and mipmaps pull no dark fringe into the
    // edges of shapes, and no pixel is pure white, which the game's texture loader treats as its
    // colour key.
    Picture ToPicture(bool keepAlpha) const;

private:
    struct Premultiplied {
        double r = 0.0;
        double g = 0.0;
        double b = 0.0;
        double a = 0.0;
    };
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Premultiplied> pixels_;
};

} // namespace kradin::assets
