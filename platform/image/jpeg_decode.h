#pragma once

#include "platform/image/image.h"

namespace kradin {

// Decodes a JPEG whose size the caller has already found allowed, with libjpeg-turbo, upright as
// the orientation of its Exif data says. Given a size to reach (of the upright picture), the
// decoder scales the picture down as it decodes, to the smallest of its scales n/8 still at least
// that size each way (the whole picture when none is smaller); otherwise the picture comes whole.
// A file whose data ends before the picture is whole is refused.
struct JpegScaleTarget {
    int width = 0;
    int height = 0;
};
PictureResult DecodeJpeg(std::span<const std::uint8_t> data,
                         std::optional<JpegScaleTarget> target = std::nullopt);

} // namespace kradin
