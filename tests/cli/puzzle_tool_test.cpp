/*
 * Drives the kradin-puzzle commands pack, check, info, unpack and thumbnail and checks exit codes,
 * messages and the files left behind. Most tests take a valid pack command line from
 * PackArguments, change a word or a picture file, and run the built program through RunTool, which
 * starts a child process and collects its output and peak memory. RunToolHere calls the same
 * commands inside the test process, for tests that make write steps fail. Results are read back
 * with ReadPuzzleForGame and DecodePicture, while damaged puzzles are made by changing bytes of a
 * good one at known offsets.
 */
#include "cli/puzzle_tool.h"

#include "formats/puzzle_file.h"
#include "platform/image/image.h"
#include "tests/image/fixtures.h"
#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kradin {
namespace {

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// Indexed by side in the order of the records in a puzzle file. Each name serves twice: with two
// dashes before it as a pack option, and with .png after it as the file unpack writes.
const char* const sideNames[SideCount] = {"front", "right", "back", "left", "top", "bottom"};

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
    // The most memory the program held at once.
    long peakKiB = 0;
};

std::string TextOf(const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Runs the real kradin-puzzle, its arguments passed as they are, and gathers what it printed.
ToolRun RunTool(const std::vector<std::string>& args) {
    // A folder for this run only, so both files start out empty though they are opened without
    // O_TRUNC. It has to live until the return statement has read them.
    const ScratchFolder streams;
    const std::string outPath = (streams / "out").string();
    const std::string errPath = (streams / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these files as its descriptors 1 and 2, so the test's own output is left
    // alone. Standard input is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string program = KRADIN_PUZZLE_TOOL;
    // argv wants pointers to writable characters, so the words are copied. The pointers lead into
    // these strings, which must not be changed or moved until the spawn is done.
    std::vector<std::string> words = args;
    std::vector<char*> argv = {program.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // No shell comes between, so quotes, spaces and an empty word reach the program unchanged. The
    // result is an error number, with 0 for success.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // The order matters: when the spawn failed pid may still be -1, and waiting on -1 would take
    // any child. wait4 also gives the resource use of this one child. A program killed by a signal
    // fails WIFEXITED and is reported here, not mistaken for an exit code.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << "kradin-puzzle did not run to its end";
        return {-1, "", ""};
    }
    // On Linux ru_maxrss is counted in KiB, as the field's name says.
    return {WEXITSTATUS(status), TextOf(outPath), TextOf(errPath), usage.ru_maxrss};
}

// Four bytes a pixel. Only red varies between pictures; green is 40 and blue 200 throughout, and
// alpha is 128 or 255, so a picture with alpha is half clear everywhere.
Picture SolidPicture(int width, int height, std::uint8_t red, bool alpha) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.hasAlpha = alpha;
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = red;
        picture.pixels[i + 1] = 40;
        picture.pixels[i + 2] = 200;
        picture.pixels[i + 3] = alpha ? 128 : 255;
    }
    return picture;
}

void SavePicture(const std::filesystem::path& path, const Picture& picture) {
    WriteBytes(path, *EncodePng(picture));
}

// The tool run inside this process, where a test's write steps reach it.
ToolRun RunToolHere(const std::vector<std::string>& args) {
    // Nothing is spawned, so a fault set up in the test's own process acts on the tool's writes
    // too.
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunPuzzleTool(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// Six picture files side0.png .. side5.png of differing sizes and colours.
std::vector<std::string> PackArguments(const ScratchFolder& folder, const std::string& output) {
    // Tests rely on these positions: args[2] is the size, args[4] the output, and args[5] and
    // args[6] are --front and its file. Options added here must go after the sides or those tests
    // change the wrong words.
    std::vector<std::string> args = {"pack", "--size", "4x3x2", "-o", output};
    for (int side = 0; side < SideCount; ++side) {
        const auto path = folder / ("side" + std::to_string(side) + ".png");
        // Side 0 is 100 x 60 with red 0, side 5 is 135 x 65 with red 200. None has the shape or
        // size of a stored side, so packing has to fit each one.
        SavePicture(path, SolidPicture(100 + side * 7, 60 + side,
                                       static_cast<std::uint8_t>(side * 40), false));
        args.push_back(std::string("--") + sideNames[side]);
        args.push_back(path.string());
    }
    return args;
}

TEST(PuzzleTool, PackWritesAPuzzleTheGameCanPlay) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "made.kdp").string());
    // The quotes in the description are there for the JSON check below, where they must come out
    // escaped.
    args.insert(args.end(), {"--resolution", "512x256x128", "--name", "Harbour", "--description",
                             "Boats \"at\" dusk"});
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;

    const ToolRun check = RunTool({"check", (folder / "made.kdp").string()});
    EXPECT_EQ(check.exitCode, toolSuccess) << check.out;

    const PuzzleReadResult read = ReadPuzzleForGame(folder / "made.kdp");
    ASSERT_TRUE(read.ok()) << read.message();
    const PuzzleInfo info = InfoFromHeader(read->header);
    EXPECT_EQ(info.versionNumber, 2);
    EXPECT_FALSE(info.compatible);
    EXPECT_EQ(info.name, "Harbour");
    EXPECT_EQ(info.description, "Boats \"at\" dusk");
    EXPECT_EQ(info.puzzleId.size(), 32u);
    // A 4x3x2 box has 4 * 3 * 2 = 24 blocks.
    EXPECT_EQ(read->header.blockCount, 24);

    const ToolRun json = RunTool({"info", "--json", (folder / "made.kdp").string()});
    ASSERT_EQ(json.exitCode, toolSuccess) << json.err;
    // Pieces are searched for one at a time, so the test does not depend on the identity, which
    // differs at each pack, or on the byte counts.
    for (const char* expected :
         {"{\"form\": \"flat\", \"versionNumber\": 2", "\"compatible\": 0", "\"name\": \"Harbour\"",
          "\"description\": \"Boats \\\"at\\\" dusk\"", "\"width\": 4", "\"height\": 3",
          "\"depth\": 2", "\"resolutionWidth\": 512", "\"resolutionHeight\": 256",
          "\"resolutionDepth\": 128", "\"blockCount\": 24",
          "\"puzzleId\": \"" /* followed by the identity */}) {
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    }
    // Front 512x256, Right 128x256, Top 512x128, as the resolutions give.
    for (const char* expected :
         {"\"side\": \"Front\", \"bytes\": ", "\"width\": 512, \"height\": 256}",
          "\"width\": 128, \"height\": 256}", "\"width\": 512, \"height\": 128}"}) {
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    }

    const ToolRun unpack =
        RunTool({"unpack", (folder / "made.kdp").string(), (folder / "out").string()});
    ASSERT_EQ(unpack.exitCode, toolSuccess) << unpack.err;
    // Front and Back are width x height, Right and Left depth x height, Top and Bottom width x
    // depth. With 512x256x128 that gives 512 x 256, 128 x 256 and 512 x 128.
    const int widths[SideCount] = {512, 128, 512, 128, 512, 512};
    const int heights[SideCount] = {256, 256, 256, 256, 128, 128};
    for (int side = 0; side < SideCount; ++side) {
        const auto bytes = ReadBytes(folder / "out" / (std::string(sideNames[side]) + ".png"));
        // The unpacked file must be the stored record byte for byte; a picture decoded and encoded
        // again could look the same and still fail here.
        EXPECT_EQ(bytes, read->sidePictures[side]) << sideNames[side];
        const PictureResult picture = DecodePicture(bytes);
        ASSERT_TRUE(picture) << sideNames[side];
        EXPECT_EQ(picture->width, widths[side]);
        EXPECT_EQ(picture->height, heights[side]);
    }
}

