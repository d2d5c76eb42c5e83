/*
 * Builds a repeatable RGB picture from a seed, with the broad shading, edges and fine grain of a
 * photograph. Layers of smooth noise, from coarse to fine, add up to a brightness for each pixel,
 * and one more layer tints it. Half-transparent discs then add sharp edges, and random grain goes
 * on last. Everything draws from one generator in a fixed order, so an added or moved draw changes
 * all that follows it.
 */
#include "bench/photo_like.h"

#include <algorithm>
#include <random>

namespace kradin::bench {
namespace {

// Value noise on a lattice of `cell` pixels, smoothly interpolated.
class ValueNoise {
public:
    // Two extra columns and rows leave room for the right and lower neighbours At reads. Width
    // 1400 with cell 466 gives 5 columns; pixel 1399 lies in cell 3 and reads columns 3 and 4.
    ValueNoise(int width, int height, int cell, std::mt19937& random)
        : cell_(cell), columns_(width / cell + 2),
          lattice_(static_cast<std::size_t>(columns_) * (height / cell + 2)) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& value : lattice_) {
            value = unit(random);
        }
    }

    float At(int x, int y) const {
        const int cx = x / cell_;
        const int cy = y / cell_;
        const float fx = Smooth(static_cast<float>(x % cell_) / static_cast<float>(cell_));
        const float fy = Smooth(static_cast<float>(y % cell_) / static_cast<float>(cell_));
        const float top = Mix(Lattice(cx, cy), Lattice(cx + 1, cy), fx);
        const float bottom = Mix(Lattice(cx, cy + 1), Lattice(cx + 1, cy + 1), fx);
        return Mix(top, bottom, fy);
    }

private:
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so neighbouring cells meet
    // without a visible crease.
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    static float Mix(float a, float b, float t) { return a + (b - a) * t; }
    float Lattice(int x, int y) const {
        return lattice_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) +
                        static_cast<std::size_t>(x)];
    }

    int cell_;
    // Declared before lattice_ because members initialise in this order and the lattice's size is
    // computed from it.
    int columns_;
    std::vector<float> lattice_;
};

struct Disc {
    float x, y, radius;
    float colour[3];
};

} // namespace

std::vector<std::uint8_t> MakePhotoRgb(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<ValueNoise> octaves;
    // For a longer side of 1400 the cells are 466, 233, 116, 58, 29, 14 and 7 pixels.
    for (int cell = std::max(width, height) / 3; cell >= 4; cell /= 2) {
        octaves.emplace_back(width, height, cell, random);
    }
    ValueNoise hue(width, height, std::max(width, height) / 4, random);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Disc> discs(40);
    for (Disc& disc : discs) {
        disc = {unit(random) * static_cast<float>(width),
                unit(random) * static_cast<float>(height),
                (0.02f + 0.15f * unit(random)) * static_cast<float>(width),
                {unit(random), unit(random), unit(random)}};
    }
    std::normal_distribution<float> grain(0.0f, 6.0f);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float light = 0.0f;
            float weight = 0.6f;
            for (const ValueNoise& octave : octaves) {
                light += weight * octave.At(x, y);
                weight *= 0.7f;
            }
            const float h = hue.At(x, y);
            // Hue shifts the balance between red and blue: at 0 the factors are 0.6 and 1.1, at 1
            // they are 1.1 and 0.6.
            float colour[3] = {light * (0.6f + 0.5f * h), light * 0.9f, light * (1.1f - 0.5f * h)};
            for (const Disc& disc : discs) {
                const float dx = static_cast<float>(x) - disc.x;
                const float dy = static_cast<float>(y) - disc.y;
                if (dx * dx + dy * dy < disc.radius * disc.radius) {
                    for (int c = 0; c < 3; ++c) {
                        // Scaling by light carries the shading on across the disc. Where discs
                        // overlap, each later one halves what lies beneath it.
                        colour[c] = 0.5f * colour[c] + 0.6f * disc.colour[c] * light;
                    }
                }
            }
            for (float channel : colour) {
                // Each channel gets its own grain. Clamping comes before the cast because
                // converting an out-of-range float to a byte is undefined; a channel of 1.4 gives
                // about 280 and is stored as 255.
                const float level = channel * 200.0f + grain(random);
                *out++ = static_cast<std::uint8_t>(std::clamp(level, 0.0f, 255.0f));
            }
        }
    }
    return rgb;
}

} // namespace kradin::bench
