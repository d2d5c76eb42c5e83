#pragma once

#include "platform/image/image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Small images made in memory, so that every format is tested without data files.
namespace kradin::test {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

Picture MakePicture(int width, int height, std::vector<std::uint8_t> rgba, bool hasAlpha);
// Red, green and blue all equal to the given values, opaque.
Picture MakeGreyPicture(int width, int height, const std::vector<std::uint8_t>& greys);

// A 24-bit BMP of the picture's colours, rows stored bottom-up or, with a negative height in the
// header, top-down.
Bytes MakeBmp(const Picture& picture, bool topDown);
// The 54 header bytes of a 24-bit BMP claiming the given size, with no pixel data after them.
Bytes MakeBmpHeader(std::int32_t width, std::int32_t height);

// A GIF89a with a four-colour table whose image holds the given colour indices (fewer than
// width x height only for headers that are refused before decoding); a transparent index adds a
// graphic control extension.
Bytes MakeGif(int width, int height, const std::array<Rgb, 4>& palette,
              const std::vector<int>& indices, std::optional<int> transparentIndex);

// The PNG signature and an IHDR chunk (8-bit RGBA) claiming the given size, nothing after them.
Bytes MakePngHeader(std::uint32_t width, std::uint32_t height);
// A JPEG start and frame header claiming the given size, nothing after them.
Bytes MakeJpegHeader(std::uint16_t width, std::uint16_t height);

// Files written by stb's encoder, independent of the module's own PNG encoder. `channels` is
// 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA), and `data` holds that many bytes a pixel.
Bytes StbPng(int width, int height, int channels, const Bytes& data);
Bytes StbJpeg(int width, int height, const Bytes& rgb);

// Files written by libjpeg in the colour models stb's writer lacks: one grey sample a pixel, or
// four of CMYK, stored inverted as Adobe's programs store them (255 is no ink).
enum class JpegInk { Grey, Cmyk };
Bytes LibjpegJpeg(int width, int height, JpegInk ink, const Bytes& samples);
// A progressive grey JPEG whose last scan is repeated `extraScans` more times.
Bytes ProgressiveJpegWithScans(int width, int height, const Bytes& grey, int extraScans);

} // namespace kradin::test
