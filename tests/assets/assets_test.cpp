/*
 * Runs the asset generator and two bash scripts that lay out game data as child processes, then
 * checks the files they leave in scratch folders. Small helpers build a quoted command line and
 * hand back its exit status, which a test asserts before it reads the output. Snapshot turns a
 * folder into a map of paths to bytes, so two runs can be compared whole, while the wave and
 * picture helpers look inside single files. The helpers that hold expectations report through
 * gtest themselves and return nothing.
 */
#include "formats/puzzle_file.h"
#include "platform/image/image.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kradin {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// Runs a shell command line and returns its exit status.
int RunCommand(const std::string& command) {
    // std::system gives a wait status, not the exit code, so it is unpacked here. A shell killed
    // by a signal, or one that could not be started, gives -1, which no real exit code (0 to 255)
    // equals.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep spaces and dollar signs in a path from being read by the shell. The path
// itself must hold no single quote, which would end the quoting early.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

int MakeAssets(const fs::path& out) {
    return RunCommand(std::string(KRADIN_MAKE_ASSETS) + " --font " + Quoted(KRADIN_TITLE_FONT) +
                      " " + Quoted(out));
}

int MakeGameFolder(const fs::path& game) {
    // The variable is set for this one bash run only. Standard output is dropped, but standard
    // error still reaches the test's log.
    return RunCommand("KRADIN_BUILD_DIR=" + Quoted(KRADIN_BINARY_DIR) + " bash " +
                      Quoted(KRADIN_GAME_FOLDER_SCRIPT) + " " + Quoted(game) + " >/dev/null");
}

bool PassesPuzzleCheck(const fs::path& puzzle) {
    return RunCommand(std::string(KRADIN_PUZZLE_TOOL) + " check " + Quoted(puzzle) +
                      " >/dev/null") == 0;
}

// Every file under a folder with its bytes, by path relative to the folder.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const fs::path& folder) {
    // The map sorts by path, so the order in which the file system lists entries has no effect on
    // a comparison. Folders are not recorded, so an empty one goes unnoticed.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
        }
    }
    return files;
}

// Little-endian, as WAVE files store numbers: 22 56 00 00 in hex reads as 0x5622, which is 22050.
// The top byte is made unsigned before its shift, since as an int a byte of 128 or more would
// reach the sign bit. The caller makes sure that four bytes follow `at`.
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Compares exactly four bytes without a terminator, so a tag of three letters needs its trailing
// space, as in "fmt ".
bool HasText(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    return std::memcmp(bytes.data() + at, text, 4) == 0;
}

std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& wave) {
    std::vector<std::int16_t> samples;
    // Sound data starts after the 44-byte header. Testing at + 1 leaves out an odd last byte
    // instead of reading past the end.
    for (std::size_t at = 44; at + 1 < wave.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(Read16(wave, at)));
    }
    return samples;
}

void ExpectPlayableEffect(const fs::path& path, double maxSeconds) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<std::uint8_t> wave = ReadBytes(path);
    // The header reads below go up to byte 43, so a shorter file must stop here. The assertion
    // leaves only this function; the calling test goes on to its next effect.
    ASSERT_GT(wave.size(), 44u);
    // The game compares these four tags and takes the data size from offset 40.
    EXPECT_TRUE(HasText(wave, 0, "RIFF"));
    EXPECT_TRUE(HasText(wave, 8, "WAVE"));
    EXPECT_TRUE(HasText(wave, 12, "fmt "));
    EXPECT_TRUE(HasText(wave, 36, "data"));
    // Both sizes are tied to the file's length, so nothing may follow the data. One second of
    // sound is 44100 bytes in a file of 44144: offset 40 holds 44100, and offset 4 holds 44136,
    // leaving out the first eight bytes.
    EXPECT_EQ(Read32(wave, 40), wave.size() - 44);
    EXPECT_EQ(Read32(wave, 4), wave.size() - 8);
    // And plays every effect as 16-bit mono PCM at 22050 Hz, whatever the header says.
    EXPECT_EQ(Read32(wave, 16), 16u);
    EXPECT_EQ(Read16(wave, 20), 1);
    EXPECT_EQ(Read16(wave, 22), 1);
    EXPECT_EQ(Read32(wave, 24), 22050u);
    EXPECT_EQ(Read16(wave, 34), 16);

    const std::vector<std::int16_t> samples = Samples(wave);
    EXPECT_LE(static_cast<double>(samples.size()) / 22050.0, maxSeconds);
    int peak = 0;
    for (const std::int16_t sample : samples) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(peak, 4000) << "too quiet";
    // Starting and ending at rest means no click.
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples.back()), 200);
}

