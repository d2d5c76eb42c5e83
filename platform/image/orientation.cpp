/*
 * Finds the orientation in a picture's Exif data and moves stored RGBA pixels to where it sends
 * them. The parsing half strips the signature, settles the byte order, follows the header's offset
 * to the first directory and searches its entries; a failure at any step becomes orientation 1, so
 * callers get a number from 1 to 8 and no error. The turning half looks that number up in a table
 * of one transpose and two flips, which UprightRows applies pixel by pixel, to single rows through
 * Put or to a finished picture through Whole.
 */
#include "platform/image/orientation.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace kradin {
namespace {

// The explicit length keeps the two zero bytes, at the first of which a plain C string would end.
constexpr std::string_view exifSignature{"Exif\0\0", 6};
constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t entrySize = 12;

// Reads the TIFF structure inside an Exif payload; every read outside it gives nothing.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

    // Takes the byte order from the header; false when the header is not TIFF's.
    bool ReadByteOrder() {
        if (tiff_.size() < 4) {
            return false;
        }
        if (tiff_[0] == 'I' && tiff_[1] == 'I') {
            bigEndian_ = false;
        } else if (tiff_[0] == 'M' && tiff_[1] == 'M') {
            bigEndian_ = true;
        } else {
            return false;
        }
        // Read in the order just set, so this must follow the assignment of bigEndian_.
        return U16(2) == 42;
    }

    std::optional<std::uint16_t> U16(std::uint64_t at) const {
        // Testing `at` first keeps the subtraction from wrapping below zero.
        if (at > tiff_.size() || tiff_.size() - at < 2) {
            return std::nullopt;
        }
        const unsigned first = tiff_[at];
        const unsigned second = tiff_[at + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? first << 8 | second : second << 8 | first);
    }

    std::optional<std::uint32_t> U32(std::uint64_t at) const {
        const auto first = U16(at);
        const auto second = U16(at + 2);
        if (!first || !second) {
            return std::nullopt;
        }
        return bigEndian_ ? std::uint32_t{*first} << 16 | *second
                          : std::uint32_t{*second} << 16 | *first;
    }

private:
    std::span<const std::uint8_t> tiff_;
    bool bigEndian_ = false;
};

// The orientation entry's value in the directory at `directory`, read as far as it lies inside.
std::optional<std::uint16_t> FindOrientation(const TiffReader& tiff, std::uint32_t directory) {
    const auto count = tiff.U16(directory);
    if (!count) {
        return std::nullopt;
    }
    for (std::uint64_t entry = 0; entry < *count; ++entry) {
        // Entries follow the two-byte count: with the directory at 8, the first is at 10 and the
        // second at 22.
        const std::uint64_t at = directory + 2 + entry * entrySize;
        const auto tag = tiff.U16(at);
        const auto type = tiff.U16(at + 2);
        const auto valueCount = tiff.U32(at + 4);
        if (!tag || !type || !valueCount || !tiff.U16(at + 8)) {
            return std::nullopt;
        }
        if (*tag == orientationTag) {
            // One short, held in the first half of the value field.
            if (*type != shortType || *valueCount != 1) {
                return std::nullopt;
            }
            // The short sits at the start of the four-byte field in either byte order; a
            // big-endian U32 here would give 6 as 6 << 16.
            return tiff.U16(at + 8);
        }
    }
    return std::nullopt;
}

// Whether each orientation sends stored columns to upright rows, and which stored axes run the
// other way, indexed by orientation - 1.
struct Turn {
    bool transpose, flipX, flipY;
};
// Flips act on stored axes, before the transpose. For 6, flipY sends stored row 0 to the last
// position and the transpose makes that a column, so the top row becomes the right-hand column.
constexpr std::array<Turn, 8> turns{{
    {false, false, false}, // 1: as stored
    {false, true, false},  // 2: mirrored left to right
    {false, true, true},   // 3: half a turn
    {false, false, true},  // 4: mirrored top to bottom
    {true, false, false},  // 5: mirrored about the leading diagonal
    {true, false, true},   // 6: a quarter turn clockwise
    {true, true, true},    // 7: mirrored about the other diagonal
    {true, true, false},   // 8: a quarter turn anticlockwise
}};

