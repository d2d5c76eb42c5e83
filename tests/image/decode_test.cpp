/*
 * Decodes small BMP, GIF, JPEG and PNG files, mostly made in memory, and checks either the pixels
 * or the reason for a refusal. DecodeCases is the shared table: the memory, file and truncation
 * tests all walk it, and the first two compare through ExpectPicture. Size refusals are mostly
 * tested with files that stop after their header, which shows that the answer comes before any
 * pixel is needed. Two tests also measure how far the peak memory of the process grows during a
 * decode.
 */
#include "platform/image/image.h"
#include "tests/image/fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace kradin {
namespace {

using test::Bytes;

// Linux gives this figure in kilobytes. It is the highest point the process has reached and never
// falls, so callers take it before and after a decode and compare the growth.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Three by two, every pixel a different colour, so that a swapped channel, a flipped row or a
// mistaken row padding shows.
const std::vector<std::uint8_t> sixColours{
    255, 0,  0,  255, 0,   255, 0,   255, 0,   0,   255, 255, //
    10,  20, 30, 255, 200, 150, 100, 255, 255, 255, 255, 255};

// Index 3 is the one made transparent in a case below, and the order here is the order of the
// expected GIF pixels.
const std::array<test::Rgb, 4> gifPalette{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 240, 230}}};

// The cases are filled in by position, so the order of the fields matters. The name also becomes a
// file name in the file test and has to be usable as one.
struct DecodeCase {
    const char* name;
    Bytes bytes;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
    bool hasAlpha;
    int tolerance; // lossy formats come back near, not equal
};

// The input must be whole RGBA pixels, as the loop reads three bytes at every fourth position
// without checking for the end.
std::vector<std::uint8_t> WithoutAlpha(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    return rgb;
}

