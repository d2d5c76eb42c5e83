/*
 * Fills a canvas by sampling a colour function at points inside each pixel, and maps a number to a
 * colour through one cosine per channel.
 */
#include "assets/themes.h"

#include <cmath>
#include <numbers>

namespace kradin::assets {

void ShadePixels(Canvas& canvas, const std::function<Rgba(double, double)>& colourAt, int samples) {
    const double step = 1.0 / samples;
    const double weight = 1.0 / (samples * samples);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba sum{0.0, 0.0, 0.0, 1.0};
            // Sample points sit at the centres of a samples x samples grid: with samples = 2, at
            // 0.25 and 0.75 each way, each weighing 0.25.
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba c = colourAt(x + (sx + 0.5) * step, y + (sy + 0.5) * step);
                    sum.r += c.r * weight;
                    sum.g += c.g * weight;
                    sum.b += c.b * weight;
                }
            }
            canvas.Set(x, y, sum);
        }
    }
}

Rgba CosinePalette::operator()(double t) const {
    const auto channel = [t](double pa, double pb, double pc, double pd) {
        // Clamped because the sum can leave the range: 0.5 + 0.6 would give 1.1.
        return Clamp01(pa + pb * std::cos(2.0 * std::numbers::pi * (pc * t + pd)));
    };
    return {channel(a.r, b.r, c.r, d.r), channel(a.g, b.g, c.g, d.g), channel(a.b, b.b, c.b, d.b),
            1.0};
}

} // namespace kradin::assets