// Edges as fractions of the picture's size, with v counted down from the top; the right and bottom
// edges are exclusive. In a 1024 x 1024 skin the wide bar covers columns 0 to 767 and rows 512 to
// 703.
struct AtlasRegion {
    const char* name;
    double uLeft, vTop, uRight, vBottom;
};

// The regions the game's layout cuts from the skin atlas.
constexpr AtlasRegion atlasRegions[] = {
    {"status panel", 0, 0, 0.25, 0.5},
    {"info panel", 0.25, 0, 0.5, 0.5},
    {"menu panel", 0.5, 0, 0.75, 0.5},
    {"info panel alternative", 0.75, 0, 1.0, 0.5},
    {"menu panel alternative", 0.75, 0.5, 1.0, 1.0},
    {"wide bar", 0, 0.5, 0.75, 0.6875},
    {"button", 0, 0.6875, 0.375, 0.875},
    {"small button", 0.375, 0.6875, 0.59375, 0.8125},
    {"arrow up", 0, 0.875, 0.0625, 1.0},
    {"arrow down", 0.0625, 0.875, 0.125, 1.0},
    {"side mark A", 0.125, 0.875, 0.1875, 1.0},
    {"side mark B", 0.1875, 0.875, 0.25, 1.0},
};

// Four bytes a pixel with alpha last, and no gap between rows: pixel (1, 0) has its alpha at byte
// 7. Coordinates are not checked against the picture's size.
std::uint8_t Alpha(const Picture& picture, int x, int y) {
    return picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
}

// Each region holds a picture of its own, with a clear border so that filtering never pulls in
// a neighbour.
void ExpectRegionsFilled(const Picture& skin) {
    for (const AtlasRegion& region : atlasRegions) {
        SCOPED_TRACE(region.name);
        // The table's fractions are all multiples of 1/32, so at a width and height of 1024 the
        // casts cut nothing off and neighbouring regions meet without overlap.
        const int left = static_cast<int>(region.uLeft * skin.width);
        const int top = static_cast<int>(region.vTop * skin.height);
        const int right = static_cast<int>(region.uRight * skin.width);
        const int bottom = static_cast<int>(region.vBottom * skin.height);
        int border = 0;
        int solid = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
                // Keeps the highest alpha found on the region's outermost ring of pixels, so a
                // single pixel there that is not fully clear fails the check below.
                border = std::max(border, edge ? static_cast<int>(Alpha(skin, x, y)) : 0);
                solid += Alpha(skin, x, y) >= 160 ? 1 : 0;
            }
        }
        EXPECT_EQ(border, 0);
        // More than a tenth of the region must have an alpha of 160 or above. An arrow of 64 x 128
        // pixels has 8192, so it needs at least 820.
        EXPECT_GT(solid, (right - left) * (bottom - top) / 10);
    }
}

// What a region shows: its pixels, the clear ones all alike whatever colour they carry.
std::vector<std::uint8_t> RegionPixels(const Picture& picture, const AtlasRegion& region) {
    std::vector<std::uint8_t> pixels;
    for (int y = static_cast<int>(region.vTop * picture.height);
         y < static_cast<int>(region.vBottom * picture.height); ++y) {
        for (int x = static_cast<int>(region.uLeft * picture.width);
             x < static_cast<int>(region.uRight * picture.width); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            const bool clear = picture.pixels[at + 3] == 0;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                // A clear pixel goes in as four zeros, so a colour hidden under zero alpha cannot
                // make two regions differ.
                pixels.push_back(clear ? 0 : picture.pixels[at + channel]);
            }
        }
    }
    return pixels;
}

