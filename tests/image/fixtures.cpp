/*
 * Builds small image files byte by byte for tests: BMP, GIF, PNG and JPEG, some whole, some only
 * headers that claim a size. The BMP, GIF, PNG and Exif writers share the little- and big-endian
 * append helpers, which grow one byte vector front to back, so offsets and lengths are worked out
 * before or beside the data they describe. PNG makers put scanlines through zlib and wrap them in
 * chunks with a checksum. Where a second opinion on a format is wanted, stb and libjpeg do the
 * encoding or decoding instead. Nothing is kept between calls, and results are returned by value.
 */
#include "tests/image/fixtures.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace kradin::test {
namespace {

// A string literal passed here ends at its first zero byte and its terminator is not copied, so
// text with zeros inside must be added another way, as ExifOrientationPayload does.
void Append(Bytes& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Only the low 16 bits are written and higher ones are dropped: 0x1234 becomes 34 12. Header
// writers rely on this when they pass wider values.
void AppendLe16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendLe32(Bytes& bytes, std::uint32_t value) {
    AppendLe16(bytes, value & 0xFFFFu);
    AppendLe16(bytes, value >> 16);
}

void AppendBe16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// The high half goes first, so 0x00000D01 becomes 00 00 0D 01. PNG stores its lengths, sizes and
// checksums in this order.
void AppendBe32(Bytes& bytes, std::uint32_t value) {
    AppendBe16(bytes, value >> 16);
    AppendBe16(bytes, value & 0xFFFFu);
}

// Three bytes a pixel, rounded up to a multiple of four as BMP rows must be: width 5 gives 15 + 3
// = 18, 18 / 4 = 4, so 16 bytes.
std::size_t BmpRowBytes(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

// GIF image data as 3-bit codes with a clear code after every second pixel, so that the code
// size never grows and no real compression is needed.
Bytes GifImageData(const std::vector<int>& indices) {
    // With a minimum code size of 2, codes 0 to 3 are colours, 4 clears the table and 5 ends the
    // data, so the indices must lie in 0 to 3.
    constexpr int clearCode = 4;
    constexpr int endCode = 5;
    std::vector<int> codes{clearCode};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // After a clear, the first code adds no table entry and the second adds entry 6. A longer
        // run would soon fill the 3-bit range and make the decoder read 4-bit codes.
        if (i > 0 && i % 2 == 0) {
            codes.push_back(clearCode);
        }
        codes.push_back(indices[i]);
    }
    codes.push_back(endCode);

    Bytes packed;
    unsigned bits = 0;
    int bitCount = 0;
    for (int code : codes) {
        // Codes fill each byte from its lowest bit up. Indices 1, 2, 3 give the codes 4, 1, 2, 4,
        // 3, 5, which are 18 bits and pack to 8C B8 02, the last byte holding the two bits left
        // over.
        bits |= static_cast<unsigned>(code) << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    }
    if (bitCount > 0) {
        packed.push_back(static_cast<std::uint8_t>(bits));
    }

    Bytes data{2}; // minimum code size
    // A sub-block's length is a single byte, so the stream is cut every 255 bytes: 300 packed
    // bytes become blocks of 255 and 45. A length of zero would end the data, and the loop never
    // writes one.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
        data.push_back(static_cast<std::uint8_t>(length));
        data.insert(data.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                    packed.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    data.push_back(0); // end of sub-blocks
    return data;
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length; hence typeAt is taken after the length is written. A 13-byte IHDR states 13 and sums 17
// bytes.
void AppendPngChunk(Bytes& bytes, std::string_view type, const Bytes& data) {
    AppendBe32(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = bytes.size();
    Append(bytes, type);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const uLong crc = crc32(0, bytes.data() + typeAt, static_cast<uInt>(bytes.size() - typeAt));
    AppendBe32(bytes, static_cast<std::uint32_t>(crc));
}

// Callback for stb's writers, which may hand over a file in several pieces; each is added to the
// Bytes that `context` points to, so that vector must outlive the call.
void AppendToBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

// The pixels are taken over unchecked; MakeBmp walks them as four bytes a pixel, so `rgba` must
// hold width x height x 4 bytes.
Picture MakePicture(int width, int height, std::vector<std::uint8_t> rgba, bool hasAlpha) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.hasAlpha = hasAlpha;
    picture.pixels = std::move(rgba);
    return picture;
}

Picture MakeGreyPicture(int width, int height, const std::vector<std::uint8_t>& greys) {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t grey : greys) {
        rgba.insert(rgba.end(), {grey, grey, grey, 255});
    }
    return MakePicture(width, height, std::move(rgba), false);
}

// Turns RGBA into the blue, green, red order of BMP, dropping alpha, and leaves the headers to
// MakeBmpFile.
Bytes MakeBmp(const Picture& picture, bool topDown) {
    const std::size_t rowBytes = BmpRowBytes(picture.width);
    BmpSpec spec{.width = picture.width, .height = topDown ? -picture.height : picture.height};
    for (int i = 0; i < picture.height; ++i) {
        // The stored order is reversed for bottom-up files: with three rows, the first one written
        // is row 2.
        const int row = topDown ? i : picture.height - 1 - i;
        const std::uint8_t* pixel =
            picture.pixels.data() + static_cast<std::size_t>(row) * picture.width * 4;
        for (int x = 0; x < picture.width; ++x, pixel += 4) {
            spec.pixels.insert(spec.pixels.end(), {pixel[2], pixel[1], pixel[0]});
        }
        // Pads the row with zeros to its full length; at width 3 the 9 colour bytes grow to 12.
        spec.pixels.resize(spec.pixels.size() + rowBytes -
                           static_cast<std::size_t>(picture.width) * 3);
    }
    return MakeBmpFile(spec);
}

Bytes MakeBmpHeader(std::int32_t width, std::int32_t height) {
    return MakeBmpFile({.width = width, .height = height});
}

// Lays out the file header, info header, masks, palette, gap and pixels in that order. Values such
// as the bit depth, compression and colour count are written as the spec gives them, without being
// checked against the palette or pixels.
Bytes MakeBmpFile(const BmpSpec& spec) {
    // Masks add to the offset only after a 40-byte header, since a larger header already counts
    // them in its size. Three masks and four palette colours after 40 bytes put the pixels at 14 +
    // 40 + 12 + 16 = 82.
    const std::size_t masksAfterHeader = spec.headerSize == 40 ? spec.masks.size() * 4 : 0;
    const std::size_t pixelsAt =
        14 + spec.headerSize + masksAfterHeader + spec.palette.size() * 4 + spec.gapBeforePixels;
    Bytes bytes;
    Append(bytes, "BM");
    AppendLe32(bytes, static_cast<std::uint32_t>(pixelsAt + spec.pixels.size()));
    AppendLe32(bytes, 0); // reserved
    AppendLe32(bytes, static_cast<std::uint32_t>(pixelsAt));
    AppendLe32(bytes, spec.headerSize);
    AppendLe32(bytes, static_cast<std::uint32_t>(spec.width));
    // A negative height keeps its two's complement bits, so -2 is stored as FE FF FF FF.
    AppendLe32(bytes, static_cast<std::uint32_t>(spec.height));
    AppendLe16(bytes, 1); // planes
    AppendLe16(bytes, spec.bitsPerPixel);
    AppendLe32(bytes, spec.compression);
    AppendLe32(bytes, static_cast<std::uint32_t>(spec.pixels.size()));
    AppendLe32(bytes, 2835); // 72 dpi
    AppendLe32(bytes, 2835);
    AppendLe32(bytes, spec.coloursUsed);
    AppendLe32(bytes, 0); // colours important
    const std::size_t headerEnd = 14 + spec.headerSize;
    for (std::uint32_t mask : spec.masks) {
        AppendLe32(bytes, mask);
    }
    // Fills the rest of a larger header with zeros: one of 56 bytes ends at 70, but the fixed
    // fields and three masks reach only 66. After a 40-byte header the size is already 54 or more,
    // and nothing is added.
    if (bytes.size() < headerEnd) {
        bytes.resize(headerEnd);
    }
    // A palette entry takes four bytes, the last unused, which is why pixelsAt counts four for
    // each colour.
    for (const Rgb& colour : spec.palette) {
        bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, 0});
    }
    // Makes the gap out of zeros, so that the pixels start exactly at the offset stated in the
    // header.
    bytes.resize(pixelsAt);
    bytes.insert(bytes.end(), spec.pixels.begin(), spec.pixels.end());
    return bytes;
}

Bytes PackIndexRows(int bitsPerPixel, const std::vector<std::vector<int>>& rows) {
    Bytes bytes;
    for (const std::vector<int>& row : rows) {
        const std::size_t rowAt = bytes.size();
        const std::size_t bits = row.size() * static_cast<std::size_t>(bitsPerPixel);
        // Rounds the row up to whole 32-bit units and zeroes it, which the OR below depends on:
        // three 4-bit indices are 12 bits and take 4 bytes.
        bytes.resize(rowAt + (bits + 31) / 32 * 4);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
            // The leftmost pixel takes the highest bits. At 4 bits, indices 1, 2, 3 use shifts 4,
            // 0, 4 and give 12 30 00 00. This holds for depths of 1, 2, 4 and 8, where no index
            // straddles two bytes, and an index must fit its depth.
            const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
            bytes[rowAt + bit / 8] |= static_cast<std::uint8_t>(row[x] << shift);
        }
    }
    return bytes;
}