// Builds the whole table afresh on each call, encoding included. Every entry holds the file's
// bytes beside the RGBA pixels expected from them.
std::vector<DecodeCase> DecodeCases() {
    const Picture six = test::MakePicture(3, 2, sixColours, false);
    const Bytes sixRgb = WithoutAlpha(sixColours);
    // MakePng takes samples of up to 16 bits, so the bytes are widened without changing their
    // values.
    const std::vector<std::uint16_t> sixSamples(sixRgb.begin(), sixRgb.end());
    // The alphas are 0, 128, 255 and 6: both ends of the range and values between, so rounding to
    // clear or opaque would show.
    const std::vector<std::uint8_t> translucent{255, 0, 0,   0,   0, 255, 0, 128,
                                                0,   0, 255, 255, 9, 8,   7, 6};
    // JPEG works in 8 x 8 blocks: one plain block of each colour keeps the result close.
    const std::array<std::uint8_t, 4> red{200, 40, 40, 255};
    const std::array<std::uint8_t, 4> blue{40, 60, 220, 255};
    std::vector<std::uint8_t> twoBlocks;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The colour changes at x = 8, exactly on a block border, so no 8 x 8 block holds both
            // colours and compression leaves no ripple from an edge.
            const auto& colour = x < 8 ? red : blue;
            twoBlocks.insert(twoBlocks.end(), colour.begin(), colour.end());
        }
    }
    // The same two blocks in the colour models stb's writer lacks: grey, and CMYK inks (stored
    // inverted) that make the same light as an RGB picture would.
    std::vector<std::uint8_t> greyBlocks;
    // The vectors go in pairs: the samples are what the encoder is given, the blocks are the RGBA
    // expected back.
    std::vector<std::uint8_t> greySamples;
    std::vector<std::uint8_t> inkBlocks;
    std::vector<std::uint8_t> inkSamples;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t grey = x < 8 ? 40 : 200;
            greySamples.push_back(grey);
            greyBlocks.insert(greyBlocks.end(), {grey, grey, grey, 255});
            // Full black light (255) leaves the inks' own light; half of it halves that.
            const std::array<std::uint8_t, 4> ink =
                x < 8 ? std::array<std::uint8_t, 4>{255, 128, 0, 255}
                      : std::array<std::uint8_t, 4>{200, 255, 100, 128};
            inkSamples.insert(inkSamples.end(), ink.begin(), ink.end());
            // Each ink is multiplied by the black value over 255. On the right that is 128: 200
            // gives 100, 255 gives 128 and 100 gives 50. On the left it is 255, which changes
            // nothing.
            inkBlocks.insert(inkBlocks.end(),
                             x < 8 ? std::initializer_list<std::uint8_t>{255, 128, 0, 255}
                                   : std::initializer_list<std::uint8_t>{100, 128, 50, 255});
        }
    }
    const std::vector<std::uint8_t> gifColours{255, 0, 0,   255, 0,   255, 0,   255,
                                               0,   0, 255, 255, 250, 240, 230, 255};
    std::vector<std::uint8_t> gifWithHole = gifColours;
    // Byte 15, the alpha of the fourth pixel, which is the one drawn with index 3.
    gifWithHole[3 * 4 + 3] = 0;

    // The six colours as a palette, indexed in their order; rows stored bottom-up.
    const std::vector<test::Rgb> sixPalette{{255, 0, 0},  {0, 255, 0},     {0, 0, 255},
                                            {10, 20, 30}, {200, 150, 100}, {255, 255, 255}};
    // Both run-length cases share size and palette and differ in depth, compression and stream.
    const auto runLengthBmp = [&](std::uint16_t bits, std::uint32_t compression, Bytes stream) {
        return test::MakeBmpFile({.width = 3,
                                  .height = 2,
                                  .bitsPerPixel = bits,
                                  .compression = compression,
                                  .palette = sixPalette,
                                  .pixels = std::move(stream)});
    };

    // The 8-bit run-length stream stores 3 4 5 as they are, plus a padding byte, for the bottom
    // row, then runs of one for 0 1 2. The 4-bit one packs 3 4 5 into two bytes, already a whole
    // word, and makes 0 1 from one run of 2. Two-bit grey scales by 85, so 1 becomes 85 and 2
    // becomes 170. Sixteen-bit samples keep their high byte: 0x7FFF gives 0x7F. The PNG palette
    // lists transparency for two entries, and the third is opaque.
    return {
        {"BmpBottomUp", test::MakeBmp(six, false), 3, 2, sixColours, false, 0},
        {"BmpTopDown", test::MakeBmp(six, true), 3, 2, sixColours, false, 0},
        {"BmpRunLength8", runLengthBmp(8, 1, {0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1}), 3,
         2, sixColours, false, 0},
        {"BmpRunLength4", runLengthBmp(4, 2, {0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x20, 0, 1}), 3,
         2, sixColours, false, 0},
        {"GifOpaque", test::MakeGif(2, 2, gifPalette, {0, 1, 2, 3}, std::nullopt), 2, 2, gifColours,
         false, 0},
        {"GifTransparentIndex", test::MakeGif(2, 2, gifPalette, {0, 1, 2, 3}, 3), 2, 2, gifWithHole,
         true, 0},
        {"Jpeg", test::StbJpeg(16, 8, WithoutAlpha(twoBlocks)), 16, 8, twoBlocks, false, 4},
        {"JpegGrey", test::LibjpegJpeg(16, 8, test::JpegInk::Grey, greySamples), 16, 8, greyBlocks,
         false, 4},
        {"JpegCmyk", test::LibjpegJpeg(16, 8, test::JpegInk::Cmyk, inkSamples), 16, 8, inkBlocks,
         false, 4},
        {"PngRgb", test::StbPng(3, 2, 3, WithoutAlpha(sixColours)), 3, 2, sixColours, false, 0},
        {"PngRgba", test::StbPng(2, 2, 4, translucent), 2, 2, translucent, true, 0},
        {"PngGrey",
         test::StbPng(2, 1, 1, {0, 77}),
         2,
         1,
         {0, 0, 0, 255, 77, 77, 77, 255},
         false,
         0},
        {"PngGreyAlpha",
         test::StbPng(2, 1, 2, {0, 255, 77, 10}),
         2,
         1,
         {0, 0, 0, 255, 77, 77, 77, 10},
         true,
         0},
        {"PngPalette2BitWithTransparency",
         test::MakePng({.width = 2,
                        .height = 2,
                        .bitDepth = 2,
                        .colourType = 3,
                        .samples = {0, 1, 2, 0},
                        .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255},
                        .transparency = {255, 0}}),
         2,
         2,
         {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 0, 0, 255},
         true,
         0},
        {"PngRgb16Bit",
         test::MakePng({.width = 2,
                        .height = 1,
                        .bitDepth = 16,
                        .samples = {0x1234, 0xABCD, 0xFF00, 0x00FF, 0x8080, 0x7FFF}}),
         2,
         1,
         {0x12, 0xAB, 0xFF, 255, 0x00, 0x80, 0x7F, 255},
         false,
         0},
        {"PngGrey2Bit",
         test::MakePng(
             {.width = 4, .height = 1, .bitDepth = 2, .colourType = 0, .samples = {0, 1, 2, 3}}),
         4,
         1,
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255},
         false,
         0},
        {"PngInterlaced",
         test::MakePng({.width = 3, .height = 2, .interlaced = true, .samples = sixSamples}), 3, 2,
         sixColours, false, 0},
        {"PngRgbWithATransparentColour",
         test::MakePng({.width = 2,
                        .height = 1,
                        .samples = {10, 20, 30, 40, 50, 60},
                        .transparency = {0, 40, 0, 50, 0, 60}}),
         2,
         1,
         {10, 20, 30, 255, 40, 50, 60, 0},
         true,
         0},
    };
}

