/*
 * Checks how a picture is resized to an exact width and height: each target pixel is the mean of
 * the source area under it, rounded to a five-bit level and made opaque, while a picture already
 * of the target size is returned as it is. The tests build sources whose results can be worked out
 * by hand or must follow from these rules. Shared helpers check the levels and reduce grey
 * pictures to one value per pixel. The last tests cover very wide sources and sizes that must be
 * refused.
 */
#include "platform/image/image.h"
#include "tests/image/fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace kradin {
namespace {

// The 32 values a channel can take after a round trip through 5 bits.
std::set<int> FiveBitLevels() {
    std::set<int> levels;
    for (int level = 0; level < 32; ++level) {
        // The top three bits are repeated at the bottom, so the levels span the full range: 0
        // gives 0, 4 gives 33 and 31 gives 255.
        levels.insert((level << 3) | (level >> 2));
    }
    return levels;
}

// A failed ASSERT stops at the first bad byte but leaves only this helper, so the calling test
// goes on. An empty picture passes the loop unchecked, so callers that care about size must check
// it themselves.
void ExpectOpaqueFiveBitPicture(const Picture& picture) {
    const std::set<int> levels = FiveBitLevels();
    EXPECT_FALSE(picture.hasAlpha);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (i % 4 == 3) {
            ASSERT_EQ(picture.pixels[i], 255) << "byte " << i;
        } else {
            ASSERT_TRUE(levels.contains(picture.pixels[i]))
                << "byte " << i << " is " << int{picture.pixels[i]};
        }
    }
}

// Takes one value per pixel after checking that red, green and blue agree. EXPECT is needed here
// because ASSERT cannot be used in a function that returns a value.
std::vector<std::uint8_t> Greys(const Picture& picture) {
    std::vector<std::uint8_t> greys;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        EXPECT_EQ(picture.pixels[i], picture.pixels[i + 1]);
        EXPECT_EQ(picture.pixels[i], picture.pixels[i + 2]);
        greys.push_back(picture.pixels[i]);
    }
    return greys;
}

// A pattern with no regularity a filter could hide, without a random source.
Picture Scrambled(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                // The product is reduced modulo 256 before the cast. Channel 3 varies like the
                // others, so the source has mixed alpha that a resize must drop.
                rgba.push_back(static_cast<std::uint8_t>((x * 37 + y * 101 + channel * 53) *
                                                         (x + 3 * y + channel + 1) % 256));
            }
        }
    }
    return test::MakePicture(width, height, std::move(rgba), true);
}

TEST(ImageFit, LeavesAPictureOfTheTargetSizeUntouched) {
    // The second byte is 53 * 2 = 106, which rounding to five bits would turn into 107, so equal
    // pixels prove that no rounding took place.
    const Picture source = Scrambled(5, 3);
    const Picture fitted = FitPictureToSize(source, 5, 3);
    EXPECT_EQ(fitted.width, 5);
    EXPECT_EQ(fitted.height, 3);
    EXPECT_TRUE(fitted.hasAlpha);
    EXPECT_EQ(fitted.pixels, source.pixels);
}

TEST(ImageFit, StretchesTheWholePictureOntoTheTarget) {
    // Left half red, right half blue: stretched, not cropped, the halves meet mid-target.
    const std::array<std::uint8_t, 4> red{255, 0, 0, 255};
    const std::array<std::uint8_t, 4> blue{0, 0, 255, 255};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const auto& colour = x < 500 ? red : blue;
            rgba.insert(rgba.end(), colour.begin(), colour.end());
        }
    }
    const Picture fitted = FitPictureToSize(test::MakePicture(1000, 500, rgba, false), 512, 512);
    ASSERT_EQ(fitted.width, 512);
    ASSERT_EQ(fitted.height, 512);
    ASSERT_EQ(fitted.pixels.size(), 512u * 512u * 4u);
    ExpectOpaqueFiveBitPicture(fitted);
    // Each target column covers 1000 / 512 source columns, so column 255 ends at exactly 500 and
    // neither side mixes the colours. Rows 0 and 511 would show bars if the proportions were kept.
    for (int y : {0, 255, 511}) {
        const std::uint8_t* row = fitted.pixels.data() + static_cast<std::size_t>(y) * 512 * 4;
        EXPECT_EQ(row[0], 255);
        EXPECT_EQ(row[255 * 4], 255);
        EXPECT_EQ(row[255 * 4 + 2], 0);
        EXPECT_EQ(row[256 * 4], 0);
        EXPECT_EQ(row[256 * 4 + 2], 255);
        EXPECT_EQ(row[511 * 4 + 2], 255);
    }
}

