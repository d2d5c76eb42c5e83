/*
 * Hands BMP files, built byte by byte or read from the test data folder, to DecodePicture and
 * compares what comes back. Run-length pictures are judged against the same picture stored
 * uncompressed and read by stb, other layouts against pixels written out by hand or stb's reading,
 * and damaged files against a part of the error message. The stream constants and their row lists
 * describe the same pictures, so a change to one needs the matching change to the other. Both
 * index into the shared palette.
 */
#include "platform/image/image.h"
#include "tests/image/fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kradin {
namespace {

using test::BmpSpec;
using test::Bytes;
using test::Rgb;

// Values of the header's compression field. Run-length 8 belongs with 8 bits a pixel and
// run-length 4 with 4 bits; one damaged-file case pairs them wrongly on purpose.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitFields = 3;
constexpr std::uint32_t BiAlphaBitFields = 6;

// The first entry is what skipped pixels show, so it is no colour a run could give by chance.
const std::vector<Rgb> palette{{10, 20, 30},    {255, 0, 0},  {0, 255, 0}, {0, 0, 255},
                               {250, 240, 230}, {90, 60, 30}, {7, 8, 9}};

// The folder comes from a macro that the build has to define, so these cases need the data files
// on disk when they run.
Bytes DataFile(const std::string& name) {
    return test::ReadBytes(std::filesystem::path(KRADIN_TEST_DATA_DIR) / "bmp" / name);
}

// Every escape shows: runs, absolute runs of odd and even length, a move, end of line and an
// early end of picture.
const Bytes rle8Stream{3, 1, 0, 3, 2, 3, 4, 0, 1, 5, 0, 0, // 1 1 1 2 3 4 5, end of line
                       0, 2, 2, 1, // skip the rest of this row and two pixels of the next
                       0, 4, 5, 4, 3, 2, 0, 0, // 5 4 3 2, end of line
                       4, 3, 0, 1};            // 3 3 3 3, end of picture
// Palette indices in the order the stream stores its rows, which is bottom row first when the
// height is positive. After the first end of line the position is column 0 of the second row; the
// move of 2 right and 1 on lands at column 2 of the third, so 5 4 3 2 fills columns 2 to 5.
// Whatever is jumped over stays index 0.
const std::vector<std::vector<int>> rle8Rows{
    {1, 1, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 5, 4, 3, 2, 0}, {3, 3, 3, 3, 0, 0, 0}};

// Each byte holds two pixels, high half first, and a run alternates between them: 5 pixels of 0x12
// give 1 2 1 2 1. The five stored pixels take three bytes, so a fourth zero byte completes the
// word. No end of line comes before the move, so it starts from column 5 of the second row and
// reaches column 6 of the third, where the single 5 goes.
const Bytes rle4Stream{
    5, 0x12, 2,    0x33, 0,    0, // 1 2 1 2 1, 3 3, end of line
    0, 5,    0x45, 0x61, 0x20, 0, // 4 5 6 1 2 stored as they are, padded to a whole word
    0, 2,    1,    1,             // one right and one row on
    1, 0x50, 0,    1};            // 5, end of picture
// The stream ends in the third row, so the fourth is made wholly of skipped pixels.
const std::vector<std::vector<int>> rle4Rows{
    {1, 2, 1, 2, 1, 3, 3}, {4, 5, 6, 1, 2, 0, 0}, {0, 0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 0}};

// A palette picture seven pixels wide, so that its rows carry padding.
Bytes SevenWide(std::uint16_t bits, std::uint32_t compression, std::int32_t height, Bytes pixels) {
    // At 8 bits a row is 7 bytes padded to 8; at 4 bits it is three and a half bytes, filled up to
    // 4. A negative height stores the top row first.
    return test::MakeBmpFile({.width = 7,
                              .height = height,
                              .bitsPerPixel = bits,
                              .compression = compression,
                              .palette = palette,
                              .pixels = std::move(pixels)});
}

struct TwinCase {
    std::string name;
    Bytes compressed;
    Bytes uncompressed;
};

// Each hand-made stream is used with both signs of the height. The row lists need no reversing,
// because the two files of a pair store their rows in the same order and carry the same height.
std::vector<TwinCase> RunLengthTwins() {
    std::vector<TwinCase> cases;
    for (bool topDown : {false, true}) {
        const std::int32_t height = topDown ? -4 : 4;
        const std::string order = topDown ? "TopDown" : "BottomUp";
        cases.push_back({"Rle8" + order, SevenWide(8, BiRle8, height, rle8Stream),
                         SevenWide(8, BiRgb, height, test::PackIndexRows(8, rle8Rows))});
        cases.push_back({"Rle4" + order, SevenWide(4, BiRle4, height, rle4Stream),
                         SevenWide(4, BiRgb, height, test::PackIndexRows(4, rle4Rows))});
    }
    // ImageMagick runs every row on into its padding.
    cases.push_back({"ImageMagickRle8", DataFile("rle8.bmp"), DataFile("rle8-twin.bmp")});
    // The same twin serves here, so the longer header must not change a pixel.
    cases.push_back(
        {"ImageMagickRle8V5Header", DataFile("rle8-v5.bmp"), DataFile("rle8-twin.bmp")});
    return cases;
}

TEST(ImageBmp, RunLengthPicturesDecodeAsTheirUncompressedTwins) {
    for (const TwinCase& testCase : RunLengthTwins()) {
        SCOPED_TRACE(testCase.name);
        const Picture expected = test::StbDecode(testCase.uncompressed);
        // An empty expectation would prove nothing, so a twin without pixels stops the test.
        ASSERT_FALSE(expected.pixels.empty());
        const PictureResult result = DecodePicture(testCase.compressed);
        ASSERT_TRUE(result) << result.message();
        EXPECT_EQ(result->width, expected.width);
        EXPECT_EQ(result->height, expected.height);
        EXPECT_FALSE(result->hasAlpha);
        EXPECT_EQ(result->pixels, expected.pixels);
    }
}

struct LayoutCase {
    std::string name;
    Bytes bytes;
    Picture expected;
};

// The height follows from the data: 20 bytes are 5 pixels, which at width 5 make 1 row. The width
// must not be zero, and the bytes must fill whole rows, since the division drops a remainder.
Picture Opaque(int width, std::vector<std::uint8_t> rgba) {
    const int height = static_cast<int>(rgba.size() / 4) / width;
    return test::MakePicture(width, height, std::move(rgba), false);
}

// The flag belongs to the whole picture, so single pixels may still have an alpha of 255.
Picture Translucent(int width, std::vector<std::uint8_t> rgba) {
    Picture picture = Opaque(width, std::move(rgba));
    picture.hasAlpha = true;
    return picture;
}

// Writes each value lowest byte first: 0x0421 in two bytes becomes 21 04. At most four bytes each,
// as shifting a 32-bit value by 32 or more is undefined.
Bytes Le(std::initializer_list<std::uint32_t> values, std::size_t bytesEach) {
    Bytes bytes;
    for (std::uint32_t value : values) {
        for (std::size_t i = 0; i < bytesEach; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return bytes;
}

std::vector<LayoutCase> LayoutCases() {
    const auto twin = [](const std::string& file) { return test::StbDecode(DataFile(file)); };
    // For the layouts stb reads correctly, its reading is the expected one.
    const auto asStbReads = [](const std::string& file, bool hasAlpha) {
        // The flag is set by hand, so the expectation does not depend on what the helper reports
        // for alpha.
        Picture picture = test::StbDecode(DataFile(file));
        picture.hasAlpha = hasAlpha;
        return picture;
    };
    // Five-bit fields scale from 31 to 255, so a 1 becomes 8; the six-bit green of 0x0021 is 1 of
    // 63 and becomes 4. Ten-bit fields lose their low two bits: the green of 0x3FF80003 is 512 and
    // becomes 128, while its blue, 3, becomes 0. In the 565 case the fourth value is row padding,
    // not a pixel. The 8-bit short palette stores three colours but declares two, so index 2 is
    // black as well. Plain 32-bit pixels count as opaque when their fourth bytes are all zero.
    return {
        {"Windows4Bit", DataFile("palette4.bmp"), twin("palette4-twin.bmp")},
        {"Os2Core4Bit", DataFile("os2-palette4.bmp"), twin("palette4-twin.bmp")},
        {"Os2Core1Bit", DataFile("os2-palette1.bmp"), twin("palette1-twin.bmp")},
        {"V5Rgb565", DataFile("v5-rgb565.bmp"), asStbReads("v5-rgb565.bmp", false)},
        {"V5Argb4444", DataFile("v5-argb4444.bmp"), asStbReads("v5-argb4444.bmp", true)},
        {"V5Argb32", DataFile("v5-argb32.bmp"), asStbReads("v5-argb32.bmp", true)},
        {"TwoBitsAPixel",
         test::MakeBmpFile({.width = 5,
                            .height = 1,
                            .bitsPerPixel = 2,
                            .palette = {palette.begin(), palette.begin() + 4},
                            .pixels = test::PackIndexRows(2, {{3, 2, 1, 0, 1}})}),
         Opaque(5,
                {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 10, 20, 30, 255, 255, 0, 0, 255})},
        {"IndicesBeyondAShortPaletteAreBlack",
         test::MakeBmpFile({.width = 4,
                            .height = 1,
                            .bitsPerPixel = 8,
                            .palette = {palette.begin(), palette.begin() + 3},
                            .coloursUsed = 2,
                            .pixels = test::PackIndexRows(8, {{1, 0, 2, 200}})}),
         Opaque(4, {255, 0, 0, 255, 10, 20, 30, 255, 0, 0, 0, 255, 0, 0, 0, 255})},
        {"RunLengthIndicesBeyondAShortPaletteAreBlack",
         test::MakeBmpFile({.width = 4,
                            .height = 1,
                            .bitsPerPixel = 4,
                            .compression = BiRle4,
                            .palette = {palette.begin(), palette.begin() + 2},
                            .pixels = {2, 0x10, 2, 0x2F, 0, 1}}),
         Opaque(4, {255, 0, 0, 255, 10, 20, 30, 255, 0, 0, 0, 255, 0, 0, 0, 255})},
        {"PixelsAfterAGap",
         test::MakeBmpFile(
             {.width = 2, .height = 1, .gapBeforePixels = 6, .pixels = {1, 2, 3, 4, 5, 6, 0, 0}}),
         Opaque(2, {3, 2, 1, 255, 6, 5, 4, 255})},
        {"Plain16BitsAre555",
         test::MakeBmpFile(
             {.width = 2, .height = 1, .bitsPerPixel = 16, .pixels = Le({0x7FFF, 0x0421}, 2)}),
         Opaque(2, {255, 255, 255, 255, 8, 8, 8, 255})},
        {"Plain32BitsWithoutAlphaAreOpaque",
         test::MakeBmpFile({.width = 2,
                            .height = 1,
                            .bitsPerPixel = 32,
                            .pixels = Le({0x00102030, 0x00405060}, 4)}),
         Opaque(2, {0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 255})},
        {"Plain32BitsKeepTheirAlpha",
         test::MakeBmpFile({.width = 2,
                            .height = 1,
                            .bitsPerPixel = 32,
                            .pixels = Le({0xFF102030, 0x80405060}, 4)}),
         Translucent(2, {0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 0x80})},
        {"BitFields565InAV3Header",
         test::MakeBmpFile({.width = 3,
                            .height = 1,
                            .bitsPerPixel = 16,
                            .compression = BiBitFields,
                            .headerSize = 56,
                            .masks = {0xF800, 0x07E0, 0x001F, 0},
                            .pixels = Le({0xF800, 0x07E0, 0x0021, 0}, 2)}),
         Opaque(3, {255, 0, 0, 255, 0, 255, 0, 255, 0, 4, 8, 255})},
        {"BitFieldsOfTenBitsKeepTheirTopEight",
         test::MakeBmpFile({.width = 2,
                            .height = 1,
                            .bitsPerPixel = 32,
                            .compression = BiBitFields,
                            .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                            .pixels = Le({0x3FF80003, 0x00400FFF}, 4)}),
         Opaque(2, {255, 128, 0, 255, 1, 0, 255, 255})},
        {"AlphaBitFields1555",
         test::MakeBmpFile({.width = 2,
                            .height = 1,
                            .bitsPerPixel = 16,
                            .compression = BiAlphaBitFields,
                            .masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
                            .pixels = Le({0xFC00, 0x001F}, 2)}),
         Translucent(2, {255, 0, 0, 255, 0, 0, 255, 0})},
    };
}

TEST(ImageBmp, ReadsEveryHeaderAndPixelLayout) {
    for (const LayoutCase& testCase : LayoutCases()) {
        SCOPED_TRACE(testCase.name);
        ASSERT_FALSE(testCase.expected.pixels.empty());
        const PictureResult result = DecodePicture(testCase.bytes);
        ASSERT_TRUE(result) << result.message();
        EXPECT_EQ(result->width, testCase.expected.width);
        EXPECT_EQ(result->height, testCase.expected.height);
        // Compared apart from the pixels, because an alpha channel full of 255 looks the same
        // under either flag.
        EXPECT_EQ(result->hasAlpha, testCase.expected.hasAlpha);
        EXPECT_EQ(result->pixels, testCase.expected.pixels);
    }
}

// Seven pixels wide like the good streams, so a row has columns 0 to 6 and one column of padding.
Bytes Rle8(std::int32_t height, Bytes stream) {
    return SevenWide(8, BiRle8, height, std::move(stream));
}

TEST(ImageBmp, RefusesDamagedFilesWithAReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorPart;
    };
    Bytes plainCutShort = test::MakeBmp(test::MakeGreyPicture(2, 2, {1, 2, 3, 4}), false);
    // BMP pads a row by at most three bytes, so taking off four cuts into the pixels while the
    // header still claims two full rows.
    plainCutShort.resize(plainCutShort.size() - 4);
    // As ImageMagick writes 16-bit BMPs with the old header: bit fields declared, no masks given.
    Bytes masksNotGiven =
        test::MakeBmpFile({.width = 4, .height = 2, .bitsPerPixel = 16, .pixels = Bytes(16, 0x55)});
    // Byte 30 is the low byte of the compression field: 14 bytes of file header and 16 into the
    // next. The pixel offset is left alone, so it now points to where the masks should lie.
    masksNotGiven[30] = BiBitFields;
    Bytes unknownHeader = test::MakeBmpHeader(2, 2);
    // Byte 14 is the low byte of the info header's size field, by which the kinds of header are
    // told apart.
    unknownHeader[14] = 41;
    // The streams miss by little. A run of 9 passes the 7 pixels and the 1 of padding; a move of 6
    // right followed by 3 pixels reaches column 8. Two ends of line in a picture of two rows leave
    // the next run at a third row. The early-ending stream fills its second row but gives neither
    // the other rows nor an end of picture, and the absolute run that is cut short promises 5
    // pixels and holds 2.
    const std::vector<Case> cases{
        {"RunPastTheRowPadding", Rle8(4, {9, 1, 0, 1}), "runs outside the picture"},
        {"AbsoluteRunPastTheRow", Rle8(4, {0, 2, 6, 0, 0, 3, 1, 2, 3, 0}),
         "runs outside the picture"},
        {"RunBelowTheLastRow", Rle8(2, {0, 0, 0, 0, 1, 1}), "runs outside the picture"},
        {"MoveOutOfThePicture", Rle8(4, {0, 2, 0, 200, 1, 1, 0, 1}), "runs outside the picture"},
        {"StreamEndsEarly", Rle8(4, {7, 1, 0, 0, 7, 2}), "ends before the picture does"},
        {"AbsoluteRunCutShort", Rle8(4, {0, 5, 1, 2}), "ends before the picture does"},
        {"MoveCutShort", Rle8(4, {0, 2, 1}), "ends before the picture does"},
        {"NoStream", Rle8(4, {}), "ends before the picture does"},
        {"RunLength8AtFourBits", SevenWide(4, BiRle8, 4, rle8Stream),
         "compression 1 at 4 bits a pixel is not supported"},
        {"EmbeddedJpeg", test::MakeBmpFile({.width = 2, .height = 2, .compression = 4}),
         "not supported"},
        {"MaskWithGaps",
         test::MakeBmpFile({.width = 1,
                            .height = 1,
                            .bitsPerPixel = 16,
                            .compression = BiBitFields,
                            .masks = {0xF00F, 0x0F0, 0x0F00},
                            .pixels = {0, 0, 0, 0}}),
         "mask has gaps"},
        {"MasksMissing",
         test::MakeBmpFile(
             {.width = 1, .height = 1, .bitsPerPixel = 16, .compression = BiBitFields}),
         "masks are cut short"},
        {"MasksNotGiven", masksNotGiven, "would begin inside the header or its masks"},
        {"UnknownHeaderSize", unknownHeader, "header of 41 bytes"},
        {"PlainPixelsCutShort", plainCutShort, "image data ends early"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PictureResult result = DecodePicture(testCase.bytes);
        // This check does not stop the case, so the message is examined even when a damaged file
        // decodes.
        EXPECT_FALSE(result);
        EXPECT_NE(result.message().find(testCase.errorPart), std::string::npos) << result.message();
    }
}

// A run-length file claims its size in the header alone; an oversized one is refused from it.
TEST(ImageBmp, RefusesAnOversizedRunLengthPictureFromItsHeader) {
    // 20000 x 5001 is 100,020,000 pixels, just over the limit. The stream is a lone end of
    // picture, so the length of the data gives no hint of the size.
    const PictureResult result = DecodePicture(test::MakeBmpFile({.width = 20000,
                                                                  .height = 5001,
                                                                  .bitsPerPixel = 8,
                                                                  .compression = BiRle8,
                                                                  .palette = palette,
                                                                  .pixels = {0, 1}}));
    EXPECT_FALSE(result);
    EXPECT_NE(result.message().find("limit of 100 megapixels"), std::string::npos)
        << result.message();
}

} // namespace
} // namespace kradin