Picture StbDecode(const Bytes& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels makes stb expand whatever it reads to RGBA, so the size of the copy
    // below does not depend on `channels`.
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        return {};
    }
    // The buffer belongs to stb, so it is copied before being freed.
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return MakePicture(width, height, std::move(rgba), false);
}

Bytes MakeGif(int width, int height, const std::array<Rgb, 4>& palette,
              const std::vector<int>& indices, std::optional<int> transparentIndex) {
    Bytes bytes;
    Append(bytes, "GIF89a");
    AppendLe16(bytes, static_cast<std::uint32_t>(width));
    AppendLe16(bytes, static_cast<std::uint32_t>(height));
    bytes.insert(bytes.end(), {0x81, 0, 0}); // a global table of four colours
    for (const Rgb& colour : palette) {
        bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
    }
    // A graphic control extension applies to the image that follows it, so it has to come before
    // the image descriptor. Its flag byte 0x01 says that the transparent index is in use.
    if (transparentIndex) {
        bytes.insert(bytes.end(),
                     {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(*transparentIndex), 0});
    }
    bytes.push_back(0x2C); // image descriptor
    AppendLe16(bytes, 0);
    AppendLe16(bytes, 0);
    AppendLe16(bytes, static_cast<std::uint32_t>(width));
    AppendLe16(bytes, static_cast<std::uint32_t>(height));
    // No local colour table and no interlacing, so the image uses the global table and its indices
    // run row by row.
    bytes.push_back(0);
    const Bytes data = GifImageData(indices);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(0x3B); // trailer
    return bytes;
}

