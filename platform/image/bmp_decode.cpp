#include "platform/image/bmp_decode.h"

#include "platform/i18n/translation.h"

#include "platform/image/refusals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kradin {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// Where the fields lie, counted from the start of the file: the file header holds the offset of
// the pixel data, the info header follows it.
constexpr std::size_t PixelsOffsetAt = 10;
constexpr std::size_t InfoHeaderAt = 14;
constexpr std::size_t CompressionAt = 30;
constexpr std::size_t ColoursUsedAt = 46;
constexpr std::size_t MasksAt = 54;

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitFields = 3;
constexpr std::uint32_t BiAlphaBitFields = 6;

// The info headers that Windows and OS/2 write, told apart by their size. OS/2 headers have no
// colour masks, and their compression 3 means Huffman coding, which is not read.
struct HeaderKind {
    std::uint32_t size;
    bool os2;
};
constexpr std::array<HeaderKind, 8> HeaderKinds{{{12, true},
                                                 {16, true},
                                                 {40, false},
                                                 {52, false},
                                                 {56, false},
                                                 {64, true},
                                                 {108, false},
                                                 {124, false}}};
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;

enum class Packing { Plain, Rle8, Rle4, BitFields };

struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    Packing packing = Packing::Plain;
    // Red, green, blue and alpha of 16, 24 and 32-bit pixels; an alpha mask of zero means opaque.
    std::array<std::uint32_t, 4> masks{};
    // Plain 32-bit pixels carry alpha in their fourth byte, unless it is zero throughout: writers
    // that do not fill it leave it so.
    bool zeroAlphaMeansOpaque = false;
    std::size_t paletteAt = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t paletteEntries = 0;
    std::size_t pixelsAt = 0;
};

using LayoutResult = Result<BmpLayout>;