TEST(ImageFit, AveragesTheAreaUnderEachTargetPixel) {
    struct Case {
        const char* name;
        int sourceWidth;
        int sourceHeight;
        std::vector<std::uint8_t> source;
        int width;
        int height;
        std::vector<std::uint8_t> expected;
    };
    // Worked by hand: the rounded mean m becomes ((m >> 3) << 3) | (m >> 6).
    const std::vector<Case> cases{
        // Each target pixel covers two black and two white pixels: 127.5, rounded 128 -> 132.
        {"CheckerHalved",
         4,
         4,
         {0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0},
         2,
         2,
         {132, 132, 132, 132}},
        // The middle target pixel covers half of each source pixel.
        {"TwoOntoThree", 2, 1, {0, 255}, 3, 1, {0, 132, 255}},
        // (0 + 90 / 2) / 1.5 = 30 -> 24 and (90 / 2 + 180) / 1.5 = 150 -> 148.
        {"ThreeOntoTwo", 3, 1, {0, 90, 180}, 2, 1, {24, 148}},
        {"ThreeOntoTwoUpright", 1, 3, {0, 90, 180}, 1, 2, {24, 148}},
        // A quarter of the bright centre lies under each target pixel: 255 / 9 = 28.3 -> 24.
        {"CentreSpread", 3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, 2, 2, {24, 24, 24, 24}},
        // Corners keep their pixel, edges average two, the centre all four (90).
        {"TwoByTwoOntoThreeByThree",
         2,
         2,
         {0, 60, 120, 180},
         3,
         3,
         {0, 24, 57, 57, 90, 123, 123, 148, 181}},
    };
    // In the last case the corner 60 has level 7 and becomes 57, the bottom edge averages (120 +
    // 180) / 2 = 150 and becomes 148, and the centre 90 is already a level.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Picture fitted = FitPictureToSize(
            test::MakeGreyPicture(testCase.sourceWidth, testCase.sourceHeight, testCase.source),
            testCase.width, testCase.height);
        ASSERT_EQ(fitted.width, testCase.width);
        ASSERT_EQ(fitted.height, testCase.height);
        ExpectOpaqueFiveBitPicture(fitted);
        EXPECT_EQ(Greys(fitted), testCase.expected);
    }
}

TEST(ImageFit, KeepsASolidColourAtFiveBits) {
    // 200 -> 206, 100 -> 99, 7 -> 0; the source alpha takes no part.
    const std::vector<std::uint8_t> expected{206, 99, 0, 255};
    struct Size {
        int width;
        int height;
    };
    // The pairs enlarge, shrink, do both at once, and change one side only, which must still round
    // to five bits.
    const std::vector<std::pair<Size, Size>> resizes{
        {{1, 1}, {3, 2}}, {{7, 5}, {2, 3}},   {{10, 10}, {3, 7}},
        {{5, 3}, {5, 4}}, {{13, 1}, {1, 13}}, {{64, 48}, {17, 11}},
    };
    for (const auto& [from, to] : resizes) {
        SCOPED_TRACE(std::to_string(from.width) + "x" + std::to_string(from.height) + " onto " +
                     std::to_string(to.width) + "x" + std::to_string(to.height));
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < from.width * from.height; ++i) {
            // 200 is the lowest value of its level and 7 the highest of level 0. Weights adding up
            // to slightly too little would give 199 and so 198 instead of 206; slightly too much
            // would turn 7 into 8.
            rgba.insert(rgba.end(), {200, 100, 7, 10});
        }
        const Picture fitted = FitPictureToSize(
            test::MakePicture(from.width, from.height, rgba, true), to.width, to.height);
        ASSERT_EQ(fitted.pixels.size(), static_cast<std::size_t>(to.width) * to.height * 4);
        EXPECT_FALSE(fitted.hasAlpha);
        for (std::size_t i = 0; i < fitted.pixels.size(); i += 4) {
            ASSERT_EQ(
                std::vector<std::uint8_t>(fitted.pixels.begin() + i, fitted.pixels.begin() + i + 4),
                expected)
                << "pixel " << i / 4;
        }
    }
}