Bytes MakePngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes;
    Append(bytes, "\x89PNG\r\n\x1a\n");
    Bytes header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    AppendPngChunk(bytes, "IHDR", header);
    return bytes;
}

namespace {

// Samples a pixel for a PNG colour type; a palette picture has one, its index. The default serves
// type 2, RGB.
int PngChannels(int colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 3;
    }
}

// One stored row: filter byte 0, then the samples of pixels firstX, firstX + stepX, ... packed
// to the bit depth, most significant bits first.
void AppendPngRow(Bytes& raw, const PngSpec& spec, int y, int firstX, int stepX) {
    const int channels = PngChannels(spec.colourType);
    raw.push_back(0);
    unsigned pending = 0;
    int pendingBits = 0;
    for (int x = firstX; x < spec.width; x += stepX) {
        for (int c = 0; c < channels; ++c) {
            const std::uint16_t sample =
                spec.samples[(static_cast<std::size_t>(y) * spec.width + x) * channels + c];
            if (spec.bitDepth == 16) {
                raw.insert(raw.end(), {static_cast<std::uint8_t>(sample >> 8),
                                       static_cast<std::uint8_t>(sample & 0xFF)});
                continue;
            }
            // Earlier samples move up to make room, so a sample wider than bitDepth would spill
            // into its neighbours. Depths of 1, 2, 4 and 8 all divide 8, so the count meets 8
            // exactly.
            pending = (pending << spec.bitDepth) | sample;
            pendingBits += spec.bitDepth;
            if (pendingBits == 8) {
                raw.push_back(static_cast<std::uint8_t>(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    // A row ends on a whole byte: ten 1-bit pixels leave two bits, which are shifted up by 6 with
    // zeros below them.
    if (pendingBits > 0) {
        raw.push_back(static_cast<std::uint8_t>(pending << (8 - pendingBits)));
    }
}

} // namespace

// Collects the rows with their filter bytes, compresses them as one zlib stream and wraps the
// result in chunks.
Bytes MakePng(const PngSpec& spec) {
    Bytes raw;
    if (!spec.interlaced) {
        for (int y = 0; y < spec.height; ++y) {
            AppendPngRow(raw, spec, y, 0, 1);
        }
    } else {
        // Adam7's first pixel and spacing for each pass. In a 3 x 3 picture the passes that hold
        // pixels take 1, 1, 2, 2 and 3 of them, nine in all.
        constexpr int startX[7] = {0, 4, 0, 2, 0, 1, 0};
        constexpr int startY[7] = {0, 0, 4, 0, 2, 0, 1};
        constexpr int stepX[7] = {8, 8, 4, 4, 2, 2, 1};
        constexpr int stepY[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int pass = 0; pass < 7; ++pass) {
            // A pass without columns must leave no bytes at all, yet AppendPngRow would still
            // write a filter byte for each row. At width 3 this skips the second pass, which
            // starts at column 4. A pass without rows needs no check, as its loop does not run.
            if (startX[pass] >= spec.width) {
                continue;
            }
            for (int y = startY[pass]; y < spec.height; y += stepY[pass]) {
                AppendPngRow(raw, spec, y, startX[pass], stepX[pass]);
            }
        }
    }
    // compressBound gives the worst case, so the buffer is large enough; compress then sets
    // packedSize to the length used, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
        std::abort();
    }
    packed.resize(packedSize);

    Bytes bytes;
    Append(bytes, "\x89PNG\r\n\x1a\n");
    Bytes header;
    AppendBe32(header, static_cast<std::uint32_t>(spec.width));
    AppendBe32(header, static_cast<std::uint32_t>(spec.height));
    header.insert(header.end(), {static_cast<std::uint8_t>(spec.bitDepth),
                                 static_cast<std::uint8_t>(spec.colourType), 0, 0,
                                 static_cast<std::uint8_t>(spec.interlaced ? 1 : 0)});
    AppendPngChunk(bytes, "IHDR", header);
    // PNG wants the palette before the transparency and both before the image data, so the order
    // of these chunks matters.
    if (!spec.palette.empty()) {
        AppendPngChunk(bytes, "PLTE", spec.palette);
    }
    if (!spec.transparency.empty()) {
        AppendPngChunk(bytes, "tRNS", spec.transparency);
    }
    AppendPngChunk(bytes, "IDAT", packed);
    AppendPngChunk(bytes, "IEND", {});
    return bytes;
}

// Width 10 makes a row of 1 + 2 = 3 bytes, and the same row is fed to deflate `height` times.
// Memory grows with the packed size, not with the picture.
Bytes MakeBlackPng(std::uint32_t width, std::uint32_t height) {
    // Each row is its filter byte and zeros; they are deflated one at a time, so that the raw
    // picture is never held.
    const Bytes row(1 + (static_cast<std::size_t>(width) + 7) / 8, 0);
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
        std::abort();
    }
    Bytes packed;
    std::array<std::uint8_t, 16384> out{};
    // Runs deflate until it leaves room in `out`; a full buffer may mean that more output is
    // waiting. When the loop ends, the row given to it has been consumed, so next_in can be set
    // anew.
    const auto drain = [&](int flush) {
        do {
            stream.next_out = out.data();
            stream.avail_out = out.size();
            deflate(&stream, flush);
            packed.insert(packed.end(), out.data(), stream.next_out);
        } while (stream.avail_out == 0);
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        // zlib's input pointer is not const by default, though deflate only reads through it.
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        drain(Z_NO_FLUSH);
    }
    // Writes out what deflate still holds and closes the stream with its checksum; without it the
    // image data would be cut short.
    drain(Z_FINISH);
    deflateEnd(&stream);

    Bytes bytes;
    Append(bytes, "\x89PNG\r\n\x1a\n");
    Bytes header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1-bit grey, not interlaced
    AppendPngChunk(bytes, "IHDR", header);
    AppendPngChunk(bytes, "IDAT", packed);
    AppendPngChunk(bytes, "IEND", {});
    return bytes;
}

Bytes ExifOrientationPayload(std::uint16_t orientation, bool bigEndian) {
    // One choice of writers here keeps every number in the byte order that the "MM" or "II" mark
    // announces.
    const auto put16 = bigEndian ? AppendBe16 : AppendLe16;
    const auto put32 = bigEndian ? AppendBe32 : AppendLe32;
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    Append(payload, bigEndian ? "MM" : "II");
    put16(payload, 42);
    // Offsets count from the byte order mark, not from "Exif": the mark, the 42 and this offset
    // take 2 + 2 + 4 = 8 bytes.
    put32(payload, 8); // the first directory follows the header
    // The number of directory entries, which must match the pairs in the loop below.
    put16(payload, 2);
    // Resolution unit (inches), then the orientation: a tag, its type (short), one value, and
    // the value in the first half of four bytes.
    for (const auto& [tag, value] :
         {std::pair{0x0128u, 2u}, std::pair{0x0112u, 0u + orientation}}) {
        put16(payload, tag);
        put16(payload, 3);
        put32(payload, 1);
        put16(payload, value);
        put16(payload, 0);
    }
    put32(payload, 0); // no further directory
    return payload;
}

Bytes WithApp1Segment(const Bytes& jpeg, const Bytes& payload) {
    Bytes segment{0xFF, 0xE1};
    // A segment's length includes its own two bytes but not the marker: a 44-byte Exif payload
    // states 46. The field has 16 bits, so a payload can be at most 65533 bytes.
    AppendBe16(segment, static_cast<std::uint32_t>(payload.size() + 2));
    segment.insert(segment.end(), payload.begin(), payload.end());
    Bytes bytes = jpeg;
    // Goes in after the two bytes of the start marker, so `jpeg` must hold at least those.
    bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    return bytes;
}

Bytes TurnedPhotograph() {
    Bytes rgb;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            const bool right = x >= 256;
            const bool bottom = y >= 128;
            const auto level = [](bool on) { return static_cast<std::uint8_t>(on ? 255 : 0); };
            // At the top left both flags are false, so right == bottom gives 255, 0, 0, red. The
            // top right gives green, the bottom left blue and the bottom right white.
            rgb.insert(rgb.end(), {level(right == bottom), level(right), level(bottom)});
        }
    }
    return WithApp1Segment(StbJpeg(512, 256, rgb), ExifOrientationPayload(6, true));
}