TEST(PuzzleTool, PackUsesTheNewPuzzleDefaultsAndKeepsExactPicturesWhole) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "plain.kdp").string());
    // 512 x 512 is the size a side gets by default, so this picture needs no fitting. Its alpha of
    // 128 shows whether transparency survives.
    const Picture exact = SolidPicture(512, 512, 77, true);
    SavePicture(folder / "exact.png", exact);
    // The new --front goes to the end, which leaves the first one at positions 5 and 6 for the
    // erase. Both cannot stay, as an option given twice is refused.
    args.insert(args.end(), {"--front", (folder / "exact.png").string()});
    args.erase(args.begin() + 5, args.begin() + 7); // drop the first --front
    ASSERT_EQ(RunTool(args).exitCode, toolSuccess);

    const PuzzleReadResult read = ReadPuzzleForGame(folder / "plain.kdp");
    ASSERT_TRUE(read.ok());
    const auto header = EncodePuzzleHeader(read->header);
    // Takes the eight bytes from offset 4 up to, but not including, 12 of the header encoded anew,
    // so a change in a default stored there shows up.
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 4, header.begin() + 12),
              (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 1, 1, 1}));
    const PuzzleInfo info = InfoFromHeader(read->header);
    EXPECT_EQ(info.name, "UserPuzzle");
    EXPECT_EQ(info.description, "Generic Kradin Puzzle");
    EXPECT_EQ(info.resolutionWidth, 512);
    EXPECT_EQ(info.resolutionHeight, 512);
    EXPECT_EQ(info.resolutionDepth, 512);

    const PictureResult front = DecodePicture(read->sidePictures[0]);
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->hasAlpha);
    // Equality proves that the picture was not reduced to 5 bits a channel: red 77 would have
    // become (77 >> 3 << 3) | (77 >> 5) = 72 | 2 = 74.
    EXPECT_EQ(front->pixels, exact.pixels);
    const PictureResult right = DecodePicture(read->sidePictures[1]);
    ASSERT_TRUE(right);
    EXPECT_FALSE(right->hasAlpha);
    // The reduction keeps the top five bits and fills the low three with the top three: 40 gives
    // 40 | 1 = 41.
    EXPECT_EQ(right->pixels[0], (40 >> 3 << 3) | (40 >> 5)) << "fitted to 5 bits";
}

// An unreadable puzzle gives an empty string, so a caller that only compares two identities should
// check the length or the pack's exit code as well.
std::string StoredId(const std::filesystem::path& puzzle) {
    const PuzzleReadResult read = ReadPuzzleForGame(puzzle);
    return read.ok() ? InfoFromHeader(read->header).puzzleId : std::string();
}

// Two packs in a row, well inside one second, are two puzzles; with --stable-id the same
// puzzle packed again is the same file, and another puzzle gets another identity.
TEST(PuzzleTool, EachPackMakesANewIdentityUnlessItIsToComeFromTheContent) {
    ScratchFolder folder;
    std::vector<std::string> ids;
    for (const char* name : {"first.kdp", "second.kdp"}) {
        ASSERT_EQ(RunTool(PackArguments(folder, (folder / name).string())).exitCode, toolSuccess);
        ids.push_back(StoredId(folder / name));
        // Without this an unreadable second puzzle would give an empty identity, which differs
        // from the first and would pass the check below.
        ASSERT_EQ(ids.back().size(), puzzleIdLength);
    }
    EXPECT_NE(ids[0], ids[1]);

    for (const char* name : {"stable.kdp", "again.kdp"}) {
        // The same pictures are written again with the same content. Only the output name differs,
        // so it must not enter the identity.
        auto args = PackArguments(folder, (folder / name).string());
        args.push_back("--stable-id");
        ASSERT_EQ(RunTool(args).exitCode, toolSuccess) << name;
    }
    // Whole files are compared, which also shows that the pictures are encoded the same way each
    // time.
    EXPECT_EQ(ReadBytes(folder / "stable.kdp"), ReadBytes(folder / "again.kdp"));
    const std::string stable = StoredId(folder / "stable.kdp");
    EXPECT_EQ(stable.substr(0, 16), "0001010000000012");
    auto renamed = PackArguments(folder, (folder / "renamed.kdp").string());
    // Nothing but the name differs from the stable pack, so the name has to count as part of the
    // content.
    renamed.insert(renamed.end(), {"--stable-id", "--name", "Renamed"});
    ASSERT_EQ(RunTool(renamed).exitCode, toolSuccess);
    EXPECT_NE(StoredId(folder / "renamed.kdp"), stable);
}

// Texts are typed and shown in UTF-8, and stored as the editor stores them: one byte of the
// Western code page a character, which is what the limits count.
TEST(PuzzleTool, TextsAreStoredInTheWesternCodePageAndShownInUtf8) {
    ScratchFolder folder;
    // Four letters, a space and eleven accented capitals make 16 characters, the longest name
    // allowed. In UTF-8 they take 28 bytes, so a limit counted in bytes would refuse the name.
    const std::string name = "Café ÉÉÉÉÉÉÉÉÉÉÉ";
    const std::string description = "Œuvre — “déjà vu” at €5, \"quoted\"";
    const std::string puzzle = (folder / "texts.kdp").string();
    auto args = PackArguments(folder, puzzle);
    args.insert(args.end(), {"--name", name, "--description", description});
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    EXPECT_NE(pack.out.find("\"" + name + "\""), std::string::npos) << pack.out;

    const auto header = ReadBytes(puzzle);
    // Stops here on a short file, since the ranges below index into the header.
    ASSERT_GE(header.size(), puzzleHeaderSize);
    const std::string storedName = "Caf\xE9 \xC9\xC9\xC9\xC9\xC9\xC9\xC9\xC9\xC9\xC9\xC9";
    // The name field is bytes 12 to 28: 16 characters and a closing zero. The description
    // therefore starts at 29.
    EXPECT_EQ(std::string(header.begin() + 12, header.begin() + 29), storedName + '\0');
    // The literal is split because a \x escape takes in every hex digit after it: \x93 followed by
    // d, or \x80 followed by 5, would be read as one longer escape.
    const std::string storedDescription = "\x8Cuvre \x97 \x93"
                                          "d\xE9j\xE0 vu\x94 at \x80"
                                          "5, \"quoted\"";
    EXPECT_EQ(std::string(header.begin() + 29, header.begin() + 29 + storedDescription.size() + 1),
              storedDescription + '\0');

    const ToolRun info = RunTool({"info", puzzle});
    ASSERT_EQ(info.exitCode, toolSuccess) << info.err;
    EXPECT_NE(info.out.find("name: " + name + "\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("description: " + description + "\n"), std::string::npos) << info.out;
    const ToolRun json = RunTool({"info", "--json", puzzle});
    ASSERT_EQ(json.exitCode, toolSuccess) << json.err;
    const std::string jsonTexts[] = {
        "\"name\": \"" + name + "\"",
        "\"description\": \"Œuvre — “déjà vu” at €5, \\\"quoted\\\"\""};
    for (const std::string& expected : jsonTexts) {
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    }
    const ToolRun check = RunTool({"check", puzzle});
    EXPECT_NE(check.out.find("playable, \"" + name + "\""), std::string::npos) << check.out;
}

TEST(PuzzleTool, PackTakesAPanoramaOfAnyShapeUpToTheAreaLimit) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "wide.kdp").string());
    // Overwrites the file that args already names after --front. 20000 x 100 is 2 million pixels:
    // a very long side, but a small area, and the area is what limits a source picture.
    SavePicture(folder / "side0.png", SolidPicture(20000, 100, 250, false));
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    const PuzzleReadResult read = ReadPuzzleForGame(folder / "wide.kdp");
    ASSERT_TRUE(read.ok()) << read.message();
    const PictureResult front = DecodePicture(read->sidePictures[0]);
    ASSERT_TRUE(front);
    // The stored side has the default resolution whatever the shape of the source.
    EXPECT_EQ(front->width, 512);
    EXPECT_EQ(front->height, 512);
    // 250 reduced to five bits is 248 | 7 = 255.
    EXPECT_EQ(front->pixels[0], (250 >> 3 << 3) | (250 >> 5));
}

