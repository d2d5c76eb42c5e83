#pragma once

#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Reads a PNG with libpng: every colour type and bit depth, interlaced or not, to 8 bits a
// channel (a 16-bit channel keeps its high byte, grey becomes three equal channels, a tRNS
// colour becomes transparent). Chunk CRCs and the compressed data's checksum are forgiven, as
// other viewers forgive them, but image data that ends early or does not inflate refuses the
// file, so a damaged file costs no more memory than the picture its header gives.
PictureResult DecodePng(std::span<const std::uint8_t> data);

} // namespace kradin