Bytes MakeJpegHeader(std::uint16_t width, std::uint16_t height) {
    Bytes bytes{0xFF, 0xD8, 0xFF, 0xC0};
    // Eight fixed bytes, counting the length itself, and three for the component make 11.
    AppendBe16(bytes, 11); // frame header length: one component
    bytes.push_back(8);    // bits per sample
    // JPEG states the height before the width, the reverse of this function's parameters.
    AppendBe16(bytes, height);
    AppendBe16(bytes, width);
    bytes.insert(bytes.end(), {1, 1, 0x11, 0});
    return bytes;
}

Bytes StbPng(int width, int height, int channels, const Bytes& data) {
    Bytes bytes;
    // The last argument is the distance between rows, so `data` must be packed without padding.
    stbi_write_png_to_func(AppendToBytes, &bytes, width, height, channels, data.data(),
                           width * channels);
    return bytes;
}

Bytes StbJpeg(int width, int height, const Bytes& rgb) {
    Bytes bytes;
    stbi_write_jpg_to_func(AppendToBytes, &bytes, width, height, 3, rgb.data(), 100);
    return bytes;
}

namespace {

Bytes CompressWithLibjpeg(int width, int height, JpegInk ink, bool progressive,
                          const Bytes& samples) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the program on a fatal error, so no failure returns to the
    // caller.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and may replace it as it grows. `buffer`
    // and `size` are final only after jpeg_finish_compress, and the memory is then the caller's to
    // free.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    const bool grey = ink == JpegInk::Grey;
    compress.input_components = grey ? 1 : 4;
    compress.in_color_space = grey ? JCS_GRAYSCALE : JCS_CMYK;
    // The defaults are chosen from in_color_space, so it must be set first; quality and
    // progression adjust these defaults and must follow.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 100, TRUE);
    if (progressive) {
        jpeg_simple_progression(&compress);
    }
    jpeg_start_compress(&compress, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * compress.input_components;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the next
    // row.
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(samples.data()) + stride * compress.next_scanline;
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace

Bytes LibjpegJpeg(int width, int height, JpegInk ink, const Bytes& samples) {
    return CompressWithLibjpeg(width, height, ink, false, samples);
}

Bytes ProgressiveJpegWithScans(int width, int height, const Bytes& grey, int extraScans) {
    Bytes bytes = CompressWithLibjpeg(width, height, JpegInk::Grey, true, grey);
    // The last scan runs from its start-of-scan marker to the end-of-image marker.
    const Bytes startOfScan{0xFF, 0xDA};
    // Inside compressed data an FF byte is followed by a zero or a restart marker, so the last FF
    // DA found is a real start of scan.
    const auto lastScan =
        std::find_end(bytes.begin(), bytes.end(), startOfScan.begin(), startOfScan.end());
    // Copied out first, because inserting into `bytes` invalidates iterators into it. Leaving off
    // the last two bytes keeps the end marker out of the repeats.
    const Bytes scan(lastScan, bytes.end() - 2);
    for (int i = 0; i < extraScans; ++i) {
        // Each copy goes in just before the end marker. Huffman tables defined ahead of the last
        // scan stay in force, so the copies need none of their own.
        bytes.insert(bytes.end() - 2, scan.begin(), scan.end());
    }
    return bytes;
}

} // namespace kradin::test
