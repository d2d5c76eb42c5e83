#pragma once

#include "platform/result/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

// A decoded picture: RGBA with 8 bits a channel, rows from the top, no padding between rows.
struct Picture {
    int width = 0;
    int height = 0;
    // The source image carried an alpha channel or transparency; such a picture is encoded with
    // its alpha kept.
    bool hasAlpha = false;
    std::vector<std::uint8_t> pixels;
};

// The most pixels a picture may have: 400 MB as RGBA. Larger pictures are refused from their
// header, before any pixel is decoded, and are neither fitted nor made.
inline constexpr std::int64_t MaxPictureArea = 100'000'000;

// A size of at least one pixel each way and at most MaxPictureArea pixels; any values, however
// large, are compared without overflow.
constexpr bool IsAllowedPictureSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= MaxPictureArea && height <= MaxPictureArea &&
           width * height <= MaxPictureArea;
}

// Refuses a picture of the given size, as its header claims it, with none or too many pixels.
Outcome<> CheckPictureSize(std::int64_t width, std::int64_t height);

using PictureResult = Result<Picture>;
using PngResult = Result<std::vector<std::uint8_t>>;

// The formats a decoder takes. Classic: BMP, GIF, JPEG and PNG, as the original editor offered
// and as puzzle records hold. Modern adds the formats of today's cameras and web pages: WebP,
// TIFF, HEIC and AVIF.
enum class PictureFormats { Classic, Modern };

// Decodes a picture in one of the formats asked for (the first frame of an animated GIF or WebP);
// a JPEG, WebP or TIFF comes upright as the orientation of its Exif data or tag says, a HEIC or
// AVIF as its own rotation and mirroring say, as a camera means it to be shown. A picture cut off
// part way is refused ("image data ends early" for a BMP, JPEG, PNG or WebP).
PictureResult DecodePicture(std::span<const std::uint8_t> data,
                            PictureFormats formats = PictureFormats::Classic);
PictureResult DecodePicture(const void* data, std::size_t size);
PictureResult DecodePictureFile(const std::filesystem::path& path,
                                PictureFormats formats = PictureFormats::Classic);
// Decodes as DecodePicture does a classic picture no wider and no taller than maxSide pixels; one
// whose header claims more is refused before any pixel is decoded.
PictureResult DecodePictureAtMost(std::span<const std::uint8_t> data, int maxSide);

// The picture FitPictureToSize(decoded image, width, height) gives, decoded and fitted in one go.
// A JPEG larger than that size is reduced as it is decoded, to the smallest of its scales n/8 still
// at least that size each way, and averaged from there: several times faster and in a fraction of
// the memory, its levels within a step or two of those the whole decode gives. Refused as
// DecodePicture refuses, or when the picture cannot be fitted.
PictureResult DecodePictureToSize(std::span<const std::uint8_t> data, int width, int height,
                                  PictureFormats formats = PictureFormats::Classic);
PictureResult DecodePictureFileToSize(const std::filesystem::path& path, int width, int height,
                                      PictureFormats formats = PictureFormats::Classic);

// A complete PNG file: RGBA when the picture has alpha, RGB otherwise, 8 bits a channel.
PngResult EncodePng(const Picture& picture);

// Brings a picture to the given size. One already of that size comes back unchanged, alpha
// included. Any other is stretched whole onto the whole target, every target pixel the area
// average of the source pixels under it, and kept at 5 bits a colour channel as a 16-bit bitmap
// would hold it; the result is opaque. A picture or target size that IsAllowedPictureSize refuses,
// pixels that do not match the picture's size, or too little memory give an empty picture.
Picture FitPictureToSize(const Picture& picture, int width, int height);

} // namespace kradin
