/*
 * Turns integer lattice points and a seed into repeatable pseudo-random values, blends these into
 * smooth noise and sums octaves of it. Each layer builds on the one before, and nothing is stored
 * between calls, so equal arguments give equal results and threads can call it side by side.
 */
#include "assets/noise.h"

#include <cmath>

namespace kradin::assets {
namespace {

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// creases; Fade(0.75) is about 0.896.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

std::uint32_t Hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    // Coordinates are converted to unsigned first, so negative ones and overflowing products wrap
    // modulo 2^32.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double HashUnit(int x, int y, int z, std::uint32_t seed) {
    // Keeps the upper 24 bits and divides by 2^24, so the result can be 0 but stays below 1.
    return static_cast<double>(Hash(x, y, z, seed) >> 8) / 16777216.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor picks the lower lattice point for negative input too: x = -0.25 gives cell -1 and
    // offset 0.75, where a plain cast would give cell 0.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double top = Lerp(HashUnit(ix, iy, 0, seed), HashUnit(ix + 1, iy, 0, seed), tx);
    const double bottom =
        Lerp(HashUnit(ix, iy + 1, 0, seed), HashUnit(ix + 1, iy + 1, 0, seed), tx);
    return Lerp(top, bottom, ty);
}

double ValueNoise(double x, double y, double z, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const int iz = static_cast<int>(fz);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double tz = Fade(z - fz);
    double layers[2];
    for (int dz = 0; dz < 2; ++dz) {
        const double top =
            Lerp(HashUnit(ix, iy, iz + dz, seed), HashUnit(ix + 1, iy, iz + dz, seed), tx);
        const double bottom =
            Lerp(HashUnit(ix, iy + 1, iz + dz, seed), HashUnit(ix + 1, iy + 1, iz + dz, seed), tx);
        layers[dz] = Lerp(top, bottom, ty);
    }
    // At z = 0 this equals the two-dimensional noise of the same seed.
    return Lerp(layers[0], layers[1], tz);
}

double FractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    // Dividing by the summed weights restores the range 0..1: three octaves weigh 0.875 together.
    // The count must be at least 1, or this is 0 / 0.
    return sum / total;
}

double FractalNoise(double x, double y, double z, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x, y, z, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        x *= 2.0;
        y *= 2.0;
        z *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

} // namespace kradin::assets
