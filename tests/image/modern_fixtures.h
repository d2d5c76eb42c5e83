#pragma once

#include "platform/image/image.h"

#include <cstdint>
#include <optional>
#include <vector>

// WebP, TIFF, HEIC and AVIF files made in memory by the formats' own encoders, so that the
// readers are tested without data files.
namespace kradin::test {

using Bytes = std::vector<std::uint8_t>;

// A WebP of the picture, lossless (alpha kept exactly) or lossy at the given quality; with an
// orientation, in the extended form with an EXIF chunk naming it.
Bytes MakeWebp(const Picture& picture, bool lossless, std::optional<int> orientation = {});
// An extended WebP whose canvas claims the given size, holding a 1 x 1 lossless picture.
Bytes WebpClaimingSize(int width, int height);

struct TiffSpec {
    bool bigEndian = false;
    // libtiff's COMPRESSION_ values: 1 none, 5 LZW, 8 deflate.
    int compression = 1;
    bool tiled = false;
    // 1 to 8, as Exif numbers them.
    int orientation = 1;
};
// An RGB TIFF of the picture, RGBA with unassociated alpha when it has alpha.
Bytes MakeTiff(const Picture& picture, const TiffSpec& spec);
// A TIFF whose directory claims the given size, holding one strip of a few bytes.
Bytes TiffClaimingSize(std::uint32_t width, std::uint32_t height);

enum class HeifCodec { Hevc, Av1 };
// A HEIC (HEVC) or AVIF (AV1) of the picture at a high quality, turned for showing by the rotation
// and mirroring boxes of the given orientation.
Bytes MakeHeif(const Picture& picture, HeifCodec codec, int orientation = 1);
// The HEIF with the size its primary picture's ispe box gives set to width x height.
Bytes WithHeifSize(Bytes heif, std::uint32_t width, std::uint32_t height);

// A picture of four quarters, red, green, blue and white from the top left, opaque.
Picture QuarteredPicture(int width, int height);

} // namespace kradin::test