// Old paint programs saved BMPs run-length compressed by default.
TEST(PuzzleTool, PackTakesARunLengthCompressedBmp) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "old.kdp").string());
    // 128 x 128, red above blue, in runs of 64 pixels; rows are stored from the bottom.
    std::vector<std::uint8_t> stream;
    // Each row is two runs of 64 pixels, as a run's length must fit in one byte, and then 0, 0 to
    // end the line. Rows 0 to 63 are the lower half because the file starts at the bottom, so
    // index 0 is the blue one.
    for (int row = 0; row < 128; ++row) {
        const std::uint8_t index = row < 64 ? 0 : 1;
        stream.insert(stream.end(), {64, index, 64, index, 0, 0});
    }
    // 0, 1 marks the end of the whole bitmap.
    stream.insert(stream.end(), {0, 1});
    WriteBytes(folder / "old.bmp", test::MakeBmpFile({.width = 128,
                                                      .height = 128,
                                                      .bitsPerPixel = 8,
                                                      .compression = 1,
                                                      .palette = {{0, 0, 255}, {255, 0, 0}},
                                                      .pixels = stream}));
    // The erase comes before the new --front is added, while positions 5 and 6 still hold the old
    // one.
    args.erase(args.begin() + 5, args.begin() + 7); // drop the first --front
    args.insert(args.end(),
                {"--front", (folder / "old.bmp").string(), "--resolution", "128x128x128"});
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;

    const PuzzleReadResult read = ReadPuzzleForGame(folder / "old.kdp");
    ASSERT_TRUE(read.ok()) << read.message();
    const PictureResult front = DecodePicture(read->sidePictures[0]);
    ASSERT_TRUE(front);
    std::vector<std::uint8_t> expected;
    // The first 128 * 64 = 8192 pixels are the upper half, red; the rest are blue. The resolution
    // asked for is the picture's own size, so an exact match can be demanded.
    for (int i = 0; i < 128 * 128; ++i) {
        if (i < 128 * 64) {
            expected.insert(expected.end(), {255, 0, 0, 255});
        } else {
            expected.insert(expected.end(), {0, 0, 255, 255});
        }
    }
    EXPECT_EQ(front->pixels, expected);
}

// A portrait photograph from a phone is stored on its side: it is packed upright, as every
// viewer shows it.
TEST(PuzzleTool, PackTurnsAPhotographUprightAsItsExifSays) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "photo.kdp").string());
    // Replaces the front picture under the name args already holds. The other five sides stay
    // plain.
    WriteBytes(folder / "side0.png", test::TurnedPhotograph());
    args.insert(args.end(), {"--resolution", "128x256x128"});
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;

    const PuzzleReadResult read = ReadPuzzleForGame(folder / "photo.kdp");
    ASSERT_TRUE(read.ok()) << read.message();
    const PictureResult front = DecodePicture(read->sidePictures[0]);
    ASSERT_TRUE(front);
    // These are ASSERTs because the corner lookups below index by this size and would read outside
    // a smaller picture.
    ASSERT_EQ(front->width, 128);
    ASSERT_EQ(front->height, 256);
    // Each channel is reduced to on or off at 128, so small colour errors from lossy compression
    // do not matter while a turned or mirrored picture still does.
    const auto corner = [&](int x, int y) {
        const std::uint8_t* pixel =
            front->pixels.data() + (static_cast<std::size_t>(y) * front->width + x) * 4;
        return std::array<bool, 3>{pixel[0] > 128, pixel[1] > 128, pixel[2] > 128};
    };
    EXPECT_EQ(corner(0, 0), (std::array<bool, 3>{false, false, true}));     // blue
    EXPECT_EQ(corner(127, 0), (std::array<bool, 3>{true, false, false}));   // red
    EXPECT_EQ(corner(0, 255), (std::array<bool, 3>{true, true, true}));     // white
    EXPECT_EQ(corner(127, 255), (std::array<bool, 3>{false, true, false})); // green
}