// A failed size check leaves this helper early, but not the test that called it, so the remaining
// cases still run.
void ExpectPicture(const DecodeCase& expected, const Picture& picture) {
    EXPECT_EQ(picture.width, expected.width);
    EXPECT_EQ(picture.height, expected.height);
    EXPECT_EQ(picture.hasAlpha, expected.hasAlpha);
    // The sizes must agree before the loop, which indexes both arrays by the expected length.
    ASSERT_EQ(picture.pixels.size(), expected.rgba.size());
    // Setting the low two bits of an index gives the alpha byte of its pixel: byte 5 belongs to
    // the pixel whose alpha is byte 7. The alpha bytes themselves are compared even where the
    // pixel is clear.
    for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
        // A transparent pixel's colour is not part of the image.
        if (expected.rgba[i | 3] == 0 && (i & 3) != 3) {
            continue;
        }
        // The bytes are widened to int before the subtraction, so a difference below zero is kept
        // for abs instead of wrapping.
        EXPECT_LE(std::abs(picture.pixels[i] - expected.rgba[i]), expected.tolerance)
            << "byte " << i;
    }
}

TEST(ImageDecode, DecodesEveryFormatFromMemory) {
    for (const DecodeCase& testCase : DecodeCases()) {
        SCOPED_TRACE(testCase.name);
        const PictureResult result = DecodePicture(testCase.bytes);
        ASSERT_TRUE(result) << result.message();
        // Success leaves no message behind, so a message means a failure.
        EXPECT_TRUE(result.message().empty());
        ExpectPicture(testCase, *result);

        // The pointer and length form has to give exactly the same bytes, for the lossy formats
        // too, since the input is the same.
        const PictureResult fromPointer =
            DecodePicture(testCase.bytes.data(), testCase.bytes.size());
        ASSERT_TRUE(fromPointer) << fromPointer.message();
        EXPECT_EQ(fromPointer->pixels, result->pixels);
    }
}

