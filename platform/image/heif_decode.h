#pragma once

#include "platform/image/header_size.h"
#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Whether the data begins as a HEIF file does: a file-type box naming HEIC (a phone's photo) or
// AVIF as its main brand, or the general HEIF brands.
bool IsHeif(std::span<const std::uint8_t> data);

// Reads the primary picture of a HEIC or AVIF file with libheif, alpha kept, 8 bits a channel
// (a deeper picture keeps its high bits). It comes upright as the file's rotation and mirroring
// say: a camera writes its Exif orientation there too, so that is not applied a second time. A
// picture larger than the limit is refused from its header; a file libheif cannot decode is
// refused with libheif's reason.
PictureResult DecodeHeif(std::span<const std::uint8_t> data);

// The size of the primary picture as its header gives it, read without its pixels.
Result<HeaderSize> ReadHeifSize(std::span<const std::uint8_t> data);

} // namespace kradin
