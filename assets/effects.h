#pragma once

#include "assets/canvas.h"
#include "assets/font_face.h"

#include <vector>

namespace kradin::assets {

// A plane of values 0..1, one a pixel.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<double> values;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0.0) {}
    double& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    double At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// Text coverage with a clear border of padding pixels all round.
Mask PadText(const TextMask& text, int padding);
// Distance in pixels from every pixel to the nearest pixel whose value is at least one half.
std::vector<double> DistanceToInk(const Mask& mask);
// The mask grown by width pixels, edges anti-aliased.
Mask Grow(const Mask& mask, double width);
// Three box-blur passes, close to a Gaussian of about the given radius.
Mask Blur(const Mask& mask, int radius);

struct TextStyle {
    std::vector<Rgba> fill; // gradient stops from the top of the ink to its bottom
    Rgba outline{0.0, 0.0, 0.0, 0.0};
    double outlineWidth = 0.0;
    Rgba glow{0.0, 0.0, 0.0, 0.0}; // a halo around the outline
    int glowRadius = 0;
    Rgba shadow{0.0, 0.0, 0.0, 0.0};
    Vec2 shadowOffset;
    int shadowBlur = 0;
};

// Paints text whose ink box has its top left corner at (x, y), with shadow and outline.
void StampText(Canvas& canvas, const TextMask& text, int x, int y, const TextStyle& style);
// Paints text centred on (cx, cy).
void StampTextCentred(Canvas& canvas, const TextMask& text, double cx, double cy,
                      const TextStyle& style);

} // namespace kradin::assets
