#include "platform/image/image.h"
#include "tests/image/modern_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace kradin {
namespace {

using test::Bytes;
using test::HeifCodec;
using test::ScratchFolder;

constexpr const char* classicRefusal = "not a BMP, GIF, JPEG or PNG image";

// A picture of 24 x 16 pixels with a colour of its own in every pixel, and half-transparent
// columns on the right when it has alpha, so that a pixel out of place or a channel swapped shows.
Picture Gradient(bool hasAlpha) {
    Picture picture;
    picture.width = 24;
    picture.height = 16;
    picture.hasAlpha = hasAlpha;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto alpha = static_cast<std::uint8_t>(hasAlpha && x >= 16 ? 128 : 255);
            picture.pixels.insert(picture.pixels.end(),
                                  {static_cast<std::uint8_t>(x * 10),
                                   static_cast<std::uint8_t>(y * 15),
                                   static_cast<std::uint8_t>(200 - x * 4), alpha});
        }
    }
    return picture;
}

// A lossy coder keeps a smooth gradient near, not exact.
void ExpectNear(const Picture& decoded, const Picture& expected, int tolerance) {
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    ASSERT_EQ(decoded.pixels.size(), expected.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(decoded.pixels[i] - expected.pixels[i]));
    }
    EXPECT_LE(worst, tolerance);
}

struct FormatCase {
    const char* name;
    std::function<Bytes()> make;
    Picture expected;
    int tolerance;
};

std::vector<FormatCase> FormatCases() {
    const Picture opaque = Gradient(false);
    const Picture alpha = Gradient(true);
    return {
        {"lossless WebP", [=] { return test::MakeWebp(opaque, true); }, opaque, 0},
        {"lossless WebP with alpha", [=] { return test::MakeWebp(alpha, true); }, alpha, 0},
        {"lossy WebP", [=] { return test::MakeWebp(opaque, false); }, opaque, 40},
        {"plain TIFF", [=] { return test::MakeTiff(opaque, {}); }, opaque, 0},
        {"LZW TIFF, big-endian",
         [=] { return test::MakeTiff(opaque, {.bigEndian = true, .compression = 5}); }, opaque, 0},
        {"tiled deflate TIFF",
         [=] { return test::MakeTiff(opaque, {.compression = 8, .tiled = true}); }, opaque, 0},
        // Straight alpha as stored, not the premultiplied colours libtiff hands back.
        {"TIFF with alpha", [=] { return test::MakeTiff(alpha, {}); }, alpha, 1},
        {"HEIC", [=] { return test::MakeHeif(opaque, HeifCodec::Hevc); }, opaque, 40},
        {"AVIF", [=] { return test::MakeHeif(opaque, HeifCodec::Av1); }, opaque, 40},
        {"AVIF with alpha", [=] { return test::MakeHeif(alpha, HeifCodec::Av1); }, alpha, 40},
    };
}

TEST(ModernPictureDecode, EachFormatDecodesWhenAskedForAndOnlyThen) {
    for (const FormatCase& testCase : FormatCases()) {
        SCOPED_TRACE(testCase.name);
        const Bytes file = testCase.make();
        const PictureResult decoded = DecodePicture(file, PictureFormats::Modern);
        ASSERT_TRUE(decoded) << decoded.message();
        EXPECT_EQ(decoded->hasAlpha, testCase.expected.hasAlpha);
        ExpectNear(*decoded, testCase.expected, testCase.tolerance);

        // Puzzle records and the editor's classic formats never take them.
        const PictureResult classic = DecodePicture(file);
        ASSERT_FALSE(classic);
        EXPECT_EQ(classic.kind(), Fault::Damaged);
        EXPECT_EQ(classic.message(), classicRefusal);

        // Fitted to a side as every other format is: stretched whole, opaque.
        const PictureResult fitted = DecodePictureToSize(file, 12, 8, PictureFormats::Modern);
        ASSERT_TRUE(fitted) << fitted.message();
        EXPECT_EQ(fitted->width, 12);
        EXPECT_EQ(fitted->height, 8);
        EXPECT_FALSE(fitted->hasAlpha);
    }
}

TEST(ModernPictureDecode, ClassicFormatsDecodeAsBeforeWhenModernOnesAreAskedFor) {
    ScratchFolder folder;
    const Picture opaque = Gradient(false);
    const PngResult png = EncodePng(opaque);
    ASSERT_TRUE(png);
    const PictureResult decoded = DecodePicture(*png, PictureFormats::Modern);
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ(decoded->pixels, DecodePicture(*png)->pixels);

    const PictureResult text =
        DecodePicture(Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'}, PictureFormats::Modern);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.message(), "not a BMP, GIF, JPEG, PNG, WebP, TIFF, HEIC or AVIF image");

    // From a file, by its content whatever its name.
    const std::filesystem::path path = folder.path() / "photo.jpg";
    const Bytes webp = test::MakeWebp(opaque, true);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(webp.data()),
               static_cast<std::streamsize>(webp.size()));
    const PictureResult fromFile = DecodePictureFile(path, PictureFormats::Modern);
    ASSERT_TRUE(fromFile) << fromFile.message();
    EXPECT_EQ(fromFile->pixels, opaque.pixels);
    EXPECT_FALSE(DecodePictureFile(path));
    const PictureResult fitted = DecodePictureFileToSize(path, 6, 4, PictureFormats::Modern);
    ASSERT_TRUE(fitted) << fitted.message();
    EXPECT_EQ(fitted->width, 6);
}

