#include "platform/image/image.h"
#include "platform/image/orientation.h"
#include "tests/image/fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kradin {
namespace {

using test::Bytes;

enum class Colour { Red, Green, Blue, White, Other };

// JPEG keeps a plain block's colour near, not exact.
Colour ColourAt(const Picture& picture, int x, int y) {
    const std::uint8_t* pixel =
        picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    const auto on = [&](int channel) { return pixel[channel] > 200; };
    const auto off = [&](int channel) { return pixel[channel] < 56; };
    if (on(0) && on(1) && on(2)) {
        return Colour::White;
    }
    if (on(0) && off(1) && off(2)) {
        return Colour::Red;
    }
    if (off(0) && on(1) && off(2)) {
        return Colour::Green;
    }
    if (off(0) && off(1) && on(2)) {
        return Colour::Blue;
    }
    return Colour::Other;
}

struct Corners {
    Colour topLeft, topRight, bottomLeft, bottomRight;
    bool operator==(const Corners&) const = default;
};

Corners CornersOf(const Picture& picture) {
    const int right = picture.width - 1;
    const int bottom = picture.height - 1;
    return {ColourAt(picture, 0, 0), ColourAt(picture, right, 0), ColourAt(picture, 0, bottom),
            ColourAt(picture, right, bottom)};
}

std::ostream& operator<<(std::ostream& out, const Corners& corners) {
    const auto name = [](Colour colour) {
        constexpr const char* names[] = {"red", "green", "blue", "white", "other"};
        return names[static_cast<int>(colour)];
    };
    return out << name(corners.topLeft) << " " << name(corners.topRight) << " / "
               << name(corners.bottomLeft) << " " << name(corners.bottomRight);
}

// The fixtures hold one 32 x 16 picture, red, green, blue and white quarters from the top left,
// each file with an Exif segment naming one orientation (odd ones in Motorola byte order, even
// ones in Intel order). The corners expected are those ImageMagick's -auto-orient gives.
TEST(ImageOrientation, ShowsEveryExifOrientationUpright) {
    using enum Colour;
    struct Case {
        int orientation;
        int width, height;
        Corners corners;
    };
    const Case cases[] = {
        {1, 32, 16, {Red, Green, Blue, White}}, {2, 32, 16, {Green, Red, White, Blue}},
        {3, 32, 16, {White, Blue, Green, Red}}, {4, 32, 16, {Blue, White, Red, Green}},
        {5, 16, 32, {Red, Blue, Green, White}}, {6, 16, 32, {Blue, Red, White, Green}},
        {7, 16, 32, {White, Green, Blue, Red}}, {8, 16, 32, {Green, White, Red, Blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const Bytes jpeg =
            test::ReadBytes(std::filesystem::path(KRADIN_TEST_DATA_DIR) / "jpeg" /
                            ("orientation-" + std::to_string(c.orientation) + ".jpg"));
        const PictureResult whole = DecodePicture(jpeg);
        ASSERT_TRUE(whole) << whole.message();
        EXPECT_EQ(whole->width, c.width);
        EXPECT_EQ(whole->height, c.height);
        EXPECT_EQ(CornersOf(*whole), c.corners);

        // Decoded to its own upright size, it comes untouched, as the whole decode gives it.
        const PictureResult exact = DecodePictureToSize(jpeg, c.width, c.height);
        ASSERT_TRUE(exact) << exact.message();
        EXPECT_EQ(exact->pixels, whole->pixels);

        // Decoded to half its size, the decoder reduces the turned picture as it decodes.
        const PictureResult half = DecodePictureToSize(jpeg, c.width / 2, c.height / 2);
        ASSERT_TRUE(half) << half.message();
        EXPECT_EQ(half->width, c.width / 2);
        EXPECT_EQ(half->height, c.height / 2);
        EXPECT_EQ(CornersOf(*half), c.corners);
    }
}

// A photograph larger than its side is reduced as it decodes: the reduction is chosen for the
// upright picture, so a portrait photograph comes to a portrait side's size, not its own.
TEST(ImageOrientation, ReducesATurnedPhotographToTheUprightSize) {
    const Bytes jpeg = test::TurnedPhotograph();
    const PictureResult fitted = DecodePictureToSize(jpeg, 64, 128);
    ASSERT_TRUE(fitted) << fitted.message();
    EXPECT_EQ(fitted->width, 64);
    EXPECT_EQ(fitted->height, 128);
    using enum Colour;
    EXPECT_EQ(CornersOf(*fitted), (Corners{Blue, Red, White, Green}));
}

// The orientation is read from data a file gives: whatever points outside the segment, or is not
// an orientation, leaves the picture as stored.
TEST(ImageOrientation, ReadsExifInEitherByteOrderAndNothingOutsideIt) {
    const Bytes motorola = test::ExifOrientationPayload(6, true);
    const Bytes intel = test::ExifOrientationPayload(8, false);
    // Offsets into the payload: the TIFF header starts at 6, the directory at 14, its entries
    // (12 bytes each) at 16, the orientation's value at 16 + 12 + 8.
    const auto changed = [](Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    const auto cut = [](const Bytes& bytes, std::size_t length) {
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    };
    struct Case {
        const char* name;
        Bytes segment;
        int orientation;
    };
    const Case cases[] = {
        {"Motorola", motorola, 6},
        {"Intel", intel, 8},
        {"EveryValue", test::ExifOrientationPayload(3, true), 3},
        {"NotExif", Bytes{'h', 't', 't', 'p', ':', '/', '/'}, 1},
        {"Empty", {}, 1},
        {"SignatureOnly", cut(intel, 6), 1},
        {"UnknownByteOrder", changed(intel, 6, {'I', 'M'}), 1},
        {"NotTiff", changed(intel, 8, {43, 0}), 1},
        {"ValueZero", changed(intel, 36, {0, 0}), 1},
        {"ValueNine", changed(intel, 36, {9, 0}), 1},
        {"NotAShort", changed(intel, 30, {4, 0}), 1},
        {"TwoValues", changed(intel, 32, {2, 0, 0, 0}), 1},
        {"DirectoryOutside", changed(intel, 10, {0xFF, 0xFF, 0xFF, 0xFF}), 1},
        {"DirectoryAtTheEnd",
         changed(intel, 10, {static_cast<std::uint8_t>(intel.size() - 6 - 1), 0, 0, 0}), 1},
        {"EntriesPastTheEnd", changed(cut(intel, 28 + 6), 14, {0xFF, 0xFF}), 1},
        {"OrientationEntryCut", cut(intel, 28 + 9), 1},
        {"OrientationBeyondTheCount", changed(intel, 14, {1, 0}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExifOrientation(c.segment), c.orientation);
    }
}

} // namespace
} // namespace kradin
