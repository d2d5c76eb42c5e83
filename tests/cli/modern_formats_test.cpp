/*
 * Runs the pack command inside the test process on six sides read from WebP, TIFF, HEIC and AVIF
 * files made in memory, then looks at what reached the puzzle. SideFiles makes the files with the
 * colour expected of each, PackArguments writes them to a scratch folder and names them on a
 * command line, and RunTool keeps the exit code and the error text. One test decodes the stored
 * records and compares pixels; the other cuts one file short and expects no puzzle at all.
 */
#include "cli/puzzle_tool.h"

#include "formats/puzzle_file.h"
#include "platform/image/image.h"
#include "tests/image/modern_fixtures.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <sstream>

namespace kradin {
namespace {

using test::Bytes;
using test::HeifCodec;
using test::ScratchFolder;

struct ToolRun {
    int exitCode;
    std::string err;
};

ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunPuzzleTool(args, out, err);
    return {exitCode, err.str()};
}

Picture Solid(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return test::SolidPicture(96, 64, red, green, blue);
}

// Each side a format of today, a colour of its own; the front a WebP stored on its side as a
// phone stores a portrait.
struct SideFile {
    const char* option;
    const char* name;
    std::array<int, 3> colour;
    Bytes bytes;
};

// The order is that of the records in a puzzle file, so one index serves for a file here and for
// its stored picture.
std::vector<SideFile> SideFiles() {
    return {
        {"--front",
         "portrait.webp",
         {255, 0, 0},
         test::MakeWebp(test::QuarteredPicture(128, 64), true, 6)},
        {"--right", "scan.tiff", {30, 200, 30}, test::MakeTiff(Solid(30, 200, 30), {})},
        {"--back",
         "phone.heic",
         {30, 30, 200},
         test::MakeHeif(Solid(30, 30, 200), HeifCodec::Hevc)},
        {"--left", "web.avif", {200, 200, 30}, test::MakeHeif(Solid(200, 200, 30), HeifCodec::Av1)},
        {"--top",
         "lzw.tif",
         {200, 30, 200},
         test::MakeTiff(Solid(200, 30, 200), {.bigEndian = true, .compression = 5})},
        {"--bottom", "lossy.webp", {30, 200, 200}, test::MakeWebp(Solid(30, 200, 200), false)},
    };
}

std::vector<std::string> PackArguments(const ScratchFolder& folder,
                                       const std::vector<SideFile>& sides,
                                       const std::filesystem::path& output) {
    std::vector<std::string> args{"pack",        "--size", "2x2x2",        "--resolution",
                                  "128x256x128", "-o",     output.string()};
    for (const SideFile& side : sides) {
        test::WriteBytes(folder.path() / side.name, side.bytes);
        args.insert(args.end(), {side.option, (folder.path() / side.name).string()});
    }
    return args;
}

std::array<int, 3> PixelAt(const Picture& picture, int x, int y) {
    // Four bytes a pixel, row after row: (32, 64) in a picture 128 wide starts at byte (64 * 128 +
    // 32) * 4 = 32896.
    const std::uint8_t* pixel =
        picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

void ExpectNear(const std::array<int, 3>& pixel, const std::array<int, 3>& colour) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // Lossy codecs shift colours a little, so each channel may be off by 16: 30 accepts 14 to
        // 46. Both sides are int, which keeps the difference from wrapping below zero.
        EXPECT_LE(std::abs(pixel[channel] - colour[channel]), 16) << "channel " << channel;
    }
}

TEST(PuzzleToolModernFormats, EachFormatPacksIntoAPuzzleTheGamePlays) {
    ScratchFolder folder;
    const std::vector<SideFile> sides = SideFiles();
    const auto puzzle = folder.path() / "modern.kdp";
    const ToolRun pack = RunTool(PackArguments(folder, sides, puzzle));
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    const ToolRun check = RunTool({"check", puzzle.string()});
    EXPECT_EQ(check.exitCode, toolSuccess) << check.err;

    const PuzzleReadResult read = ReadPuzzleForGame(puzzle);
    ASSERT_TRUE(read.ok()) << read.message();
    std::vector<Picture> stored;
    for (const auto& record : read->sidePictures) {
        PictureResult decoded = DecodePicture(record);
        ASSERT_TRUE(decoded) << decoded.message();
        stored.push_back(std::move(*decoded));
    }
    // The front comes upright, 128 x 256: blue at the top left, red at the top right.
    ASSERT_EQ(stored[0].width, 128);
    ASSERT_EQ(stored[0].height, 256);
    // Each quarter of the upright front is 64 x 128, so these points are the centres of three
    // quarters, far from the blurred borders between them.
    ExpectNear(PixelAt(stored[0], 32, 64), {0, 0, 255});
    ExpectNear(PixelAt(stored[0], 96, 64), {255, 0, 0});
    ExpectNear(PixelAt(stored[0], 32, 192), {255, 255, 255});
    // Starts at 1 because the front has four colours and was checked above.
    for (std::size_t side = 1; side < sides.size(); ++side) {
        SCOPED_TRACE(sides[side].name);
        ExpectNear(PixelAt(stored[side], stored[side].width / 2, stored[side].height / 2),
                   sides[side].colour);
    }
}

TEST(PuzzleToolModernFormats, DamagedPictureIsRefusedByNameAndNothingIsWritten) {
    ScratchFolder folder;
    std::vector<SideFile> sides = SideFiles();
    // Index 2 is the --back file. It must be cut before PackArguments runs, since that call writes
    // the bytes to disk.
    Bytes& heic = sides[2].bytes;
    heic.resize(heic.size() / 2);
    const auto puzzle = folder.path() / "never.kdp";
    const ToolRun pack = RunTool(PackArguments(folder, sides, puzzle));
    EXPECT_NE(pack.exitCode, toolSuccess);
    EXPECT_NE(pack.err.find("phone.heic: "), std::string::npos) << pack.err;
    EXPECT_FALSE(std::filesystem::exists(puzzle));
}

} // namespace
} // namespace kradin