TEST(PuzzleTool, BadArgumentsAreRefusedWithoutWritingAnything) {
    ScratchFolder folder;
    WriteBytes(folder / "notes.txt", {'h', 'i'});
    // 10000 x 10001 is 100,010,000 pixels, just over the limit. A header is enough, because the
    // size has to be refused before any pixel is decoded.
    WriteBytes(folder / "huge.png", test::MakePngHeader(10000, 10001));
    const test::Bytes photo = test::TurnedPhotograph();
    // Only the first 3000 bytes are kept, so the decoder runs out of data part way through the
    // image.
    WriteBytes(folder / "cut.jpg", test::Bytes(photo.begin(), photo.begin() + 3000));
    const std::string output = (folder / "bad.kdp").string();
    // change turns a valid command line into one with a single mistake, so the message can only
    // come from that mistake.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        int exitCode;
        const char* message;
    };
    // Replaces the value when the key is there and adds both words when it is not. Adding without
    // replacing would give the option twice and bring up a different refusal.
    const auto setOption = [](std::vector<std::string>& args, const std::string& key,
                              const std::string& value) {
        // The bound i + 1 keeps args[i + 1] inside the list, and the loop ends at once when args
        // is empty.
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == key) {
                args[i + 1] = value;
                return;
            }
        }
        args.insert(args.end(), {key, value});
    };
    // Removes the key and the word after it. The key must be in the list and have a value, or the
    // erase would run past the end.
    const auto removeOption = [](std::vector<std::string>& args, const std::string& key) {
        const auto at = std::find(args.begin(), args.end(), key);
        args.erase(at, at + 2);
    };
    // Mistakes in the words themselves end in toolUsage; files that cannot be read, decoded or
    // written end in toolFailure. The limits are tried one step outside: 17 and 1 for a size of
    // 2..16, and 17 characters for a name of at most 16, once plain and once accented.
    const Case cases[] = {
        {"no size", [&](auto& a) { removeOption(a, "--size"); }, toolUsage, "--size"},
        {"two numbers", [&](auto& a) { setOption(a, "--size", "4x3"); }, toolUsage, "--size"},
        {"size 17", [&](auto& a) { setOption(a, "--size", "17x3x3"); }, toolUsage, "2..16"},
        {"size 1", [&](auto& a) { setOption(a, "--size", "2x1x2"); }, toolUsage, "2..16"},
        {"resolution 100", [&](auto& a) { setOption(a, "--resolution", "100x512x512"); }, toolUsage,
         "128..1024"},
        {"name of 17", [&](auto& a) { setOption(a, "--name", std::string(17, 'n')); }, toolUsage,
         "16 characters"},
        {"name of 17 accented", [&](auto& a) { setOption(a, "--name", "Café ÉÉÉÉÉÉÉÉÉÉÉÉ"); },
         toolUsage, "--name: at most 16 characters"},
        {"character with no byte", [&](auto& a) { setOption(a, "--name", "Tea \u8336"); },
         toolUsage,
         "--name: the character \"\u8336\" (U+8336) is not one of the Western code page"},
        {"not UTF-8", [&](auto& a) { setOption(a, "--description", "Pi\xE7"); }, toolUsage,
         "--description: the text is not UTF-8"},
        {"no output", [&](auto& a) { removeOption(a, "-o"); }, toolUsage, "-o"},
        {"no top", [&](auto& a) { removeOption(a, "--top"); }, toolUsage, "--top"},
        {"unknown option", [](auto& a) { a.push_back("--colour"); }, toolUsage, "--colour"},
        {"option without value", [](auto& a) { a.push_back("--name"); }, toolUsage, "--name"},
        {"stray word", [](auto& a) { a.push_back("extra"); }, toolUsage, "extra"},
        {"missing picture",
         [&](auto& a) { setOption(a, "--back", (folder / "none.png").string()); }, toolFailure,
         "none.png"},
        {"not a picture", [&](auto& a) { setOption(a, "--left", (folder / "notes.txt").string()); },
         toolFailure, "notes.txt"},
        {"JPEG cut off part way",
         [&](auto& a) { setOption(a, "--right", (folder / "cut.jpg").string()); }, toolFailure,
         "cut.jpg: cannot decode image: image data ends early"},
        {"picture over 100 megapixels",
         [&](auto& a) { setOption(a, "--top", (folder / "huge.png").string()); }, toolFailure,
         "limit of 100 megapixels"},
        {"output folder missing",
         [&](auto& a) { setOption(a, "-o", (folder / "nowhere" / "x.kdp").string()); }, toolFailure,
         "Error: Cannot save puzzle file!"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no change carries over into the next one.
        auto args = PackArguments(folder, output);
        c.change(args);
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // The output path is shared by the cases, so a file written by one of them would make the
        // later ones fail too.
        EXPECT_FALSE(std::filesystem::exists(output)) << c.what;
    }
    EXPECT_EQ(RunTool({}).exitCode, toolUsage);
    EXPECT_EQ(RunTool({"shuffle"}).exitCode, toolUsage);
    EXPECT_EQ(RunTool({"info"}).exitCode, toolUsage);
    // unpack needs a folder as well as the puzzle, and the missing word is noticed whether or not
    // the puzzle exists.
    EXPECT_EQ(RunTool({"unpack", output}).exitCode, toolUsage);
}

// A picture whose every pixel tells where it lies: red the column over 8, green the row over 4,
// blue 255 - 60 x the cross cell it lies in (4 columns, 3 rows).
Picture Gradient(int width, int height) {
    // Starts from an opaque picture, so alpha is 255 throughout and only the three colours are set
    // below.
    Picture picture = SolidPicture(width, height, 0, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x / 8);
            // In a picture 1536 high the quotient reaches 383, so the cast wraps and green repeats
            // from row 1024 on; blue still tells those rows apart from the first ones.
            pixel[1] = static_cast<std::uint8_t>(y / 4);
            // Cells are counted across, four to a row, and blue drops by 20 for each: cell 0 has
            // 255 and cell 11 has 35. In a 2048 x 1536 picture the pixel (1100, 600) lies in
            // column 2 of row 1, cell 6, and gets 255 - 120 = 135.
            pixel[2] = static_cast<std::uint8_t>(255 - 20 * ((y * 3 / height) * 4 + x * 4 / width));
        }
    }
    return picture;
}

std::array<Picture, SideCount> StoredPictures(const std::filesystem::path& path) {
    const PuzzleReadResult read = ReadPuzzleForGame(path);
    // EXPECT is used because ASSERT returns without a value and this function must return one. On
    // failure the pictures stay empty, so a caller has to check their size before it reads pixels.
    EXPECT_TRUE(read.ok()) << read.message();
    std::array<Picture, SideCount> pictures;
    // The read.ok() in the condition keeps the loop from touching the records of a puzzle that
    // could not be read.
    for (std::size_t side = 0; read.ok() && side < SideCount; ++side) {
        PictureResult decoded = DecodePicture(read->sidePictures[side]);
        EXPECT_TRUE(decoded) << decoded.message();
        if (decoded) {
            pictures[side] = std::move(*decoded);
        }
    }
    return pictures;
}

// The part of a picture at x, y of the given size.
std::vector<std::uint8_t> Region(const Picture& picture, int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels;
    // Copies the part row by row, width * 4 bytes at a time. The part must lie wholly inside the
    // picture, as nothing here checks it.
    for (int row = y; row < y + height; ++row) {
        const auto* start =
            &picture.pixels[(static_cast<std::size_t>(row) * picture.width + x) * 4];
        pixels.insert(pixels.end(), start, start + static_cast<std::size_t>(width) * 4);
    }
    return pixels;
}

