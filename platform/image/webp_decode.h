#pragma once

#include "platform/image/header_size.h"
#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Whether the data begins as a WebP file does ("RIFF", a length, "WEBP").
bool IsWebp(std::span<const std::uint8_t> data);

// Reads a WebP with libwebp, lossy or lossless, with or without alpha (the first frame of an
// animated one, on its whole canvas), upright as the orientation of its EXIF chunk says. A picture
// larger than the limit is refused from its header; data that ends before the picture is whole
// refuses the file.
PictureResult DecodeWebp(std::span<const std::uint8_t> data);

// The size a WebP's header gives (the canvas of an animated one), read without its pixels.
Result<HeaderSize> ReadWebpSize(std::span<const std::uint8_t> data);

} // namespace kradin