std::uint32_t Le16(Bytes data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t Le32(Bytes data, std::size_t at) {
    return Le16(data, at) | Le16(data, at + 2) << 16;
}

const char* const headerCutShortReason = N_("the BMP header is cut short");

Failure<> HeaderFailure(const std::string& reason) {
    return Failure{Fault::Damaged, Translate(unreadableHeaderPrefix) + reason};
}

Failure<> DataError(const std::string& reason) {
    return Failure{Fault::Damaged, Translate(cannotDecodePrefix) + reason};
}

std::uint64_t RowStride(const BmpLayout& layout) {
    return (static_cast<std::uint64_t>(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
}

std::optional<Packing> PackingOf(std::uint32_t compression, int bitsPerPixel, bool os2) {
    const auto depthIsOneOf = [bitsPerPixel](std::initializer_list<int> depths) {
        return std::find(depths.begin(), depths.end(), bitsPerPixel) != depths.end();
    };
    switch (compression) {
    case BiRgb:
        if (depthIsOneOf({1, 2, 4, 8, 16, 24, 32})) {
            return Packing::Plain;
        }
        break;
    case BiRle8:
        if (bitsPerPixel == 8) {
            return Packing::Rle8;
        }
        break;
    case BiRle4:
        if (bitsPerPixel == 4) {
            return Packing::Rle4;
        }
        break;
    case BiBitFields:
    case BiAlphaBitFields:
        if (!os2 && depthIsOneOf({16, 32})) {
            return Packing::BitFields;
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// A channel's bits must lie side by side for it to have a level.
bool IsContiguous(std::uint32_t mask) {
    const std::uint64_t shifted = mask >> std::countr_zero(mask | 0x80000000u);
    return (shifted & (shifted + 1)) == 0;
}

// Bit-field masks sit inside headers of 52 bytes and more (alpha from 56), and otherwise in the
// three double words (four with alpha) after a 40-byte header. Returns where the header ends.
Result<std::size_t> ReadMasks(Bytes data, std::uint32_t headerSize, std::uint32_t compression,
                              BmpLayout& layout) {
    std::size_t headerEnd = InfoHeaderAt + headerSize;
    std::size_t maskCount = headerSize >= 56 ? 4 : 3;
    if (headerSize == InfoHeaderSize) {
        maskCount = compression == BiAlphaBitFields ? 4 : 3;
        headerEnd += 4 * maskCount;
        if (data.size() < headerEnd) {
            return HeaderFailure(Translate("the BMP colour masks are cut short"));
        }
    }
    for (std::size_t i = 0; i < maskCount; ++i) {
        layout.masks[i] = Le32(data, MasksAt + 4 * i);
    }
    return headerEnd;
}

void SetPlainMasks(BmpLayout& layout) {
    switch (layout.bitsPerPixel) {
    case 16:
        layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
        break;
    case 24:
        layout.masks = {0xFF0000, 0xFF00, 0xFF, 0};
        break;
    case 32:
        layout.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        layout.zeroAlphaMeansOpaque = true;
        break;
    default:
        break;
    }
}

// The palette lies between the header and the pixel data; it holds the entries the header counts
// (all that the depth allows when it counts none), as far as they fit in front of the pixels.
void PlacePalette(std::size_t headerEnd, std::uint32_t headerSize, std::uint32_t coloursUsed,
                  BmpLayout& layout) {
    const std::size_t depthEntries = std::size_t{1} << layout.bitsPerPixel;
    layout.paletteAt = headerEnd;
    layout.paletteEntrySize = headerSize == CoreHeaderSize ? 3 : 4;
    const std::size_t room = (layout.pixelsAt - headerEnd) / layout.paletteEntrySize;
    const std::size_t declared = coloursUsed != 0 ? coloursUsed : depthEntries;
    layout.paletteEntries = std::min({declared, depthEntries, room});
}

LayoutResult ReadLayout(Bytes data) {
    if (data.size() < InfoHeaderAt + 4) {
        return HeaderFailure(Translate(headerCutShortReason));
    }
    const std::uint32_t headerSize = Le32(data, InfoHeaderAt);
    const auto kind =
        std::find_if(HeaderKinds.begin(), HeaderKinds.end(),
                     [headerSize](const HeaderKind& k) { return k.size == headerSize; });
    if (kind == HeaderKinds.end()) {
        return HeaderFailure(Filled(Translate("a BMP header of %s bytes is of no known kind"),
                                    {std::to_string(headerSize)}));
    }
    if (data.size() < InfoHeaderAt + headerSize) {
        return HeaderFailure(Translate(headerCutShortReason));
    }

    BmpLayout layout;
    std::int64_t height = 0;
    if (headerSize == CoreHeaderSize) {
        // OS/2 1.x: 16-bit sizes, always bottom-up.
        layout.width = Le16(data, 18);
        height = Le16(data, 20);
        layout.bitsPerPixel = static_cast<int>(Le16(data, 24));
    } else {
        layout.width = Le32(data, 18);
        height = static_cast<std::int32_t>(Le32(data, 22));
        layout.bitsPerPixel = static_cast<int>(Le16(data, 28));
    }
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    if (Outcome<> allowed = CheckPictureSize(layout.width, layout.height); !allowed) {
        return allowed.failure();
    }

    const std::uint32_t compression = headerSize >= 20 ? Le32(data, CompressionAt) : BiRgb;
    const std::optional<Packing> packing = PackingOf(compression, layout.bitsPerPixel, kind->os2);
    if (!packing) {
        return HeaderFailure(
            Filled(Translate("BMP compression %s at %s bits a pixel is not supported"),
                   {std::to_string(compression), std::to_string(layout.bitsPerPixel)}));
    }
    layout.packing = *packing;

    std::size_t headerEnd = InfoHeaderAt + headerSize;
    if (layout.packing == Packing::BitFields) {
        const Result<std::size_t> masksEnd = ReadMasks(data, headerSize, compression, layout);
        if (!masksEnd) {
            return masksEnd.failure();
        }
        headerEnd = *masksEnd;
    } else {
        SetPlainMasks(layout);
    }

    layout.pixelsAt = Le32(data, PixelsOffsetAt);
    if (layout.pixelsAt < headerEnd) {
        return HeaderFailure(
            Translate("the BMP pixel data would begin inside the header or its masks"));
    }
    if (!std::all_of(layout.masks.begin(), layout.masks.end(), IsContiguous)) {
        return HeaderFailure(Translate("a BMP colour mask has gaps between its bits"));
    }
    if (layout.pixelsAt > data.size()) {
        return DataError(Translate("the BMP pixel data lies beyond the end of the file"));
    }
    if (layout.bitsPerPixel <= 8) {
        const std::uint32_t coloursUsed = headerSize >= 36 ? Le32(data, ColoursUsedAt) : 0;
        PlacePalette(headerEnd, headerSize, coloursUsed, layout);
    }
    return layout;
}

// Every index the depth allows has an entry; those the file does not give are opaque black.
std::vector<Rgba> ReadPalette(Bytes data, const BmpLayout& layout) {
    if (layout.bitsPerPixel > 8) {
        return {};
    }
    std::vector<Rgba> palette(std::size_t{1} << layout.bitsPerPixel, Rgba{0, 0, 0, 255});
    for (std::size_t i = 0; i < layout.paletteEntries; ++i) {
        const std::size_t at = layout.paletteAt + i * layout.paletteEntrySize;
        palette[i] = {data[at + 2], data[at + 1], data[at], 255};
    }
    return palette;
}

std::uint8_t* PictureRow(Picture& picture, const BmpLayout& layout, std::int64_t storedRow) {
    const std::int64_t y = layout.topDown ? storedRow : layout.height - 1 - storedRow;
    return picture.pixels.data() + static_cast<std::size_t>(y * layout.width) * 4;
}

// Widens a level of `bits` bits to eight by repeating its bits, so that all ones gives 255.
std::uint8_t WidenLevel(std::uint32_t level, int bits) {
    std::uint32_t wide = 0;
    int filled = 0;
    while (filled < 8) {
        wide = wide << bits | level;
        filled += bits;
    }
    return static_cast<std::uint8_t>(wide >> (filled - 8));
}

// One channel of a masked pixel: its bits are shifted down to at most eight and looked up.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::array<std::uint8_t, 256> levels{};

    std::uint8_t Of(std::uint32_t pixel) const { return levels[(pixel & mask) >> shift]; }
};

Channel MakeChannel(std::uint32_t mask, std::uint8_t levelWhenAbsent) {
    Channel channel;
    channel.mask = mask;
    if (mask == 0) {
        channel.levels.fill(levelWhenAbsent);
        return channel;
    }
    const int bits = std::popcount(mask);
    const int kept = std::min(bits, 8);
    channel.shift = std::countr_zero(mask) + bits - kept;
    for (std::uint32_t level = 0; level < (1u << kept); ++level) {
        channel.levels[level] = WidenLevel(level, kept);
    }
    return channel;
}

void DecodeIndexedRow(const std::uint8_t* row, const BmpLayout& layout,
                      const std::vector<Rgba>& palette, std::uint8_t* out) {
    const int bits = layout.bitsPerPixel;
    const unsigned indexMask = (1u << bits) - 1;
    for (std::int64_t x = 0; x < layout.width; ++x) {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * static_cast<unsigned>(bits);
        const unsigned index = (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & indexMask;
        std::memcpy(out + x * 4, palette[index].data(), 4);
    }
}

void DecodeMaskedRow(const std::uint8_t* row, const BmpLayout& layout,
                     const std::array<Channel, 4>& channels, std::uint8_t* out) {
    const std::size_t bytesPerPixel = static_cast<std::size_t>(layout.bitsPerPixel) / 8;
    for (std::int64_t x = 0; x < layout.width; ++x, row += bytesPerPixel, out += 4) {
        std::uint32_t pixel = 0;
        for (std::size_t i = 0; i < bytesPerPixel; ++i) {
            pixel |= static_cast<std::uint32_t>(row[i]) << (8 * i);
        }
        for (std::size_t c = 0; c < 4; ++c) {
            out[c] = channels[c].Of(pixel);
        }
    }
}

// Rows are padded to whole double words; the last may lack its padding.
Outcome<> CheckPlainRowsPresent(Bytes data, const BmpLayout& layout) {
    const std::uint64_t lastRowBytes =
        (static_cast<std::uint64_t>(layout.width) * layout.bitsPerPixel + 7) / 8;
    const std::uint64_t needed =
        RowStride(layout) * static_cast<std::uint64_t>(layout.height - 1) + lastRowBytes;
    if (data.size() - layout.pixelsAt < needed) {
        return DataError(Translate(dataEndsEarlyReason));
    }
    return Done{};
}

void DecodePlainRows(Bytes data, const BmpLayout& layout, const std::vector<Rgba>& palette,
                     Picture& picture) {
    std::array<Channel, 4> channels;
    for (std::size_t c = 0; c < 4; ++c) {
        channels[c] = MakeChannel(layout.masks[c], c == 3 ? 255 : 0);
    }
    const std::uint64_t stride = RowStride(layout);
    for (std::int64_t stored = 0; stored < layout.height; ++stored) {
        const std::uint8_t* row =
            data.data() + layout.pixelsAt + stride * static_cast<std::uint64_t>(stored);
        std::uint8_t* out = PictureRow(picture, layout, stored);
        if (layout.bitsPerPixel <= 8) {
            DecodeIndexedRow(row, layout, palette, out);
        } else {
            DecodeMaskedRow(row, layout, channels, out);
        }
    }
}

// Where the next pixel of a run-length picture goes. A run may cover the padding at the end of
// its stored row, as some writers encode it, but those pixels are dropped; moves may take the
// cursor anywhere, but only pixels inside the picture are written. Without a picture, the canvas
// only follows the stream, to check it whole.
class RunLengthCanvas {
public:
    RunLengthCanvas(Picture* picture, const BmpLayout& layout, const std::vector<Rgba>& palette)
        : picture_(picture), layout_(layout), palette_(palette),
          rowCapacity_(RowStride(layout) * 8 / static_cast<unsigned>(layout.bitsPerPixel)) {}

    bool Fits(std::uint64_t count) const {
        return row_ < static_cast<std::uint64_t>(layout_.height) && column_ + count <= rowCapacity_;
    }
    // Only after Fits said there is room.
    void Put(unsigned index) {
        if (picture_ != nullptr && column_ < static_cast<std::uint64_t>(layout_.width)) {
            std::uint8_t* out = PictureRow(*picture_, layout_, static_cast<std::int64_t>(row_));
            std::memcpy(out + column_ * 4, palette_[index].data(), 4);
        }
        ++column_;
    }
    void EndLine() {
        column_ = 0;
        ++row_;
    }
    void Move(unsigned right, unsigned rows) {
        column_ += right;
        row_ += rows;
    }
    bool PastLastRow() const { return row_ >= static_cast<std::uint64_t>(layout_.height); }

private:
    Picture* picture_;
    const BmpLayout& layout_;
    const std::vector<Rgba>& palette_;
    std::uint64_t rowCapacity_;
    std::uint64_t column_ = 0;
    std::uint64_t row_ = 0;
};

constexpr unsigned EndOfLine = 0;
constexpr unsigned EndOfBitmap = 1;
constexpr unsigned Delta = 2;

unsigned Nibble(std::uint8_t byte, std::size_t i) {
    return i % 2 == 0 ? byte >> 4u : byte & 0x0Fu;
}

// A stream of two-byte codes: a count and a colour index (two alternating indices at 4 bits), or
// zero and an escape: end of line, end of picture, a move right and some rows on, or a count of
// indices stored as they are, padded to a whole 16-bit word.
Outcome<> DecodeRunLength(Bytes data, const BmpLayout& layout, RunLengthCanvas& canvas) {
    const Failure<> outside =
        DataError(Translate("the BMP run-length data runs outside the picture"));
    const bool nibbles = layout.packing == Packing::Rle4;
    std::size_t at = layout.pixelsAt;
    while (data.size() - at >= 2) {
        const unsigned count = data[at];
        const unsigned code = data[at + 1];
        at += 2;
        if (count > 0) {
            if (!canvas.Fits(count)) {
                return outside;
            }
            for (std::size_t i = 0; i < count; ++i) {
                canvas.Put(nibbles ? Nibble(static_cast<std::uint8_t>(code), i) : code);
            }
        } else if (code == EndOfLine) {
            canvas.EndLine();
        } else if (code == EndOfBitmap) {
            return Done{};
        } else if (code == Delta) {
            if (data.size() - at < 2) {
                break;
            }
            canvas.Move(data[at], data[at + 1]);
            at += 2;
        } else {
            const std::size_t bytes = nibbles ? (code + 1) / 2 : code;
            const std::size_t padded = bytes + bytes % 2;
            if (data.size() - at < padded) {
                break;
            }
            if (!canvas.Fits(code)) {
                return outside;
            }
            for (std::size_t i = 0; i < code; ++i) {
                canvas.Put(nibbles ? Nibble(data[at + i / 2], i) : data[at + i]);
            }
            at += padded;
        }
    }
    // Some writers stop after the last row without the end-of-picture code.
    if (canvas.PastLastRow()) {
        return Done{};
    }
    return DataError(Translate("the BMP run-length data ends before the picture does"));
}

// Skipped pixels of a run-length picture keep the palette's first colour, as in a bitmap of
// indices that starts out all zero.
void FillWith(Picture& picture, const Rgba& colour) {
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        std::memcpy(picture.pixels.data() + i, colour.data(), 4);
    }
}

bool AllAlphaZero(const Picture& picture) {
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 0) {
            return false;
        }
    }
    return true;
}

bool AnyAlphaBelowOpaque(const Picture& picture) {
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] != 255) {
            return true;
        }
    }
    return false;
}

