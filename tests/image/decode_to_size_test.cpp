/*
 * Checks that decoding an image straight to a target size gives what decoding it whole and then
 * fitting it gives: nearly so for JPEGs larger than the target, byte for byte for the other
 * pictures tried. Each comparison encodes a synthetic picture in memory, sends it down both paths
 * and compares the pixels. Further tests match the error text for input that cannot be decoded or
 * fitted, and check that a file decodes like the same bytes in memory.
 */
#include "platform/image/image.h"
#include "tests/image/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kradin {
namespace {

using test::Bytes;

// Photograph-like RGB: smooth light, the hard edge of a disc and grain, so that decoding at a
// reduced scale meets what it meets in photographs.
Bytes PhotoLikeRgb(int width, int height) {
    Bytes rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    const int radius = height / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double light = 0.5 + 0.4 * std::sin(x * 0.013) * std::cos(y * 0.021);
            // The unsigned products wrap, which is well defined, so the grain is the same on every
            // run.
            const unsigned hash =
                static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 2246822519u;
            // The remainder becomes a double before 6 is taken away, giving grain from -6 to 6;
            // unsigned arithmetic would wrap below zero.
            const double grain = static_cast<double>((hash >> 13) % 13) - 6.0;
            const int dx = x - width / 3;
            const int dy = y - height / 2;
            const bool inDisc = dx * dx + dy * dy < radius * radius;
            for (int channel = 0; channel < 3; ++channel) {
                const double tint = inDisc ? 0.4 + 0.3 * channel : 1.0 - 0.2 * channel;
                // Light stays between 0.1 and 0.9 and tint between 0.4 and 1.0, so levels run from
                // 220 * 0.1 * 0.4 - 6 = 2.8 to 220 * 0.9 + 6 = 204 and the clamp flattens nothing.
                const double level = 220.0 * light * tint + grain;
                rgb.push_back(static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0)));
            }
        }
    }
    return rgb;
}

struct LevelDifference {
    double mean = 0;
    int largest = 0;
};

// Both pictures must have the same size, since b is indexed up to a's length, and an empty a would
// divide zero by zero. Alpha bytes count towards the mean: steps of 4, 0, 0 and 0 in one pixel
// give 1.0.
LevelDifference Difference(const Picture& a, const Picture& b) {
    LevelDifference difference;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const int step = std::abs(a.pixels[i] - b.pixels[i]);
        total += step;
        difference.largest = std::max(difference.largest, step);
    }
    difference.mean = static_cast<double>(total) / static_cast<double>(a.pixels.size());
    return difference;
}

bool HoldsOnlyFiveBitLevels(const Picture& picture) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned value = picture.pixels[i];
        const unsigned level = value >> 3;
        // A five-bit level fills eight bits by repeating its top three bits at the bottom. 200 has
        // level 25, which expands to 200 | 6 = 206, so 200 fails here and 206 passes.
        if (i % 4 == 3 ? value != 255 : value != ((level << 3) | (level >> 2))) {
            return false;
        }
    }
    return true;
}