// The game's texture loader keys out pure white.
bool HasPureWhite(const Picture& picture) {
    // Alpha is not looked at, so a white pixel counts even where it is fully clear. 254, 255, 255
    // is not pure white.
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        if (picture.pixels[i] == 255 && picture.pixels[i + 1] == 255 &&
            picture.pixels[i + 2] == 255) {
            return true;
        }
    }
    return false;
}

TEST(AssetsGenerator, WritesTheSameEffectsSkinAndLogoAtEveryRun) {
    ScratchFolder first;
    ScratchFolder second;
    ASSERT_EQ(MakeAssets(first.path()), 0);
    ASSERT_EQ(MakeAssets(second.path()), 0);
    const auto files = Snapshot(first.path());
    EXPECT_TRUE(files == Snapshot(second.path())) << "the output differs between two runs";

    for (const char* effect : {"error.wav", "menu-slide.wav", "confirm.wav", "cancel.wav",
                               "puzzle-slide.wav", "menu-open.wav"}) {
        ExpectPlayableEffect(first / "Sounds" / effect, 1.0);
    }
    ExpectPlayableEffect(first / "Sounds" / "puzzle-win.wav", 2.0);

    const PictureResult skin = DecodePictureFile(first / "skin.png");
    // Has to come before the picture is used: a failed decode ends the test here with its message.
    ASSERT_TRUE(skin) << skin.message();
    EXPECT_EQ(skin->width, 1024);
    EXPECT_EQ(skin->height, 1024);
    EXPECT_TRUE(skin->hasAlpha);
    EXPECT_FALSE(HasPureWhite(*skin));
    ExpectRegionsFilled(*skin);
    // The completion screen draws the menu panel of pause and completion with no button on it,
    // so that panel is as bare as the info panel of play.
    EXPECT_TRUE(RegionPixels(*skin, atlasRegions[4]) == RegionPixels(*skin, atlasRegions[1]));

    const PictureResult logo = DecodePictureFile(first / "logo.png");
    ASSERT_TRUE(logo) << logo.message();
    EXPECT_EQ(logo->width, 6 * logo->height);
    EXPECT_TRUE(logo->hasAlpha);
    EXPECT_FALSE(HasPureWhite(*logo));
    EXPECT_EQ(Alpha(*logo, 0, 0), 0);
    EXPECT_EQ(Alpha(*logo, logo->width / 2, logo->height / 2), 255)
        << "the middle of the title is opaque";
}

// Sorted because a folder is listed in no set order; the first entry is then the same puzzle at
// each call on an unchanged folder.
std::vector<fs::path> PuzzleFiles(const fs::path& game) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(game / "Puzzles")) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The game's data as the build lays it out, into `out`, in the given time zone.
int StageData(const fs::path& scratch, const fs::path& out, const std::string& timeZone) {
    // TZ applies to this bash run alone. The work folder is the same for each call with the same
    // `scratch`; only `out` tells the results apart.
    return RunCommand("TZ=" + timeZone + " bash " + Quoted(KRADIN_STAGE_DATA_SCRIPT) + " " +
                      Quoted(KRADIN_MAKE_ASSETS) + " " + Quoted(KRADIN_PUZZLE_TOOL) + " " +
                      Quoted(KRADIN_TITLE_FONT) + " " + Quoted(scratch / "work") + " " +
                      Quoted(out));
}