enum class Colour { Red, Green, Blue, White, Other };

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
    return off(0) && off(1) && on(2) ? Colour::Blue : Colour::Other;
}

// The colours at the centres of the four quarters, from the top left, row by row.
std::array<Colour, 4> QuartersOf(const Picture& picture) {
    const int left = picture.width / 4;
    const int right = picture.width * 3 / 4;
    const int top = picture.height / 4;
    const int bottom = picture.height * 3 / 4;
    return {ColourAt(picture, left, top), ColourAt(picture, right, top),
            ColourAt(picture, left, bottom), ColourAt(picture, right, bottom)};
}

// Where each orientation shows the red, green, blue and white quarters of a stored picture, as
// Exif defines the eight; a quarter turn makes the 64 x 32 picture 32 x 64.
struct OrientationCase {
    int orientation;
    std::array<Colour, 4> shown;
};
constexpr Colour R = Colour::Red;
constexpr Colour G = Colour::Green;
constexpr Colour B = Colour::Blue;
constexpr Colour W = Colour::White;
constexpr std::array<OrientationCase, 8> orientationCases{{
    {1, {R, G, B, W}},
    {2, {G, R, W, B}},
    {3, {W, B, G, R}},
    {4, {B, W, R, G}},
    {5, {R, B, G, W}},
    {6, {B, R, W, G}},
    {7, {W, G, B, R}},
    {8, {G, W, R, B}},
}};

TEST(ModernPictureDecode, EveryOrientationIsTakenUprightInEachFormat) {
    const Picture stored = test::QuarteredPicture(64, 32);
    const std::vector<std::pair<const char*, std::function<Bytes(int)>>> formats{
        {"WebP with an EXIF chunk", [&](int o) { return test::MakeWebp(stored, true, o); }},
        {"TIFF orientation tag", [&](int o) { return test::MakeTiff(stored, {.orientation = o}); }},
        {"HEIC rotation and mirroring",
         [&](int o) { return test::MakeHeif(stored, HeifCodec::Hevc, o); }},
    };
    for (const auto& [name, make] : formats) {
        for (const OrientationCase& testCase : orientationCases) {
            SCOPED_TRACE(std::string(name) + ", orientation " +
                         std::to_string(testCase.orientation));
            const PictureResult decoded =
                DecodePicture(make(testCase.orientation), PictureFormats::Modern);
            ASSERT_TRUE(decoded) << decoded.message();
            const bool turned = testCase.orientation >= 5;
            EXPECT_EQ(decoded->width, turned ? 32 : 64);
            EXPECT_EQ(decoded->height, turned ? 64 : 32);
            EXPECT_EQ(QuartersOf(*decoded), testCase.shown);
        }
    }
}

TEST(ModernPictureDecode, PictureOverTheLimitIsRefusedFromItsHeader) {
    const Bytes heic = test::MakeHeif(Gradient(false), HeifCodec::Hevc);
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"WebP canvas", test::WebpClaimingSize(16000, 16000)},
        {"TIFF directory", test::TiffClaimingSize(20000, 20000)},
        {"TIFF, one side", test::TiffClaimingSize(100'000'001, 1)},
        {"HEIC ispe box", test::WithHeifSize(heic, 12000, 12000)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        for (const PictureResult& result :
             {DecodePicture(file, PictureFormats::Modern),
              DecodePictureToSize(file, 8, 8, PictureFormats::Modern)}) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.kind(), Fault::Refused);
            EXPECT_NE(result.message().find("larger than the limit of 100 megapixels"),
                      std::string::npos)
                << result.message();
        }
    }
}

TEST(ModernPictureDecode, DamagedOrCutFileIsRefusedWithAReason) {
    for (const FormatCase& testCase : FormatCases()) {
        SCOPED_TRACE(testCase.name);
        const Bytes whole = testCase.make();
        for (const std::size_t keep : {whole.size() * 3 / 4, whole.size() / 2, std::size_t{14}}) {
            SCOPED_TRACE("first " + std::to_string(keep) + " bytes");
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(keep));
            const PictureResult result = DecodePicture(cut, PictureFormats::Modern);
            ASSERT_FALSE(result) << "a cut file decoded";
            EXPECT_NE(result.kind(), Fault::Refused);
            EXPECT_GT(result.message().size(), std::string("cannot decode image: ").size())
                << result.message();
        }
    }
    // A WebP says where its data ends early, as the other readers do.
    const Bytes webp = test::MakeWebp(Gradient(false), false);
    const PictureResult cut =
        DecodePicture(Bytes(webp.begin(), webp.end() - 20), PictureFormats::Modern);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.message(), "cannot decode image: image data ends early");
}