bool IsOrientation(int orientation) {
    return orientation >= 1 && orientation <= static_cast<int>(turns.size());
}

} // namespace

bool IsExifSegment(std::span<const std::uint8_t> segment) {
    return segment.size() >= exifSignature.size() &&
           std::memcmp(segment.data(), exifSignature.data(), exifSignature.size()) == 0;
}

int ExifOrientation(std::span<const std::uint8_t> segment) {
    if (!IsExifSegment(segment)) {
        return 1;
    }
    return ExifOrientationOfTiff(segment.subspan(exifSignature.size()));
}

int ExifOrientationOfTiff(std::span<const std::uint8_t> structure) {
    if (IsExifSegment(structure)) {
        structure = structure.subspan(exifSignature.size());
    }
    TiffReader tiff(structure);
    if (!tiff.ReadByteOrder()) {
        return 1;
    }
    const auto directory = tiff.U32(4);
    if (!directory) {
        return 1;
    }
    const auto orientation = FindOrientation(tiff, *directory);
    // A stored 0 or 9 is read without error but still ends as 1.
    return orientation && IsOrientation(*orientation) ? *orientation : 1;
}

UprightRows::UprightRows(int storedWidth, int storedHeight, int orientation)
    : storedWidth_(storedWidth), storedHeight_(storedHeight) {
    const Turn turn =
        turns[static_cast<std::size_t>(IsOrientation(orientation) ? orientation - 1 : 0)];
    transpose_ = turn.transpose;
    flipX_ = turn.flipX;
    flipY_ = turn.flipY;
}

bool UprightRows::SwapsSides(int orientation) {
    return IsOrientation(orientation) && turns[static_cast<std::size_t>(orientation - 1)].transpose;
}

// Needs y within 0..storedHeight - 1 and a buffer of width() * height() * 4 bytes apart from
// `row`. Each stored pixel has its own destination, so rows may come in any order. With a stored
// 3x2 picture and orientation 6, pixel (0, 0) gets v = 1 and u = 0, so it lands at byte (0 * 2 +
// 1) * 4 = 4, the top right of the 2x3 result.
void UprightRows::Put(int y, const std::uint8_t* row, std::uint8_t* upright) const {
    const std::size_t uprightWidth = static_cast<std::size_t>(width());
    const std::size_t v = static_cast<std::size_t>(flipY_ ? storedHeight_ - 1 - y : y);
    for (int x = 0; x < storedWidth_; ++x) {
        const std::size_t u = static_cast<std::size_t>(flipX_ ? storedWidth_ - 1 - x : x);
        const std::size_t column = transpose_ ? v : u;
        const std::size_t line = transpose_ ? u : v;
        std::memcpy(upright + (line * uprightWidth + column) * 4,
                    row + static_cast<std::size_t>(x) * 4, 4);
    }
}

Picture UprightRows::Whole(Picture stored) const {
    const std::size_t rowBytes = static_cast<std::size_t>(storedWidth_) * 4;
    // The size test also keeps Put from reading past the end of the stored pixels.
    if ((!transpose_ && !flipX_ && !flipY_) ||
        stored.pixels.size() != rowBytes * static_cast<std::size_t>(storedHeight_)) {
        return stored;
    }
    Picture upright;
    upright.width = width();
    upright.height = height();
    upright.hasAlpha = stored.hasAlpha;
    // Swapping the sides leaves the byte count unchanged. Both buffers are held until the turn is
    // done, since Put cannot work in place.
    upright.pixels.resize(stored.pixels.size());
    for (int y = 0; y < storedHeight_; ++y) {
        Put(y, stored.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
            upright.pixels.data());
    }
    return upright;
}

} // namespace kradin