// Gives each test a folder of its own under the temporary directory and removes it afterwards.
class ImageDecodeFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two differently named tests run at the same time
        // do not delete each other's files.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("kradin_image_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left behind by an interrupted run is no error here.
        std::filesystem::create_directories(folder_);
    }
    // This runs after a failed assertion too, so a failing test leaves no files behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = folder_ / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Binary mode keeps line-end bytes as they are on
        // every platform.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(ImageDecodeFile, DecodesEveryFormatFromAFile) {
    for (const DecodeCase& testCase : DecodeCases()) {
        SCOPED_TRACE(testCase.name);
        // The names carry no extension, so the format has to be recognised from the contents.
        const PictureResult result = DecodePictureFile(Write(testCase.name, testCase.bytes));
        ASSERT_TRUE(result) << result.message();
        ExpectPicture(testCase, *result);
    }
}

TEST_F(ImageDecodeFile, RefusesWhatIsNoImageFile) {
    const std::filesystem::path missing = folder_ / "missing.png";
    const std::filesystem::path empty = Write("empty.png", {});
    const std::filesystem::path text = Write("notes.png", {'h', 'e', 'l', 'l', 'o'});
    // The folder itself is one of the paths: it exists and can be named, but it is not a file to
    // read.
    for (const std::filesystem::path& path : {missing, folder_, empty, text}) {
        SCOPED_TRACE(path.string());
        const PictureResult result = DecodePictureFile(path);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message().empty());
    }
    // The message has to name the file, so that a user with many pictures can tell which one
    // failed.
    EXPECT_NE(DecodePictureFile(missing).message().find(missing.string()), std::string::npos);
}

TEST(ImageDecode, RefusesOversizedAndEmptyPicturesFromTheirHeader) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorPart;
    };
    // The limit is on the area. 10000 x 10001 is 100,010,000, and 10 x 10000001 is 100,000,010
    // once the minus sign of a top-down BMP is dropped. 65535 x 1600 is 104,856,000, with each
    // side within what JPEG can declare. A BMP width of -10 must not pass as a small picture: read
    // as unsigned it is 4,294,967,286. A zero side has an area of zero, below the limit, so it
    // needs a reason of its own.
    const std::vector<Case> cases{
        {"PngOnePixelTooMany", test::MakePngHeader(10000, 10001), "limit of 100 megapixels"},
        {"PngHigh", test::MakePngHeader(7, 16000000), "limit of 100 megapixels"},
        {"BmpWide", test::MakeBmpHeader(20000, 5001), "limit of 100 megapixels"},
        {"BmpTopDownHigh", test::MakeBmpHeader(10, -10000001), "limit of 100 megapixels"},
        {"BmpWidthBeyond31Bits", test::MakeBmpHeader(-10, 10), "limit of 100 megapixels"},
        {"GifWide", test::MakeGif(65535, 2000, gifPalette, {}, std::nullopt),
         "limit of 100 megapixels"},
        {"JpegLarge", test::MakeJpegHeader(65535, 1600), "limit of 100 megapixels"},
        {"BmpNoWidth", test::MakeBmpHeader(0, 10), "zero size"},
        {"BmpNoHeight", test::MakeBmpHeader(10, 0), "zero size"},
        {"GifNoWidth", test::MakeGif(0, 2, gifPalette, {}, std::nullopt), "zero size"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PictureResult result = DecodePicture(testCase.bytes);
        EXPECT_FALSE(result);
        EXPECT_NE(result.message().find(testCase.errorPart), std::string::npos) << result.message();
    }
}

TEST(ImageDecode, AcceptsPicturesUpToTheAreaLimitWhateverTheirShape) {
    // Only the header is read before the pixels are found missing: the size itself passes.
    for (const auto& [width, height] : {std::pair<std::uint32_t, std::uint32_t>{10000, 10000},
                                        {20000, 100},
                                        {100, 20000},
                                        {1000000, 100}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const PictureResult result = DecodePicture(test::MakePngHeader(width, height));
        // These files still fail, for want of pixels. What counts is that the reason does not
        // speak of the limit, which 10000 x 10000 and 1000000 x 100 meet exactly.
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message().find("limit"), std::string::npos) << result.message();
    }
}