void SettleAlpha(const BmpLayout& layout, Picture& picture) {
    if (layout.masks[3] == 0) {
        return;
    }
    if (layout.zeroAlphaMeansOpaque && AllAlphaZero(picture)) {
        for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
            picture.pixels[i] = 255;
        }
        return;
    }
    picture.hasAlpha = AnyAlphaBelowOpaque(picture);
}

bool IsRunLength(const BmpLayout& layout) {
    return layout.packing == Packing::Rle8 || layout.packing == Packing::Rle4;
}

// The pixel data is checked whole before the picture is made, so that a damaged file is refused
// before anything of the size its header claims is allocated.
Outcome<> CheckPixelData(Bytes data, const BmpLayout& layout, const std::vector<Rgba>& palette) {
    if (IsRunLength(layout)) {
        RunLengthCanvas streamOnly(nullptr, layout, palette);
        return DecodeRunLength(data, layout, streamOnly);
    }
    return CheckPlainRowsPresent(data, layout);
}

} // namespace

Result<BmpSize> ReadBmpSize(std::span<const std::uint8_t> data) {
    const LayoutResult layout = ReadLayout(data);
    if (!layout) {
        return layout.failure();
    }
    return BmpSize{layout->width, layout->height};
}

PictureResult DecodeBmp(std::span<const std::uint8_t> data) {
    const LayoutResult layout = ReadLayout(data);
    if (!layout) {
        return layout.failure();
    }
    const std::vector<Rgba> palette = ReadPalette(data, *layout);
    if (Outcome<> checked = CheckPixelData(data, *layout, palette); !checked) {
        return checked.failure();
    }

    Picture picture;
    picture.width = static_cast<int>(layout->width);
    picture.height = static_cast<int>(layout->height);
    picture.pixels.resize(static_cast<std::size_t>(layout->width * layout->height) * 4);
    if (IsRunLength(*layout)) {
        FillWith(picture, palette[0]);
        RunLengthCanvas canvas(&picture, *layout, palette);
        static_cast<void>(DecodeRunLength(data, *layout, canvas)); // checked whole before
    } else {
        DecodePlainRows(data, *layout, palette, picture);
        SettleAlpha(*layout, picture);
    }
    return picture;
}

} // namespace kradin