// Best times and saved games are kept by puzzle identity: each bundled puzzle has its own, and
// builds made at other times, in other time zones, give every puzzle the same bytes.
TEST(AssetsGameData, BundledPuzzlesHaveTheirOwnIdentitiesAndTheSameBytesAtEveryBuild) {
    ScratchFolder scratch;
    ASSERT_EQ(StageData(scratch.path(), scratch / "first", "UTC"), 0);
    // Kiritimati is 14 hours ahead of UTC, so local time written into a puzzle would make the two
    // builds differ.
    ASSERT_EQ(StageData(scratch.path(), scratch / "second", "Pacific/Kiritimati"), 0);
    const auto puzzles = Snapshot(scratch / "first" / "Puzzles");
    ASSERT_EQ(puzzles.size(), 8u);
    EXPECT_TRUE(puzzles == Snapshot(scratch / "second" / "Puzzles"));
    EXPECT_TRUE(puzzles == Snapshot(fs::path(KRADIN_BUILD_DATA_DIR) / "Puzzles"))
        << "the build's own puzzles differ";

    std::map<std::string, std::string> puzzleById;
    for (const auto& [name, bytes] : puzzles) {
        // The decoder is given a bare pointer with no length, so the size is checked first.
        ASSERT_GE(bytes.size(), puzzleHeaderSize) << name;
        const std::string id = InfoFromHeader(DecodePuzzleHeader(bytes.data())).puzzleId;
        EXPECT_EQ(id.size(), puzzleIdLength) << name;
        // emplace keeps the earlier entry when the identity is already there and returns an
        // iterator to it, so the message can name both puzzles that share it.
        const auto [other, added] = puzzleById.emplace(id, name);
        EXPECT_TRUE(added) << name << " has the identity of " << other->second << ": " << id;
    }
}

TEST(AssetsGameFolder, HoldsPlayablePuzzlesAndKeepsWhatThePlayerMade) {
    ScratchFolder scratch;
    const fs::path game = scratch / "Kradin";
    ASSERT_EQ(MakeGameFolder(game), 0);
    for (const char* entry :
         {"Saves", "skin.png", "logo.png", "Sounds/error.wav", "Sounds/menu-open.wav"}) {
        EXPECT_TRUE(fs::exists(game / entry)) << entry;
    }
    EXPECT_EQ(ReadBytes(game / "k-title.ttf"), ReadBytes(KRADIN_TITLE_FONT));
    const std::vector<fs::path> bundled = PuzzleFiles(game);
    ASSERT_GE(bundled.size(), 8u);
    for (const fs::path& puzzle : bundled) {
        EXPECT_TRUE(PassesPuzzleCheck(puzzle)) << puzzle;
    }

    // The player's own files, a bundled puzzle gone missing and a damaged effect.
    const std::vector<std::uint8_t> mine = {'m', 'i', 'n', 'e'};
    // These four bytes stand for the player's content; the second run must leave them exactly as
    // they are, although they are no real puzzle, save or settings.
    for (const char* name :
         {"Puzzles/my-own.kdp", "Saves/0123.sve", "config.ini", "scores.kds", "skin.cfg"}) {
        WriteBytes(game / name, mine);
    }
    fs::remove(bundled.front());
    WriteBytes(game / "Sounds" / "error.wav", mine);
    // Taken after the removal and the damage: the removed puzzle is not in this map, so the loop
    // below does not ask for it, and it is checked on its own at the end.
    const auto before = Snapshot(game);

    ASSERT_EQ(MakeGameFolder(game), 0);
    const auto after = Snapshot(game);
    // Goes through the earlier files only, so the second run may add some. A file that has
    // vanished makes at() throw, which fails the test.
    for (const auto& [name, bytes] : before) {
        if (name != "Sounds/error.wav") {
            EXPECT_EQ(after.at(name), bytes) << name << " was changed";
        }
    }
    EXPECT_NE(after.at("Sounds/error.wav"), mine) << "a damaged effect is put right";
    EXPECT_TRUE(PassesPuzzleCheck(bundled.front())) << "a missing bundled puzzle is made again";
}

} // namespace
} // namespace kradin
