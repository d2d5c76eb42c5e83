#pragma once

#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Reads a BMP file as Windows and OS/2 tools write it: palette pictures of 1, 2, 4 and 8 bits,
// stored plain or run-length compressed (8 and 4 bits), and 16, 24 and 32-bit pictures with the
// default channel layout or bit-field masks; rows bottom-up, or top-down for a negative height.
// Pixels that a run-length picture skips take the palette's first colour; indices beyond the
// palette the file gives are opaque black. A run that leaves its row or the picture, or pixel
// data that ends early, refuses the file.
PictureResult DecodeBmp(std::span<const std::uint8_t> data);

// The size a BMP's header gives, read and checked as DecodeBmp reads it, without its pixels.
struct BmpSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
Result<BmpSize> ReadBmpSize(std::span<const std::uint8_t> data);

} // namespace kradin