// A bound on each side is checked on the header's size, in every format, before any pixel is
// decoded: a picture of the bound each way decodes, one a pixel wider or taller is refused.
TEST(ImageDecode, RefusesFromItsHeaderAPictureLargerThanTheSideBoundGiven) {
    // The expected message below spells out 32, so changing this value means changing that text as
    // well.
    constexpr int bound = 32;
    const Picture grey = test::MakeGreyPicture(bound, bound, Bytes(bound * bound, 128));
    // Index 1 throughout, a valid entry of the four-colour palette.
    const std::vector<int> indices(bound * bound, 1);
    struct Case {
        const char* name;
        Bytes bytes;
        bool refused;
    };
    const std::vector<Case> cases{
        {"Png", test::StbPng(bound, bound, 1, Bytes(bound * bound, 128)), false},
        {"Bmp", test::MakeBmp(grey, false), false},
        {"Gif", test::MakeGif(bound, bound, gifPalette, indices, std::nullopt), false},
        {"Jpeg", test::StbJpeg(bound, bound, Bytes(bound * bound * 3, 128)), false},
        {"PngWide", test::MakePngHeader(bound + 1, 1), true},
        {"PngHigh", test::MakePngHeader(1, bound + 1), true},
        {"BmpWide", test::MakeBmpHeader(bound + 1, 1), true},
        {"BmpTopDownHigh", test::MakeBmpHeader(1, -(bound + 1)), true},
        {"GifWide", test::MakeGif(bound + 1, 1, gifPalette, {}, std::nullopt), true},
        {"JpegHigh", test::MakeJpegHeader(1, bound + 1), true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The bound is inclusive: 32 a side decodes and 33 is refused, even when the other side is
        // 1. The refused files hold no usable pixels, so this reason can only come from the
        // header.
        const PictureResult result = DecodePictureAtMost(testCase.bytes, bound);
        if (testCase.refused) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.message().find("larger than 32 pixels a side"), std::string::npos)
                << result.message();
        } else {
            ASSERT_TRUE(result) << result.message();
            EXPECT_EQ(result->width, bound);
            EXPECT_EQ(result->height, bound);
        }
    }

    // A whole picture of a hundred million pixels in a few kilobytes: refused with little more
    // memory than its file, where decoding it takes 400 MB.
    const Bytes huge = test::MakeBlackPng(10000, 10000);
    // Taken after the file has been built, so the memory used to make it is not counted as growth.
    const long peakBefore = PeakResidentKiB();
    const PictureResult result = DecodePictureAtMost(huge, 2048);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("10000 x 10000 pixels is larger than 2048 pixels a side"),
              std::string::npos)
        << result.message();
    // 16 MiB of growth is allowed, where the decoded pixels alone would need 10000 x 10000 x 4
    // bytes.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 16 * 1024);
}

TEST(ImageDecode, DecodesAPanoramaWiderThanSixteenThousandPixels) {
    Picture panorama;
    panorama.width = 20000;
    panorama.height = 100;
    // Four bytes for each of two million pixels, 8,000,000 in all. The cast comes first, so the
    // product is worked out in size_t.
    panorama.pixels.resize(static_cast<std::size_t>(panorama.width) * panorama.height * 4);
    for (std::size_t i = 0; i < panorama.pixels.size(); i += 4) {
        // The pixel's number modulo the width is its column: pixel 20000 begins the second row at
        // column 0. Red turns to blue at column 10000, so a picture cut short or shifted would not
        // compare equal.
        const std::size_t x = (i / 4) % 20000;
        panorama.pixels[i] = x < 10000 ? 255 : 0;
        panorama.pixels[i + 1] = 0;
        panorama.pixels[i + 2] = x < 10000 ? 0 : 255;
        panorama.pixels[i + 3] = 255;
    }
    const PngResult png = EncodePng(panorama);
    ASSERT_TRUE(png) << png.message();
    // PNG loses nothing, so the round trip through the encoder has to return the very same bytes.
    const PictureResult decoded = DecodePicture(*png);
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ(decoded->width, 20000);
    EXPECT_EQ(decoded->height, 100);
    EXPECT_EQ(decoded->pixels, panorama.pixels);
}