TEST(PuzzleTool, OnePictureIsLaidOverTheSidesWithoutASeam) {
    ScratchFolder folder;
    // The sizes are chosen so that nothing is scaled: four sides of 512 make 2048 across, and
    // three rows of 512 make the cross 1536 high.
    const Picture panorama = Gradient(2048, 512);
    const Picture cross = Gradient(2048, 1536);
    SavePicture(folder / "panorama.png", panorama);
    SavePicture(folder / "cross.png", cross);
    SavePicture(folder / "sky.png", SolidPicture(64, 64, 200, false));
    const std::string output = (folder / "made.kdp").string();

    // Round the box: the four sides' pictures side by side are the panorama, pixel for pixel.
    ToolRun pack =
        RunTool({"pack", "--size", "4x4x4", "--panorama", folder / "panorama.png", "--top",
                 folder / "sky.png", "--bottom", folder / "sky.png", "-o", output});
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    EXPECT_EQ(RunTool({"check", output}).exitCode, toolSuccess);
    auto stored = StoredPictures(output);
    // The order round the box, from left to right in the panorama: column 0 is Front, column 3 is
    // Left.
    const PuzzleSide round[] = {SideFront, SideRight, SideBack, SideLeft};
    for (int column = 0; column < 4; ++column) {
        const Picture& side = stored[static_cast<std::size_t>(round[column])];
        // Guards the Region call, which would read outside an empty picture if the side had not
        // been decoded.
        ASSERT_EQ(side.width, 512);
        EXPECT_EQ(Region(side, 0, 0, 512, 512), Region(panorama, column * 512, 0, 512, 512))
            << SideName(round[column]);
    }
    // The sky is 64 x 64 and has to be enlarged, so it is also reduced to five bits: 200 becomes
    // 200 | 6 = 206. The panorama's pieces above had the right size and kept their exact values.
    EXPECT_EQ(stored[SideTop].pixels[0], 206);

    // The cross: Top above Front, Left, Front, Right and Back across, Bottom below.
    pack = RunTool({"pack", "--size", "4x4x4", "--cube-map", folder / "cross.png", "-o", output});
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    stored = StoredPictures(output);
    // Each entry is a side with its column and row in a grid of four by three. The other six cells
    // of the cross belong to no side and are not looked at.
    const std::tuple<PuzzleSide, int, int> cells[] = {
        {SideTop, 1, 0},   {SideLeft, 0, 1}, {SideFront, 1, 1},
        {SideRight, 2, 1}, {SideBack, 3, 1}, {SideBottom, 1, 2},
    };
    for (const auto& [side, column, row] : cells) {
        // Comparing all the pixels also catches a side of the wrong size, so no separate check of
        // the width is needed.
        EXPECT_EQ(stored[static_cast<std::size_t>(side)].pixels,
                  Region(cross, column * 512, row * 512, 512, 512))
            << SideName(side);
    }

    // The same picture on every side, here filled: each side's picture the middle of it.
    pack = RunTool({"pack", "--size", "4x4x4", "--resolution", "512x512x512", "--all",
                    folder / "panorama.png", "--place", "fill", "-o", output});
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    for (const Picture& side : StoredPictures(output)) {
        // Filling a 512 square from a 2048 x 512 picture keeps the full height and cuts the width
        // evenly: (2048 - 512) / 2 = 768 is the left edge of what remains.
        EXPECT_EQ(side.pixels, Region(panorama, 768, 0, 512, 512));
    }
}

TEST(PuzzleTool, PlaceFillOnATallSideStoresTheCentreOfEachPicture) {
    ScratchFolder folder;
    auto args = PackArguments(folder, (folder / "tall.kdp").string());
    // Every picture red on its left and right thirds, green in the middle one.
    Picture thirds = SolidPicture(300, 300, 255, false);
    // at counts bytes, so at / 4 is the pixel and its remainder by 300 is the column: columns 100
    // to 199 turn green. Blue stays at 200.
    for (std::size_t at = 0; at < thirds.pixels.size(); at += 4) {
        if ((at / 4) % 300 >= 100 && (at / 4) % 300 < 200) {
            thirds.pixels[at] = 0;
            thirds.pixels[at + 1] = 255;
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        SavePicture(folder / ("side" + std::to_string(side) + ".png"), thirds);
    }
    // Position 2 is the value of --size. The four upright sides become 2 wide and 16 high, one to
    // eight, so filling one from a 300 x 300 picture keeps a strip about 37 pixels wide. It lies
    // around column 150, well inside the green third.
    args[2] = "2x16x2";
    args.insert(args.end(), {"--place", "fill"});
    const ToolRun pack = RunTool(args);
    ASSERT_EQ(pack.exitCode, toolSuccess) << pack.err;
    const auto stored = StoredPictures(folder / "tall.kdp");
    // Top and Bottom are left out: on this box they are 2 x 2, so a square picture is not cut and
    // keeps its red edges.
    for (const PuzzleSide side : {SideFront, SideRight, SideBack, SideLeft}) {
        const Picture& picture = stored[side];
        // The first and last pixel of the top row are enough, since any red left over would appear
        // at the edges. Exact values can be expected because 0 and 255 come through the reduction
        // to five bits unchanged.
        for (const int x : {0, picture.width - 1}) {
            const std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(x) * 4];
            EXPECT_EQ(pixel[0], 0) << SideName(side) << " " << x;
            EXPECT_EQ(pixel[1], 255) << SideName(side) << " " << x;
        }
    }
}

TEST(PuzzleTool, LayoutsAndPlacementsThatCannotBeTakenAreRefused) {
    ScratchFolder folder;
    SavePicture(folder / "one.png", SolidPicture(40, 10, 10, false));
    const std::string one = (folder / "one.png").string();
    const std::string output = (folder / "made.kdp").string();
    // words holds only the options for the pictures; the loop puts the common start of a pack
    // command before them.
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        std::string message;
    };
    // --panorama covers the four sides round the box, so naming one of those as well is refused,
    // while Top and Bottom must still be given. A mistake in the words is toolUsage; a picture
    // that is not there is toolFailure.
    const Case cases[] = {
        {{"--all", one, "--panorama", one},
         toolUsage,
         "give one of --all, --panorama and --cube-map"},
        {{"--panorama", one, "--front", one, "--top", one, "--bottom", one},
         toolUsage,
         "--front: that side comes from --panorama"},
        {{"--panorama", one, "--top", one}, toolUsage, "--bottom is missing"},
        {{"--all", one, "--place", "crop"},
         toolUsage,
         "--place must be fit, fill or inside, not crop"},
        {{"--cube-map", (folder / "none.png").string()}, toolFailure, "none.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pack", "--size", "4x3x2", "-o", output};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.message;
    }
}

TEST(PuzzleTool, CheckGivesTheReasonAPuzzleCannotBePlayed) {
    ScratchFolder folder;
    ASSERT_EQ(RunTool(PackArguments(folder, (folder / "good.kdp").string())).exitCode, toolSuccess);
    const auto good = ReadBytes(folder / "good.kdp");

    auto wrongCount = good;
    // The low byte of the block count, 24 in a good file. The higher bytes are zero, so the count
    // reads as 99.
    wrongCount[156] = 99;
    WriteBytes(folder / "count.kdp", wrongCount);
    auto badPicture = good;
    // The first record begins at 160 with a four-byte count, so 160 + 4 + 1 is the second byte of
    // the picture, the P of the PNG signature.
    badPicture[160 + 4 + 1] = 'X'; // spoil the Front picture's PNG signature
    WriteBytes(folder / "picture.kdp", badPicture);
    // 200 bytes leave the header, the first count and 36 bytes of the Front picture, so that count
    // reaches past the end.
    WriteBytes(folder / "short.kdp", std::vector<std::uint8_t>(good.begin(), good.begin() + 200));

    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"count.kdp", "blockCount is 99 but a 4x3x2 box has 24"},
                          Case{"picture.kdp", "the Front picture cannot be decoded"},
                          Case{"short.kdp", "past the end of the file"},
                          Case{"absent.kdp", "Error: Cannot open puzzle file!"}}) {
        const ToolRun check = RunTool({"check", (folder / c.file).string()});
        EXPECT_EQ(check.exitCode, toolFailure) << c.file;
        EXPECT_NE(check.err.find(c.reason), std::string::npos) << check.err;
        // Exactly one newline: the reason is a single line, and no usage text follows it.
        EXPECT_EQ(std::count(check.err.begin(), check.err.end(), '\n'), 1) << "one line";
        EXPECT_EQ(check.out, "") << "reasons go to standard error";
    }
    // A puzzle the game refuses can still be looked into.
    EXPECT_EQ(RunTool({"info", (folder / "count.kdp").string()}).exitCode, toolSuccess);
    // Here the records themselves cannot be found, so there is nothing to list, unlike in the
    // puzzle with only a wrong count.
    EXPECT_EQ(RunTool({"info", (folder / "short.kdp").string()}).exitCode, toolFailure);
}

