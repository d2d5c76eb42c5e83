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

// Any Windows BMP, its pixel data given as stored (rows or a run-length stream).
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    // 40, or 56 and more with the colour masks inside the header.
    std::uint32_t headerSize = 40;
    // Written after a 40-byte header, inside a larger one.
    std::vector<std::uint32_t> masks{};
    std::vector<Rgb> palette{};
    std::uint32_t coloursUsed = 0;
    std::size_t gapBeforePixels = 0;
    Bytes pixels{};
};
Bytes MakeBmpFile(const BmpSpec& spec);
// Rows of palette indices packed as a plain BMP stores them, each padded to 4 bytes; `rows` are
// in the order they are stored.
Bytes PackIndexRows(int bitsPerPixel, const std::vector<std::vector<int>>& rows);
// The picture stb reads from a BMP, a reader independent of the one under test (RGBA, no alpha
// flag); empty when stb cannot read it.
Picture StbDecode(const Bytes& file);

// A GIF89a with a four-colour table whose image holds the given colour indices (fewer than
// width x height only for headers that are refused before decoding); a transparent index adds a
// graphic control extension.
Bytes MakeGif(int width, int height, const std::array<Rgb, 4>& palette,
              const std::vector<int>& indices, std::optional<int> transparentIndex);

// The PNG signature and an IHDR chunk (8-bit RGBA) claiming the given size, nothing after them.
Bytes MakePngHeader(std::uint32_t width, std::uint32_t height);
// A PNG made chunk by chunk, in the colour types and bit depths stb's writer lacks. `samples`
// holds each pixel's samples in PNG's order (an index for a palette picture), row by row from
// the top, each sample a value of `bitDepth` bits. Rows are stored unfiltered, in Adam7's seven
// passes when `interlaced`.
struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::uint16_t> samples{};
    Bytes palette{};      // PLTE: three bytes a colour
    Bytes transparency{}; // tRNS as stored
};
Bytes MakePng(const PngSpec& spec);
// A whole, valid 1-bit grey PNG of the given size, every pixel black: a few kilobytes a hundred
// million pixels, which a decoder that trusts its header takes 400 MB to expand.
Bytes MakeBlackPng(std::uint32_t width, std::uint32_t height);

// The payload of an APP1 segment as a camera writes it: "Exif", two zero bytes, and a TIFF
// structure in big-endian (Motorola) or little-endian (Intel) byte order whose first directory
// holds a short tag or two, the orientation among them.
Bytes ExifOrientationPayload(std::uint16_t orientation, bool bigEndian);
// The JPEG with an APP1 segment holding `payload` just after its start marker.
Bytes WithApp1Segment(const Bytes& jpeg, const Bytes& payload);

// A 512 x 256 JPEG as a phone stores a portrait photograph: red, green, blue and white quarters
// from the top left as stored, and Exif data saying that it is shown turned a quarter clockwise
// (orientation 6), 256 x 512 with blue at the top left, red at the top right, white at the bottom
// left and green at the bottom right.
Bytes TurnedPhotograph();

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
