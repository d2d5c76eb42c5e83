#pragma once

#include <cstdint>
#include <vector>

namespace kradin::bench {

// A photograph-like picture, RGB with 8 bits a channel, rows from the top: soft fractal light and
// colour, hard edges of overlapping shapes and sensor grain, so that decoders and encoders meet
// the detail and noise of real photographs rather than flat colour. The same seed gives the same
// picture.
std::vector<std::uint8_t> MakePhotoRgb(int width, int height, unsigned seed);

} // namespace kradin::bench