// The names in a folder, hidden ones included, sorted.
std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The iterator gives the names in no fixed order, so they are sorted to be compared with a
    // list. Taking in hidden names also shows up a temporary file left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Where a side's record starts in a flat puzzle file: its byte count, then its picture.
std::size_t RecordOffset(const std::vector<std::uint8_t>& puzzle, int side) {
    // Walks over the records by their counts, so the puzzle has to be a whole one. The result
    // points at the count itself; callers add 4 to reach the picture.
    std::size_t offset = puzzleHeaderSize;
    for (int before = 0; before < side; ++before) {
        offset += 4 + static_cast<std::size_t>(test::Int32At(puzzle, offset));
    }
    return offset;
}

TEST(PuzzleTool, UnpackWritesAllSixPicturesOrNone) {
    ScratchFolder folder;
    const auto made = folder / "made.kdp";
    ASSERT_EQ(RunTool(PackArguments(folder, made.string())).exitCode, toolSuccess);
    const auto good = ReadBytes(made);
    // Bottom is the last record. Damage there is met only after five good pictures, so a tool that
    // wrote each picture as it went would leave five files behind.
    const std::size_t bottom = RecordOffset(good, 5) + 4;

    auto notPicture = good;
    notPicture[bottom + 1] = 'X'; // no PNG signature
    WriteBytes(folder / "not-picture.kdp", notPicture);
    auto badPng = good;
    // In a PNG the width and height are the eight bytes from offset 16, after the 8-byte signature
    // and the length and type of the first chunk. The signature stays whole, so checking that
    // alone would not find this damage.
    std::fill_n(badPng.begin() + static_cast<std::ptrdiff_t>(bottom) + 16, 8, 0xFF); // its size
    WriteBytes(folder / "bad-png.kdp", badPng);
    for (const char* name : {"not-picture.kdp", "bad-png.kdp"}) {
        SCOPED_TRACE(name);
        const auto out = folder / (std::string(name) + ".out");
        const ToolRun unpack = RunTool({"unpack", (folder / name).string(), out.string()});
        EXPECT_EQ(unpack.exitCode, toolFailure);
        EXPECT_NE(unpack.err.find("the Bottom record is not a picture"), std::string::npos)
            << unpack.err;
        // Not even the folder may be made when a record is refused.
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    // A picture that cannot be written stops them all; what the folder held stays.
    const auto out = folder / "out";
    // A folder with the name of the Back picture is in the way, so that one file cannot be
    // written.
    std::filesystem::create_directories(out / "back.png");
    WriteBytes(out / "front.png", {'o', 'l', 'd'});
    const ToolRun unpack = RunTool({"unpack", made.string(), out.string()});
    EXPECT_EQ(unpack.exitCode, toolFailure);
    EXPECT_NE(unpack.err.find("back.png: cannot write this file"), std::string::npos) << unpack.err;
    // Front and Right come before Back, so the failure must also undo or hold back what came
    // first: no right.png and no temporary file may be left.
    EXPECT_EQ(EntriesOf(out), (std::vector<std::string>{"back.png", "front.png"}));
    EXPECT_EQ(ReadBytes(out / "front.png"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// A disk that gives out while pack or unpack writes keeps what was there, and says so.
TEST(PuzzleTool, WritesTheDiskRefusesKeepWhatWasThere) {
    ScratchFolder folder;
    const auto made = folder / "made.kdp";
    ASSERT_EQ(RunTool(PackArguments(folder, made.string())).exitCode, toolSuccess);
    const auto puzzle = ReadBytes(made);
    {
        // The fault holds only while steps is in scope, and only inside this process, hence
        // RunToolHere.
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::Sync, EIO});
        const ToolRun pack = RunToolHere(PackArguments(folder, made.string()));
        EXPECT_EQ(pack.exitCode, toolFailure);
        EXPECT_NE(pack.err.find("Error: Cannot save puzzle file!"), std::string::npos) << pack.err;
    }
    // A finished pack would have stored a new identity, so equal bytes prove that the old file is
    // still in place and was not replaced by a similar one.
    EXPECT_EQ(ReadBytes(made), puzzle);

    const auto out = folder / "out";
    std::filesystem::create_directory(out);
    WriteBytes(out / "front.png", {'o', 'l', 'd'});
    {
        // The third picture's new file cannot be made.
        test::FailingWriteSteps steps(
            test::WriteFault{test::WriteStep::CreateTemporary, ENOSPC, 2});
        const ToolRun unpack = RunToolHere({"unpack", made.string(), out.string()});
        EXPECT_EQ(unpack.exitCode, toolFailure);
        EXPECT_NE(unpack.err.find("back.png: cannot write this file"), std::string::npos)
            << unpack.err;
    }
    // The files for Front and Right could be made before the third one failed, yet neither
    // right.png nor a temporary file may remain, and front.png keeps its old content.
    EXPECT_EQ(EntriesOf(out), std::vector<std::string>{"front.png"});
    EXPECT_EQ(ReadBytes(out / "front.png"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// A legacy compound file is looked into as the editor reads it; the game cannot play it.
TEST(PuzzleTool, LegacyCompoundFilesAreReadAsTheEditorReadsThem) {
    ScratchFolder folder;
    // Only the name and the width are set, and info must show both. The other fields keep the
    // defaults of PuzzleInfo.
    PuzzleInfo stored;
    stored.name = "Old Box";
    stored.width = 4;
    const auto legacy = folder / "legacy.kdp";
    test::WriteCompoundFile(legacy, test::LegacyStreams(stored, test::SidePictures(300, 200)));

    const ToolRun info = RunTool({"info", legacy.string()});
    ASSERT_EQ(info.exitCode, toolSuccess) << info.err;
    // The pictures are 300 x 200, a size that info has to take from the pictures themselves and
    // show as it is.
    for (const char* expected : {"form: legacy\n", "name: Old Box\n", "width: 4\n",
                                 "side Bottom: ", " bytes, 300x200 pixels\n"}) {
        EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;
    }
    const ToolRun json = RunTool({"info", "--json", legacy.string()});
    EXPECT_NE(json.out.find("{\"form\": \"legacy\", \"versionNumber\": 2"), std::string::npos)
        << json.out;

    const auto out = folder / "out";
    const ToolRun unpack = RunTool({"unpack", legacy.string(), out.string()});
    ASSERT_EQ(unpack.exitCode, toolSuccess) << unpack.err;
    // The six output names are the same as for a flat puzzle, though the sides come from streams
    // of a compound file.
    for (const char* side : sideNames) {
        const PictureResult picture = DecodePicture(ReadBytes(out / (std::string(side) + ".png")));
        ASSERT_TRUE(picture) << side;
        EXPECT_EQ(picture->width, 300) << side;
    }

    const ToolRun check = RunTool({"check", legacy.string()});
    EXPECT_EQ(check.exitCode, toolFailure);
    EXPECT_NE(check.err.find("legacy.kdp: a legacy compound puzzle file, which the game cannot "
                             "play; open it in KradinEditor and save it as a flat one\n"),
              std::string::npos)
        << check.err;

    // A real compound file with one side picture but no header stream: its form can be recognised,
    // but its contents cannot be used.
    test::WriteCompoundFile(folder / "headless.kdp",
                            {{"side0", test::PngOf(test::SolidPicture(4, 4, 0, 0, 0))}});
    for (const char* command : {"info", "unpack"}) {
        std::vector<std::string> args = {command, (folder / "headless.kdp").string()};
        // unpack needs a second word. Without it the refusal would be about the arguments and not
        // about the file.
        if (args[0] == "unpack") {
            args.push_back((folder / "headless").string());
        }
        const ToolRun refused = RunTool(args);
        EXPECT_EQ(refused.exitCode, toolFailure) << command;
        EXPECT_NE(refused.err.find("a legacy compound puzzle file without a whole \"header\" "
                                   "stream"),
                  std::string::npos)
            << command << ": " << refused.err;
    }
    // The refused unpack must not have created its target folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "headless"));
}

PictureResult DecodedFile(const std::filesystem::path& path) {
    return DecodePicture(ReadBytes(path));
}

TEST(PuzzleTool, ThumbnailDrawsAPuzzleOfEitherFormAtTheAskedSize) {
    ScratchFolder folder;
    ASSERT_EQ(RunTool(PackArguments(folder, (folder / "flat.kdp").string())).exitCode, toolSuccess);
    PuzzleInfo stored;
    stored.width = 4;
    test::WriteCompoundFile(folder / "legacy.kdp",
                            test::LegacyStreams(stored, test::SidePictures(300, 200)));
    struct Case {
        const char* file;
        std::vector<std::string> size;
        int pixels;
    };
    // Covers the default of 256, a size given as a separate word and one joined by an equals sign,
    // and both forms of puzzle file.
    for (const Case& c : {Case{"flat.kdp", {}, 256}, Case{"flat.kdp", {"--size", "64"}, 64},
                          Case{"legacy.kdp", {"--size=100"}, 100}}) {
        SCOPED_TRACE(c.file + std::string(" at ") + std::to_string(c.pixels));
        // The same name is used each time, so the later cases also show that an existing thumbnail
        // is replaced.
        const auto out = folder / "thumbnail.png";
        std::vector<std::string> args = {"thumbnail"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.insert(args.end(), {(folder / c.file).string(), out.string()});
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.exitCode, toolSuccess) << run.err;
        // A successful run prints nothing on either stream.
        EXPECT_EQ(run.out + run.err, "");
        const PictureResult thumbnail = DecodedFile(out);
        ASSERT_TRUE(thumbnail) << thumbnail.message();
        EXPECT_EQ(thumbnail->width, c.pixels);
        EXPECT_EQ(thumbnail->height, c.pixels);
        EXPECT_TRUE(thumbnail->hasAlpha);
        // Byte 3 is the alpha of the top left pixel, which the box does not reach.
        EXPECT_EQ(thumbnail->pixels[3], 0) << "a clear ground";
        // Row and column are both half the size: at 64 this is (32 * 64 + 32) * 4 = 8320, and the
        // alpha is three bytes further on.
        const std::size_t middle = (static_cast<std::size_t>(c.pixels / 2) * c.pixels +
                                    static_cast<std::size_t>(c.pixels / 2)) *
                                   4;
        EXPECT_EQ(thumbnail->pixels[middle + 3], 255) << "the box in the middle";
    }
}

TEST(PuzzleTool, ThumbnailRefusesADamagedPuzzleAndWritesNothing) {
    ScratchFolder folder;
    const auto made = folder / "made.kdp";
    ASSERT_EQ(RunTool(PackArguments(folder, made.string())).exitCode, toolSuccess);
    const auto good = ReadBytes(made);
    // Ten bytes less make the last record, Bottom, run past the end. That is refused although a
    // thumbnail does not draw that side.
    WriteBytes(folder / "truncated.kdp", std::vector<std::uint8_t>(good.begin(), good.end() - 10));
    auto badTop = good;
    // Side 4 is Top. Past its four-byte count, byte 1 of the picture is part of the PNG signature.
    badTop[RecordOffset(good, 4) + 4 + 1] = 'X';
    WriteBytes(folder / "bad-top.kdp", badTop);
    auto badBack = good;
    // Side 2 is Back, spoiled in the same way; this file is kept for the end of the test, where it
    // must be accepted.
    badBack[RecordOffset(good, 2) + 4 + 1] = 'X';
    WriteBytes(folder / "bad-back.kdp", badBack);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* reason;
    };
    const std::string out = (folder / "out.png").string();
    const std::string in = made.string();
    // The first three cases fail on the file. The others fail on the words: a size outside
    // 8..4096, a number with letters after it, and a missing output name.
    for (const Case& c : {
             Case{{(folder / "truncated.kdp").string(), out}, toolFailure, "past the end"},
             Case{{(folder / "bad-top.kdp").string(), out},
                  toolFailure,
                  "the Top picture cannot be decoded"},
             Case{{(folder / "absent.kdp").string(), out}, toolFailure, "Cannot open"},
             Case{{"--size", "0", in, out}, toolUsage, "--size must be 8..4096 pixels, not 0"},
             Case{{"--size", "64px", in, out}, toolUsage, "--size must be"},
             Case{{in}, toolUsage, "thumbnail takes a puzzle file and the PNG file"},
         }) {
        std::vector<std::string> args = {"thumbnail"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // All these cases share one output path, so the run that is expected to write it has to
        // come after the loop.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.reason;
    }
    // Only the three sides that show are read as pictures.
    EXPECT_EQ(RunTool({"thumbnail", (folder / "bad-back.kdp").string(), out}).exitCode,
              toolSuccess);
}

// Six whole PNGs of 10000 x 10000 black pixels, 12 KB each: trusting their headers, the
// thumbnail took more than a gigabyte and info and check 400 MB. Each command refuses them from
// their headers, naming the side, in a few megabytes.
TEST(PuzzleTool, RecordsLargerThanASideMayBeAreRefusedBeforeTheyAreDecoded) {
    ScratchFolder folder;
    std::array<std::vector<std::uint8_t>, SideCount> records;
    // The six records are copies of one picture. Black pixels compress so well that the file stays
    // small while the size in its header is large.
    records.fill(test::MakeBlackPng(10000, 10000));
    PuzzleInfo info;
    info.width = info.height = info.depth = 2;
    info.puzzleId = std::string(32, '7');
    const std::string puzzle = (folder / "huge.kdp").string();
    // The puzzle is written directly, not with the pack command, which would fit each picture to
    // its side and so never store one of this size.
    const Outcome<> written = WritePuzzleFile(puzzle, info, records);
    ASSERT_TRUE(written) << written.message();
    const std::string refusal = "picture of 10000 x 10000 pixels is larger than 2048 pixels a side";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    const std::string out = (folder / "out").string();
    // check, thumbnail and unpack fail, while info succeeds and gives the refusal in its listing,
    // so that a puzzle with such records can still be looked into.
    for (const Case& c : {
             Case{
                 {"check", puzzle}, toolFailure, "the Front picture cannot be decoded (" + refusal},
             Case{{"thumbnail", puzzle, out}, toolFailure, "cannot be decoded (" + refusal},
             Case{{"unpack", puzzle, out},
                  toolFailure,
                  "the Front record is not a picture (" + refusal},
             Case{{"info", puzzle}, toolSuccess, refusal},
         }) {
        SCOPED_TRACE(c.args.front());
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Both streams are searched because info gives the refusal on standard output and the
        // others on standard error.
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        // 32 * 1024 KiB is 32 MiB. One decoded picture at four bytes a pixel would take
        // 400,000,000 bytes, more than ten times that, so a single decode breaks the limit.
        EXPECT_LT(run.peakKiB, 32 * 1024);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const std::string listing = RunTool({"info", puzzle}).out;
    // All six sides must be listed: one refused record does not end the listing.
    for (const char* side : {"Front", "Right", "Back", "Left", "Top", "Bottom"}) {
        EXPECT_NE(listing.find("side " + std::string(side) + ": " +
                               std::to_string(records[0].size()) + " bytes, not a picture (" +
                               refusal + ")"),
                  std::string::npos)
            << listing;
    }
}

// The edges of kradin-puzzle's words, as its users have them: a file named with a leading dash,
// a flag given twice, "--", and the wording of each refusal.
TEST(PuzzleTool, ReadsEveryCommandsWordsAsItAlwaysHas) {
    ScratchFolder folder;
    ASSERT_EQ(RunTool(PackArguments(folder, (folder / "p.kdp").string())).exitCode, toolSuccess);
    // A copy of a good puzzle, so that a refusal of this name can only come from the dash.
    std::filesystem::copy_file(folder / "p.kdp", folder / "-dash.kdp");
    const std::filesystem::path before = std::filesystem::current_path();
    // A name starts with a dash only when it is relative, as a full path starts with a slash. The
    // child inherits this folder, so the path of the program itself must hold from here too.
    std::filesystem::current_path(folder.path());
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err; // the first line
    };
    // The commands read a leading dash differently. check and unpack take each word as a file
    // name, even --help, while info, pack and thumbnail take it for an option and refuse one they
    // do not know. A flag may be repeated, but an option with a value may not.
    const std::vector<Case> cases = {
        {{"info", "--json", "--json", "p.kdp"}, toolSuccess, ""},
        {{"info", "--json=1", "p.kdp"}, toolUsage, "kradin-puzzle: unknown option --json"},
        {{"info", "--", "p.kdp"}, toolUsage, "kradin-puzzle: unknown option --"},
        {{"info", "p.kdp", "p.kdp"}, toolUsage, "kradin-puzzle: info takes one puzzle file"},
        {{"info", "-dash.kdp"}, toolUsage, "kradin-puzzle: unknown option -dash.kdp"},
        {{"check", "-dash.kdp"}, toolSuccess, ""},
        {{"check", "--help"},
         toolFailure,
         "kradin-puzzle: --help: Error: Cannot open puzzle file!"},
        {{"check"}, toolUsage, "kradin-puzzle: check takes one puzzle file"},
        {{"unpack", "-dash.kdp", "-out"}, toolSuccess, ""},
        {{"pack", "--size"}, toolUsage, "kradin-puzzle: --size needs a value"},
        {{"pack", "--size=2x2x2", "--size", "3x3x3"},
         toolUsage,
         "kradin-puzzle: --size is given twice"},
        {{"pack", "--stable-id", "--stable-id", "extra"},
         toolUsage,
         "kradin-puzzle: unexpected argument extra"},
        {{"pack", "--help"}, toolUsage, "kradin-puzzle: unknown option --help"},
        {{"thumbnail", "--size", "+5", "p.kdp", "t.png"},
         toolUsage,
         "kradin-puzzle: --size must be 8..4096 pixels, not +5"},
        {{"thumbnail", "--size=64", "p.kdp", "t.png"}, toolSuccess, ""},
        {{"thumbnail", "-dash.kdp", "t.png"}, toolUsage, "kradin-puzzle: unknown option -dash.kdp"},
        {{"thumbnail", "p.kdp"},
         toolUsage,
         "kradin-puzzle: thumbnail takes a puzzle file and the PNG file to write"},
        {{"shuffle"}, toolUsage, "kradin-puzzle: unknown command shuffle"},
        {{}, toolUsage, "kradin-puzzle: no command given"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += " " + arg;
        }
        SCOPED_TRACE(line);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only the first line is compared, so a usage text after it may change freely. With no
        // newline, find gives npos and the whole text is taken, which is how an empty error stream
        // matches the empty string.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
    }
    // The unpack case above wrote here, which shows that -out was taken as a folder name.
    EXPECT_TRUE(std::filesystem::exists(folder / "-out" / "front.png"));
    // The working folder belongs to the whole test process, so it must be set back before the
    // scratch folder goes. The loop uses EXPECT so that a failed case still gets here.
    std::filesystem::current_path(before);
}

TEST(PuzzleTool, TheProgramRunsFromTheCommandLine) {
    ScratchFolder folder;
    std::string command = KRADIN_PUZZLE_TOOL;
    for (const std::string& arg : PackArguments(folder, (folder / "cli.kdp").string())) {
        // Single quotes keep spaces and other special characters from the shell. This holds as
        // long as no argument contains a single quote itself.
        command += " '" + arg + "'";
    }
    // system gives back a wait status, and that is 0 only when the command ended with exit code 0.
    EXPECT_EQ(std::system((command + " >/dev/null").c_str()), 0);
    const std::string check = std::string(KRADIN_PUZZLE_TOOL) + " check '" +
                              (folder / "cli.kdp").string() + "' >/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string bad = std::string(KRADIN_PUZZLE_TOOL) + " pack 2>/dev/null";
    // Here the code is not 0, so it has to be taken out of the wait status first.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), toolUsage);
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, toolSuccess);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // text and leaves what follows open.
    EXPECT_EQ(version.out.rfind("kradin-puzzle (Kradin) ", 0), 0u) << version.out;
}

} // namespace
} // namespace kradin