Bytes HeifData(const char* name) {
    return test::ReadBytes(std::filesystem::path(KRADIN_TEST_DATA_DIR) / "heif" / name);
}

// A HEIC stored as a grid of tiles, as phones store their photographs, is put together whole;
// one whose grid claims a canvas far larger than its picture (a damaged descriptor, on which
// libheif would take 768 MB) is refused before decoding.
TEST(ModernPictureDecode, GridOfTilesIsCheckedAgainstTheLimitByTheCanvasItClaims) {
    const PictureResult grid = DecodePicture(HeifData("grid-24x16.heic"), PictureFormats::Modern);
    ASSERT_TRUE(grid) << grid.message();
    EXPECT_EQ(grid->width, 24);
    EXPECT_EQ(grid->height, 16);

    const PictureResult damaged =
        DecodePicture(HeifData("grid-canvas-24949x30787.heic"), PictureFormats::Modern);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.kind(), Fault::Refused);
    EXPECT_EQ(damaged.message(),
              "picture of 24949 x 30787 pixels is larger than the limit of 100 megapixels");
}

// libheif reads a grid descriptor whose place runs past the end of the idat box on into the
// file, whose bytes there make a huge canvas (on which it would take 3 GB); the descriptor is
// read as libheif reads it and refused before decoding.
TEST(ModernPictureDecode, GridDescriptorReadPastItsBoxIsCheckedAsLibheifReadsIt) {
    // The same for a grid found through an item table whose field sizes libheif has no reading
    // for, and reads as nothing.
    for (const char* name : {"grid-descriptor-past-idat.heic", "grid-iloc-index-size-5.heic"}) {
        SCOPED_TRACE(name);
        const PictureResult damaged = DecodePicture(HeifData(name), PictureFormats::Modern);
        ASSERT_FALSE(damaged);
        EXPECT_EQ(damaged.kind(), Fault::Refused) << damaged.message();
        EXPECT_NE(damaged.message().find("larger than the limit of 100 megapixels"),
                  std::string::npos)
            << damaged.message();
    }
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// libheif reads only 4- and 8-byte item table fields, an extent's index only from version 2 of
// the table on, and a version it does not know as the latest; each of these grids, read
// otherwise, had its descriptor looked for in the wrong place, and libheif made its canvas of 707
// megapixels (the first and the last findings of fuzz_heif, on the first of which it took
// 4.7 GB). The fourth is one libheif reads an index in, to show those are read too.
TEST(ModernPictureDecode, GridFoundThroughTheItemTableIsCheckedAsLibheifReadsTheTable) {
    for (const char* name : {"grid-iloc-v1-index-size-2.heic", "grid-iloc-v1-index-size-4.heic",
                             "grid-iloc-v2-index-size-2.heic", "grid-iloc-v2-index-size-4.heic",
                             "grid-iloc-version-248.heic"}) {
        SCOPED_TRACE(name);
        const Bytes file = HeifData(name);
        const long peakBefore = PeakResidentKiB();
        const PictureResult damaged = DecodePicture(file, PictureFormats::Modern);
        EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024);
        ASSERT_FALSE(damaged);
        EXPECT_EQ(damaged.kind(), Fault::Refused);
        EXPECT_EQ(damaged.message(),
                  "picture of 26990 x 26213 pixels is larger than the limit of 100 megapixels");
    }
}

// libheif takes for granted that the item a derived picture is made from is a picture it holds,
// and aborts the program when it is not: one of a type it keeps no picture for (the first
// finding of fuzz_heif after the grids above) or one the item table does not have. The third
// names it in a reference whose size runs past its box, which libheif reads all the same; the
// fourth in the second of two meta boxes, the one libheif goes by.
TEST(ModernPictureDecode, PictureMadeFromAnItemThatIsNoPictureIsRefusedAsDamaged) {
    const struct {
        const char* name;
        int item;
    } cases[] = {{"iden-source-of-unknown-type.heic", 1},
                 {"iden-source-missing.heic", 7},
                 {"iden-reference-size-past-its-box.heic", 1},
                 {"iden-in-a-second-meta.heic", 1}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const PictureResult damaged =
            DecodePicture(HeifData(testCase.name), PictureFormats::Modern);
        ASSERT_FALSE(damaged);
        EXPECT_EQ(damaged.kind(), Fault::Damaged);
        EXPECT_EQ(damaged.message(), "cannot decode image: picture item " +
                                         std::to_string(testCase.item) +
                                         " is missing or of a type that holds no picture");
    }
}

} // namespace
} // namespace kradin
