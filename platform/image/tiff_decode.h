#pragma once

#include "platform/image/header_size.h"
#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Whether the data begins as a TIFF file does: "II" or "MM", then 42 in that byte order.
bool IsTiff(std::span<const std::uint8_t> data);

// Reads the first picture of a TIFF with libtiff: every photometric interpretation, compression
// and layout (strips or tiles) libtiff turns into RGBA, alpha kept unassociated, upright as its
// orientation tag says. A picture larger than the limit is refused from its header; a strip or
// tile that cannot be read refuses the file, libtiff's message the reason.
PictureResult DecodeTiff(std::span<const std::uint8_t> data);

// The size the first directory gives, read without the pixels.
Result<HeaderSize> ReadTiffSize(std::span<const std::uint8_t> data);

} // namespace kradin