TEST(ImageDecode, RefusesGarbageAndEmptyInput) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorPart;
    };
    const Bytes text{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', '\n'};
    // Zero bytes after a colour map type of 0 and a valid image type pass stb's TGA test.
    const Bytes tgaLike{0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,  0,  2,
                        0, 24, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Bytes pngSignatureThenText = test::MakePngHeader(4, 4);
    // Keeps the 8 bytes of the PNG signature and puts text where the first chunk should be, so the
    // format is recognised but the header cannot be read.
    pngSignatureThenText.resize(8);
    pngSignatureThenText.insert(pngSignatureThenText.end(), text.begin(), text.end());
    // The expected messages follow how far each input gets: no data at all, no known signature, a
    // signature without a readable header, a header without a usable size, and a good header with
    // no pixels after it.
    const std::vector<Case> cases{
        {"Empty", {}, "no image data"},
        {"Text", text, "not a BMP, GIF, JPEG or PNG image"},
        {"TgaLike", tgaLike, "not a BMP, GIF, JPEG or PNG image"},
        {"PngSignatureThenText", pngSignatureThenText, "unreadable image header"},
        {"BmpMagicOnly", {'B', 'M'}, "unreadable image header"},
        // stb reads a header cut short as zeros.
        {"GifMagicOnly", {'G', 'I', 'F', '8', '9', 'a'}, "zero size"},
        {"JpegStartOnly", {0xFF, 0xD8, 0xFF}, "unreadable image header"},
        {"PngHeaderWithoutPixels", test::MakePngHeader(4, 4), "cannot decode image"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PictureResult result = DecodePicture(testCase.bytes);
        EXPECT_FALSE(result);
        // The named check and the conversion to bool have to agree.
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.message().find(testCase.errorPart), std::string::npos) << result.message();
    }
    // A null pointer is refused with a length of zero and also with a length that claims data.
    EXPECT_FALSE(DecodePicture(nullptr, 0));
    EXPECT_FALSE(DecodePicture(nullptr, 16));
}

// Every cut of every fixture either fails with a reason or gives a whole picture; none reads past
// the end (run under a sanitizer to see that part).
TEST(ImageDecode, SurvivesEveryTruncation) {
    for (const DecodeCase& testCase : DecodeCases()) {
        SCOPED_TRACE(testCase.name);
        // Starts with an empty input and stops one byte short of the whole file, so each case is
        // decoded as many times as it has bytes.
        for (std::size_t length = 0; length < testCase.bytes.size(); ++length) {
            // Each cut is a copy of its own, so a read past its end leaves the allocation, where a
            // sanitizer notices it, instead of landing in the rest of the full file.
            const Bytes cut(testCase.bytes.begin(),
                            testCase.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            const PictureResult result = DecodePicture(cut);
            // A cut may still decode, as when the lost bytes are not needed for the pixels. The
            // picture must then have its full size.
            if (result) {
                const Picture& picture = *result;
                EXPECT_EQ(picture.pixels.size(),
                          static_cast<std::size_t>(picture.width) * picture.height * 4);
            } else {
                EXPECT_FALSE(result.message().empty()) << "length " << length;
            }
        }
    }
}

// Each scan of a progressive JPEG sends the decoder over the whole picture again: a file of a
// few more scans than usual decodes, one of hundreds is refused rather than decoded for minutes.
TEST(ImageDecode, RefusesAProgressiveJpegOfEndlessScans) {
    // One grey sample for each pixel of a 32 x 16 picture.
    const Bytes grey(32 * 16, 120);
    const PictureResult few = DecodePicture(test::ProgressiveJpegWithScans(32, 16, grey, 20));
    ASSERT_TRUE(few) << few.message();
    EXPECT_EQ(few->width, 32);
    // JPEG is lossy, so the plain grey of 120 may come back up to 2 away.
    EXPECT_LE(std::abs(few->pixels[0] - 120), 2);

    // 600 is over the decoder's limit of 500 scans, and the picture is small, so its area cannot
    // be the reason for the refusal.
    const PictureResult endless = DecodePicture(test::ProgressiveJpegWithScans(32, 16, grey, 600));
    EXPECT_FALSE(endless);
    EXPECT_NE(endless.message().find("more than 500 scans"), std::string::npos)
        << endless.message();
}

// The fuzzer's PNG whose compressed data goes on past its end: a reader that takes the missing
// bits as zeros expanded this 128 x 128 picture to gigabytes. It is refused, having taken little
// more memory than its pixels.
TEST(ImageDecode, RefusesAPngWhoseCompressedDataRunsPastItsEnd) {
    const Bytes png = test::ReadBytes(std::filesystem::path(KRADIN_TEST_DATA_DIR) / "png" /
                                      "inflate-past-end.png");
    // Measured once the file is in memory, so that only the decoding counts.
    const long peakBefore = PeakResidentKiB();
    const PictureResult result = DecodePicture(png);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("cannot decode image"), std::string::npos) << result.message();
    // The pixels take 128 x 128 x 4 bytes, or 64 KiB. The 64 MiB allowed here is far above that
    // and far below gigabytes.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024);
}

// A picture cut off part way is refused in every format that can tell, rather than shown with
// its missing part made up (a JPEG decoder fills it in flat grey).
TEST(ImageDecode, RefusesAPictureCutOffPartWay) {
    const Bytes png = test::StbPng(3, 2, 3, WithoutAlpha(sixColours));
    const Bytes bmp = test::MakeBmp(test::MakePicture(3, 2, sixColours, false), false);
    Bytes rgb;
    Bytes grey;
    for (int i = 0; i < 64 * 64; ++i) {
        // Neighbouring samples differ by 37 or wrap round, as in 0, 37, 74, so the blocks are not
        // flat and the JPEG scans hold enough data to be cut in the middle. The remainder is at
        // most 250 and fits a byte.
        const auto level = static_cast<std::uint8_t>(i * 37 % 251);
        rgb.insert(rgb.end(), {level, static_cast<std::uint8_t>(255 - level), 90});
        grey.push_back(level);
    }
    const Bytes jpeg = test::StbJpeg(64, 64, rgb);
    const Bytes progressive = test::ProgressiveJpegWithScans(64, 64, grey, 0);
    struct Case {
        const char* name;
        // A reference, so the files above must outlive the table; two or three cases share one
        // file.
        const Bytes& bytes;
        std::size_t length;
    };
    // The last 12 bytes of a PNG are its end chunk: length, type and checksum of four bytes each,
    // with no data. The last 2 of a JPEG are its end marker. Both cuts leave the compressed pixels
    // whole and still have to be refused. The other cuts take away pixel data.
    const Case cases[] = {
        {"PngWithoutItsEndChunk", png, png.size() - 12},
        {"PngPixelsCut", png, png.size() / 2},
        {"BmpPixelsCut", bmp, bmp.size() - 4},
        {"JpegScanCut", jpeg, jpeg.size() * 2 / 3},
        {"JpegWithoutItsEndMarker", jpeg, jpeg.size() - 2},
        {"ProgressiveJpegCut", progressive, progressive.size() * 2 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A view of the first bytes of the file, with nothing copied.
        const std::span cut(c.bytes.data(), c.length);
        const PictureResult whole = DecodePicture(cut);
        EXPECT_FALSE(whole);
        // The whole text is compared, so the formats have to share one wording for data that ends
        // early.
        EXPECT_EQ(whole.message(), "cannot decode image: image data ends early");
        // Decoding to a given size has to notice the cut as well, with the same message, and not
        // return a small picture made from partial data.
        const PictureResult fitted = DecodePictureToSize(cut, 8, 8);
        EXPECT_FALSE(fitted);
        EXPECT_EQ(fitted.message(), "cannot decode image: image data ends early");
    }
}

} // namespace
} // namespace kradin
