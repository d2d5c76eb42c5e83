#pragma once

#include "platform/image/image.h"

#include <cstdint>
#include <span>

namespace kradin {

// Whether an APP1 segment's payload is Exif data: it begins "Exif" and two zero bytes.
bool IsExifSegment(std::span<const std::uint8_t> segment);

// The orientation an APP1 segment's payload gives its picture: Exif data ("Exif", two zero
// bytes, then a TIFF structure in either byte order) whose first directory holds the orientation
// tag, 1 (shown as stored) to 8 as Exif numbers them. 1 for anything else: a payload that is not
// Exif, names no orientation or a value outside 1..8, or points anywhere outside itself.
int ExifOrientation(std::span<const std::uint8_t> segment);

// The orientation Exif data gives when it is stored as a bare TIFF structure, as WebP's EXIF chunk
// holds it (a leading "Exif" and two zero bytes, as some writers put there, are skipped); 1 as
// ExifOrientation gives it for anything else.
int ExifOrientationOfTiff(std::span<const std::uint8_t> tiff);

// Puts the rows of a stored picture, as they are decoded, where an Exif orientation sends them in
// the upright picture, so that turning it costs no second copy of the pixels. Both pictures are
// RGBA, rows from the top.
class UprightRows {
public:
    // An orientation outside 1..8 is taken as 1.
    UprightRows(int storedWidth, int storedHeight, int orientation);

    // Orientations 5 to 8 turn the picture a quarter, so that its width and height change places.
    static bool SwapsSides(int orientation);

    int width() const { return transpose_ ? storedHeight_ : storedWidth_; }
    int height() const { return transpose_ ? storedWidth_ : storedHeight_; }

    // Copies stored row `y`, storedWidth pixels, into `upright`, a picture of width() x height().
    void Put(int y, const std::uint8_t* row, std::uint8_t* upright) const;

    // The whole stored picture, turned upright; a picture of the wrong pixel count comes back as
    // it is.
    Picture Whole(Picture stored) const;

private:
    int storedWidth_;
    int storedHeight_;
    bool transpose_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace kradin
