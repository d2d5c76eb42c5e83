/*
 * Turns rendered text into soft and outlined layers and stamps them on a canvas. StampText pads
 * the ink first, so that growing and blurring have room, then derives the outline from the ink,
 * and the shadow and glow from the outline. Grow works from the exact distance to the nearest ink,
 * found by a transform over columns and then rows. The layers are painted from back to front:
 * glow, shadow, outline, fill.
 */
#include "assets/effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kradin::assets {
namespace {

// Large enough to lose against real ink, yet finite: subtracting two infinities in the transform
// would give NaN.
constexpr double far = 1e20;

// One-dimensional squared distance transform of sampled function f (Felzenszwalb and
// Huttenlocher), written back into f.
void DistanceTransform1D(std::vector<double>& f) {
    const int n = static_cast<int>(f.size());
    std::vector<double> result(f.size());
    std::vector<int> vertices(f.size());
    std::vector<double> bounds(f.size() + 1);
    // The result is the lower envelope of parabolas, one standing on each sample. Parabola
    // vertices[i] is lowest between bounds[i] and bounds[i + 1], and k is the last one kept.
    int k = 0;
    vertices[0] = 0;
    bounds[0] = -std::numeric_limits<double>::infinity();
    bounds[1] = std::numeric_limits<double>::infinity();
    // Where the parabolas of samples q and v cross. With equal heights it is the midpoint: q = 3
    // and v = 1 give (9 - 1) / (6 - 2) = 2.
    const auto intersection = [&f](int q, int v) {
        return ((f[q] + q * static_cast<double>(q)) - (f[v] + v * static_cast<double>(v))) /
               (2.0 * q - 2.0 * v);
    };
    for (int q = 1; q < n; ++q) {
        double s = intersection(q, vertices[k]);
        // A crossing at or before the start of the last parabola's stretch means that parabola is
        // nowhere lowest, so it is dropped. The minus infinity in bounds[0] stops this before k
        // falls below 0.
        while (s <= bounds[k]) {
            --k;
            s = intersection(q, vertices[k]);
        }
        ++k;
        vertices[k] = q;
        bounds[k] = s;
        bounds[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // q only rises, so k never has to step back and the whole pass stays linear.
        while (bounds[k + 1] < q) {
            ++k;
        }
        const double offset = q - vertices[k];
        result[q] = offset * offset + f[vertices[k]];
    }
    f = std::move(result);
}

Mask BoxBlurRows(const Mask& mask, int radius) {
    Mask out(mask.width, mask.height);
    const double scale = 1.0 / (2 * radius + 1);
    for (int y = 0; y < mask.height; ++y) {
        double sum = 0.0;
        // A running sum over x - radius to x + radius. It starts left of the row so that the
        // window fills before x = 0. Pixels outside count as zero while the divisor stays the
        // same, so values fade near the border.
        for (int x = -radius - 1; x < mask.width + radius; ++x) {
            const int entering = x + radius;
            const int leaving = x - radius - 1;
            if (entering >= 0 && entering < mask.width) {
                sum += mask.At(entering, y);
            }
            if (leaving >= 0 && leaving < mask.width) {
                sum -= mask.At(leaving, y);
            }
            if (x >= 0 && x < mask.width) {
                out.At(x, y) = sum * scale;
            }
        }
    }
    return out;
}

Mask Transposed(const Mask& mask) {
    Mask out(mask.height, mask.width);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            out.At(y, x) = mask.At(x, y);
        }
    }
    return out;
}

} // namespace

Mask PadText(const TextMask& text, int padding) {
    Mask mask(text.width + 2 * padding, text.height + 2 * padding);
    for (int y = 0; y < text.height; ++y) {
        for (int x = 0; x < text.width; ++x) {
            mask.At(x + padding, y + padding) = text.At(x, y);
        }
    }
    return mask;
}

std::vector<double> DistanceToInk(const Mask& mask) {
    std::vector<double> squared(mask.values.size());
    for (std::size_t i = 0; i < squared.size(); ++i) {
        // Pixels at least half covered count as ink.
        squared[i] = mask.values[i] >= 0.5 ? 0.0 : far;
    }
    std::vector<double> line;
    // Squared distances add up across the axes, so columns and rows can be done in turn. For ink 3
    // columns and 4 rows away the first pass leaves 16 and the second makes it 9 + 16 = 25; the
    // root, taken last, is 5.
    for (int x = 0; x < mask.width; ++x) {
        line.resize(static_cast<std::size_t>(mask.height));
        for (int y = 0; y < mask.height; ++y) {
            line[y] = squared[static_cast<std::size_t>(y) * mask.width + x];
        }
        DistanceTransform1D(line);
        for (int y = 0; y < mask.height; ++y) {
            squared[static_cast<std::size_t>(y) * mask.width + x] = line[y];
        }
    }
    for (int y = 0; y < mask.height; ++y) {
        const auto row = squared.begin() + static_cast<std::ptrdiff_t>(y) * mask.width;
        line.assign(row, row + mask.width);
        DistanceTransform1D(line);
        std::copy(line.begin(), line.end(), row);
    }
    for (double& value : squared) {
        value = std::sqrt(value);
    }
    return squared;
}

