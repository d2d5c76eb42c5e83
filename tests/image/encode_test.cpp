/*
 * Checks PNG encoding by looking at two header bytes of the output and then decoding it again, so
 * that size, alpha flag and pixels must all survive the round trip. Pictures that cannot be
 * written must give a failed result whose message tells the reason.
 */
#include "platform/image/image.h"
#include "tests/image/fixtures.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

// Byte 24 of a PNG file is the bit depth and byte 25 the colour type, both from IHDR.
constexpr std::size_t bitDepthAt = 24;
// The signature takes 8 bytes, the chunk length and type 4 each, the width and height 4 each: 8 +
// 4 + 4 + 4 + 4 = 24 bytes before the bit depth.
constexpr std::size_t colourTypeAt = 25;
constexpr std::uint8_t pngRgb = 2;
constexpr std::uint8_t pngRgba = 6;

TEST(ImageEncode, RoundTripsThroughPng) {
    struct Case {
        const char* name;
        Picture picture;
        std::uint8_t colourType;
        std::vector<std::uint8_t> decoded;
    };
    // Six pixels, so the same bytes serve as 3x2, 6x1 and 1x6. The first has colour under alpha 0,
    // which must come back unchanged rather than cleared.
    const std::vector<std::uint8_t> rgba{1, 2, 3, 0,   250, 128, 0,   128, 7,  8,  9,  255,
                                         0, 0, 0, 255, 255, 255, 255, 30,  90, 60, 30, 200};
    std::vector<std::uint8_t> opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    const std::vector<Case> cases{
        {"Rgba", test::MakePicture(3, 2, rgba, true), pngRgba, rgba},
        // Without alpha the fourth byte of every pixel is left out, whatever it holds.
        {"Rgb", test::MakePicture(3, 2, rgba, false), pngRgb, opaque},
        {"OneRow", test::MakePicture(6, 1, rgba, true), pngRgba, rgba},
        {"OneColumn", test::MakePicture(1, 6, rgba, false), pngRgb, opaque},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PngResult png = EncodePng(testCase.picture);
        ASSERT_TRUE(png) << png.message();
        // Keeps the two header reads below within the file.
        ASSERT_GT(png->size(), colourTypeAt);
        EXPECT_EQ((*png)[bitDepthAt], 8);
        EXPECT_EQ((*png)[colourTypeAt], testCase.colourType);

        const PictureResult decoded = DecodePicture(*png);
        ASSERT_TRUE(decoded) << decoded.message();
        EXPECT_EQ(decoded->width, testCase.picture.width);
        EXPECT_EQ(decoded->height, testCase.picture.height);
        EXPECT_EQ(decoded->hasAlpha, testCase.picture.hasAlpha);
        EXPECT_EQ(decoded->pixels, testCase.decoded);
    }
}

TEST(ImageEncode, RefusesPicturesItCannotWrite) {
    struct Case {
        const char* name;
        Picture picture;
        const char* errorPart;
    };
    // A 2x2 picture needs 16 bytes and PixelsMissing has 12. The widest case does have its
    // 1,000,001 * 4 bytes, so it fails on width alone; only the prefix is matched.
    const std::vector<Case> cases{
        {"NoPixels", Picture{}, "no pixels"},
        {"ZeroHeight", test::MakePicture(4, 0, {}, false), "no pixels"},
        {"PixelsMissing", test::MakePicture(2, 2, std::vector<std::uint8_t>(12), false),
         "do not match"},
        // Wider than PNG encoders accept by default: libpng itself says no.
        {"BeyondLibpngLimit",
         test::MakePicture(1'000'001, 1, std::vector<std::uint8_t>(4'000'004), false),
         "PNG encoding failed: "},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PngResult png = EncodePng(testCase.picture);
        EXPECT_FALSE(png);
        EXPECT_NE(png.message().find(testCase.errorPart), std::string::npos) << png.message();
    }
}

} // namespace
} // namespace kradin