TEST(ImageFit, FittedPicturesHoldOnlyFiveBitLevelsAfterEncoding) {
    // Against the 37x23 source these shrink one side while enlarging the other, then the reverse,
    // then drop a single row.
    for (const auto& [width, height] : {std::pair{16, 50}, std::pair{50, 16}, std::pair{37, 22}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Picture fitted = FitPictureToSize(Scrambled(37, 23), width, height);
        ExpectOpaqueFiveBitPicture(fitted);

        const PngResult png = EncodePng(fitted);
        ASSERT_TRUE(png) << png.message();
        const PictureResult decoded = DecodePicture(*png);
        ASSERT_TRUE(decoded) << decoded.message();
        EXPECT_EQ(decoded->pixels, fitted.pixels);
        ExpectOpaqueFiveBitPicture(*decoded);
    }
}

TEST(ImageFit, FitsAPanoramaWiderThanSixteenThousandPixels) {
    // Left half red, right half blue.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(20000u * 100u * 4u);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 20000; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 10000 ? 255 : 0), 0,
                                     static_cast<std::uint8_t>(x < 10000 ? 0 : 255), 255});
        }
    }
    const Picture panorama = test::MakePicture(20000, 100, std::move(rgba), false);
    const Picture fitted = FitPictureToSize(panorama, 1024, 512);
    ASSERT_EQ(fitted.width, 1024);
    ASSERT_EQ(fitted.height, 512);
    ExpectOpaqueFiveBitPicture(fitted);
    // Row 300 lies well inside the target; its first and last pixels each cover about 19.5 source
    // columns of a single colour.
    const std::uint8_t* row = fitted.pixels.data() + 300u * 1024u * 4u;
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[1023 * 4], 0);
    EXPECT_EQ(row[1023 * 4 + 2], 255);
}

// A white row so wide that 255 times its width needs more than 32 bits still averages to white.
TEST(ImageFit, AveragesTheWidestRowsWithoutOverflow) {
    // 255 * 17,000,000 is 4,335,000,000, above the 32-bit maximum of 4,294,967,295. A wrapped sum
    // would be 40,032,704, a mean of about 2, which rounds to black.
    const int width = 17'000'000;
    const Picture row =
        test::MakePicture(width, 1, std::vector<std::uint8_t>(width * 4u, 255), false);
    const Picture fitted = FitPictureToSize(row, 1, 1);
    ASSERT_EQ(fitted.width, 1);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(fitted.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST(ImageFit, GivesAnEmptyPictureForSizesItCannotFit) {
    const Picture valid = Scrambled(4, 4);
    struct Case {
        const char* name;
        Picture picture;
        int width;
        int height;
    };
    // 10000 x 10001 is 100,010,000 pixels, and the next case passes 100 million with one side
    // alone. PixelsMissing has 60 bytes where 4x4 needs 64. Refusal shows only as an empty
    // picture, so callers have to check for one.
    const std::vector<Case> cases{
        {"ZeroWidth", valid, 0, 4},
        {"NegativeHeight", valid, 4, -1},
        {"BeyondTheAreaLimit", valid, 10000, 10001},
        {"WiderThanTheAreaLimit", valid, 100000001, 1},
        {"EmptySource", Picture{}, 4, 4},
        {"PixelsMissing", test::MakePicture(4, 4, std::vector<std::uint8_t>(60), false), 2, 2},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Picture fitted = FitPictureToSize(testCase.picture, testCase.width, testCase.height);
        EXPECT_EQ(fitted.width, 0);
        EXPECT_EQ(fitted.height, 0);
        EXPECT_TRUE(fitted.pixels.empty());
    }
}

} // namespace
} // namespace kradin