// With width 3, a pixel at distance 3 is fully covered, one at 3.5 half and one at 4 not at all.
// The maximum keeps the soft edge of the original, and a mask without ink comes back unchanged.
Mask Grow(const Mask& mask, double width) {
    const std::vector<double> distance = DistanceToInk(mask);
    Mask grown(mask.width, mask.height);
    for (std::size_t i = 0; i < distance.size(); ++i) {
        // Ink edges lie half a pixel before the centres of the ink pixels.
        grown.values[i] = std::max(mask.values[i], Clamp01(width + 1.0 - distance[i]));
    }
    return grown;
}

Mask Blur(const Mask& mask, int radius) {
    if (radius <= 0) {
        return mask;
    }
    Mask out = mask;
    for (int pass = 0; pass < 3; ++pass) {
        out = BoxBlurRows(out, radius);
    }
    // Turning the mask on its side lets the row blur do the columns as well.
    out = Transposed(out);
    for (int pass = 0; pass < 3; ++pass) {
        out = BoxBlurRows(out, radius);
    }
    return Transposed(out);
}

void StampText(Canvas& canvas, const TextMask& text, int x, int y, const TextStyle& style) {
    // Room for the widest spread: the outline, three blur passes that each reach one radius
    // further, and the shadow's shift. Less would cut the halo off in a straight line.
    const int padding = static_cast<int>(std::ceil(style.outlineWidth)) +
                        3 * std::max(style.shadowBlur, style.glowRadius) +
                        static_cast<int>(std::ceil(std::max(std::abs(style.shadowOffset.x),
                                                            std::abs(style.shadowOffset.y)))) +
                        2;
    const Mask ink = PadText(text, padding);
    const Mask outline = style.outlineWidth > 0.0 ? Grow(ink, style.outlineWidth) : ink;
    const Mask shadow = Blur(outline, style.shadowBlur);
    // Without a glow the mask is empty and must not be read, hence the same alpha test in the
    // loop.
    const Mask glow = style.glow.a > 0.0 ? Blur(outline, style.glowRadius) : Mask();
    const int shiftX = static_cast<int>(std::lround(style.shadowOffset.x));
    const int shiftY = static_cast<int>(std::lround(style.shadowOffset.y));
    const int originX = x - padding;
    const int originY = y - padding;
    for (int my = 0; my < ink.height; ++my) {
        const int cy = originY + my;
        if (cy < 0 || cy >= canvas.Height()) {
            continue;
        }
        // Runs from 0 on the first ink row to 1 on the last. Padding rows fall outside that range
        // and Gradient clamps them; style.fill needs at least one stop.
        const double t =
            text.height > 1 ? (my - padding) / static_cast<double>(text.height - 1) : 0.0;
        const Rgba fill = Gradient(style.fill, t);
        for (int mx = 0; mx < ink.width; ++mx) {
            const int cx = originX + mx;
            if (cx < 0 || cx >= canvas.Width()) {
                continue;
            }
            const int sx = mx - shiftX;
            const int sy = my - shiftY;
            if (style.glow.a > 0.0) {
                canvas.Paint(cx, cy, style.glow, std::min(1.0, 1.6 * glow.At(mx, my)));
            }
            // The shifted position can leave the mask, where there is no shadow to read.
            if (style.shadow.a > 0.0 && sx >= 0 && sy >= 0 && sx < ink.width && sy < ink.height) {
                canvas.Paint(cx, cy, style.shadow, shadow.At(sx, sy));
            }
            if (style.outlineWidth > 0.0) {
                canvas.Paint(cx, cy, style.outline, outline.At(mx, my));
            }
            canvas.Paint(cx, cy, fill, ink.At(mx, my));
        }
    }
}

void StampTextCentred(Canvas& canvas, const TextMask& text, double cx, double cy,
                      const TextStyle& style) {
    StampText(canvas, text, static_cast<int>(std::lround(cx - text.width / 2.0)),
              static_cast<int>(std::lround(cy - text.height / 2.0)), style);
}

} // namespace kradin::assets
