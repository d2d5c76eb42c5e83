#pragma once

#include <cstdint>

namespace kradin::assets {

// A well-mixed 32-bit hash of integer coordinates and a seed.
std::uint32_t Hash(int x, int y, int z, std::uint32_t seed);
// The hash as a number in 0..1.
double HashUnit(int x, int y, int z, std::uint32_t seed);

// Smoothly interpolated lattice noise in 0..1.
double ValueNoise(double x, double y, std::uint32_t seed);
double ValueNoise(double x, double y, double z, std::uint32_t seed);
// Octaves of value noise, each twice the frequency and half the weight of the last; 0..1.
double FractalNoise(double x, double y, int octaves, std::uint32_t seed);
double FractalNoise(double x, double y, double z, int octaves, std::uint32_t seed);

} // namespace kradin::assets