// A JPEG larger than the target is decoded at a reduced scale; the fitted picture has the fit's
// levels, even where the reduced scale lands on the target size exactly, and differs from what
// the whole decode and the fit give by less than a level on average and three 5-bit steps at most
// (at hard edges, which the reduced decode leaves a little softer).
TEST(ImageDecodeToSize, ReducesLargeJpegsCloseToTheWholeDecodeAndFit) {
    struct Case {
        const char* name;
        int sourceWidth;
        int sourceHeight;
        int width;
        int height;
    };
    // Three eighths of 1200x900 is about 450x338, which still covers 256x256, while a quarter
    // would leave only 225 rows. Stretched shrinks the width nearly eight times but the height
    // only from 300 to 256.
    const Case cases[] = {
        {"ThreeEighths", 1200, 900, 256, 256},
        {"ExactlyHalf", 512, 512, 256, 256},
        {"Stretched", 1000, 300, 128, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = test::StbJpeg(c.sourceWidth, c.sourceHeight,
                                         PhotoLikeRgb(c.sourceWidth, c.sourceHeight));
        const PictureResult whole = DecodePicture(jpeg);
        ASSERT_TRUE(whole) << whole.message();
        const Picture expected = FitPictureToSize(*whole, c.width, c.height);

        const PictureResult fitted = DecodePictureToSize(jpeg, c.width, c.height);
        ASSERT_TRUE(fitted) << fitted.message();
        ASSERT_EQ(fitted->width, c.width);
        ASSERT_EQ(fitted->height, c.height);
        EXPECT_FALSE(fitted->hasAlpha);
        EXPECT_TRUE(HoldsOnlyFiveBitLevels(*fitted));
        const LevelDifference difference = Difference(*fitted, expected);
        EXPECT_LT(difference.mean, 1.0);
        // Neighbouring five-bit levels lie 8 or 9 apart, so three steps make at most 25 and four
        // make 33.
        EXPECT_LE(difference.largest, 25);
    }
}

// Whatever is not a JPEG larger than the target comes out exactly as decoding and fitting give
// it, a picture already of the target size untouched, alpha and all.
TEST(ImageDecodeToSize, GivesExactlyTheFitOfEverythingElse) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 40 * 30; ++i) {
        // Every third pixel gets alpha 128, so the same-size case would show alpha being lost.
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 5),
                                 static_cast<std::uint8_t>(255 - i % 256),
                                 static_cast<std::uint8_t>(i % 3 == 0 ? 128 : 255)});
    }
    const Bytes png = test::StbPng(40, 30, 4, rgba);
    const Bytes smallJpeg = test::StbJpeg(40, 30, PhotoLikeRgb(40, 30));
    struct Case {
        const char* name;
        const Bytes& bytes;
        int width;
        int height;
    };
    const Case cases[] = {
        {"PngSmaller", png, 20, 15},         {"PngLarger", png, 64, 64},
        {"PngSameSize", png, 40, 30},        {"JpegSmallerThanTarget", smallJpeg, 64, 48},
        {"JpegSameSize", smallJpeg, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult whole = DecodePicture(c.bytes);
        ASSERT_TRUE(whole) << whole.message();
        const Picture expected = FitPictureToSize(*whole, c.width, c.height);
        const PictureResult fitted = DecodePictureToSize(c.bytes, c.width, c.height);
        ASSERT_TRUE(fitted) << fitted.message();
        EXPECT_EQ(fitted->width, expected.width);
        EXPECT_EQ(fitted->height, expected.height);
        EXPECT_EQ(fitted->hasAlpha, expected.hasAlpha);
        EXPECT_EQ(fitted->pixels, expected.pixels);
    }
}

TEST(ImageDecodeToSize, RefusesWhatDecodingOrFittingRefuses) {
    const Bytes jpeg = test::StbJpeg(64, 64, PhotoLikeRgb(64, 64));
    struct Case {
        const char* name;
        Bytes bytes;
        int width;
        int height;
        const char* errorPart;
    };
    // 65535 x 1600 is 104,856,000 pixels, just over the limit. The cut-short case copies the first
    // 200 bytes, so the encoded JPEG must be at least that long.
    const std::vector<Case> cases{
        {"NoData", {}, 16, 16, "no image data"},
        {"Garbage", {'n', 'o', 'p', 'e'}, 16, 16, "not a BMP, GIF, JPEG or PNG image"},
        {"OversizedJpeg", test::MakeJpegHeader(65535, 1600), 16, 16, "limit of 100 megapixels"},
        {"JpegCutShort", Bytes(jpeg.begin(), jpeg.begin() + 200), 16, 16, "image data ends early"},
        {"NoTargetWidth", jpeg, 0, 16, "cannot fit"},
        {"TargetTooLarge", jpeg, 20000, 20000, "cannot fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult fitted = DecodePictureToSize(c.bytes, c.width, c.height);
        ASSERT_FALSE(fitted);
        EXPECT_NE(fitted.message().find(c.errorPart), std::string::npos) << fitted.message();
    }
}

TEST(ImageDecodeToSize, DecodesAFileToSize) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "kradin_decode_to_size";
    std::filesystem::create_directories(folder);
    const Bytes jpeg = test::StbJpeg(300, 200, PhotoLikeRgb(300, 200));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read back.
    std::ofstream(folder / "photo.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));

    const PictureResult fromFile = DecodePictureFileToSize(folder / "photo.jpg", 128, 128);
    ASSERT_TRUE(fromFile) << fromFile.message();
    const PictureResult fromMemory = DecodePictureToSize(jpeg, 128, 128);
    ASSERT_TRUE(fromMemory) << fromMemory.message();
    EXPECT_EQ(fromFile->pixels, fromMemory->pixels);

    const PictureResult missing = DecodePictureFileToSize(folder / "missing.jpg", 128, 128);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message().find("missing.jpg"), std::string::npos) << missing.message();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kradin
