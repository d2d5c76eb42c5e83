/*
 * Exercises creating, opening, changing and saving a puzzle document against real files in scratch
 * folders. Most tests start from the same half-finished document, run one operation on it, then
 * compare its header bytes, pictures and file name with what is expected or with a copy taken
 * beforehand. That comparison carries the main rule under test: an operation that fails leaves the
 * document as it was, while one that succeeds replaces its contents. Puzzle files are written in
 * two forms, flat and compound, and the rules for versions, resolutions and oversized pictures are
 * checked against both.
 */
#include "document/legacy_storage.h"
#include "document/puzzle_document.h"

#include "tests/image/fixtures.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>

namespace kradin {
namespace {

using test::Bytes;
using test::ScratchFolder;

// Every stored header value of two held sets, compared as the bytes they would be saved as.
std::array<std::uint8_t, puzzleHeaderSize> HeaderBytes(const PuzzleInfo& info) {
    // Going through the same build and encode steps gives one array to compare, so a single check
    // covers the whole header. A difference in something the header does not hold, such as a
    // picture or the file name, does not show here and is checked separately.
    return EncodePuzzleHeader(BuildPuzzleHeader(info));
}

// A document an author is working on: every side has a picture, and it came from a file.
PuzzleDocument WorkInProgress() {
    // The name, width, identity, pictures and file name are set to recognisable values, so a test
    // can tell whether an operation kept them or replaced them. The file name is only a string
    // here: no file of that name has to exist.
    PuzzleDocument document;
    document.info = StartPuzzleInfo();
    document.info.name = "Mine";
    document.info.width = 5;
    document.info.puzzleId = "12345";
    const auto pictures = test::SidePictures(20, 10);
    for (int side = 0; side < SideCount; ++side) {
        document.pictures[static_cast<std::size_t>(side)] =
            pictures[static_cast<std::size_t>(side)];
    }
    document.fileName = "before.kdp";
    return document;
}

// Counts the sides that hold a picture, whatever its size or content. The cast turns the iterator
// difference type into an int, which compares cleanly with SideCount.
int PictureCount(const PuzzleDocument& document) {
    return static_cast<int>(std::count_if(document.pictures.begin(), document.pictures.end(),
                                          [](const auto& picture) { return picture.has_value(); }));
}

// Two sets of starting values are involved: the one a document begins with and the one
// StartNewPuzzle puts in. The first half pins down how they differ, the second what survives the
// change from one to the other.
TEST(PuzzleDocument, NewPuzzleTakesTheNewValuesAndKeepsOnlyTheIdentity) {
    const PuzzleInfo start = StartPuzzleInfo();
    EXPECT_EQ(start.width, 2);
    EXPECT_EQ(start.height, 2);
    EXPECT_EQ(start.depth, 2);
    EXPECT_TRUE(start.compatible);
    EXPECT_FALSE(NewPuzzleInfo().compatible);
    // Clearing this one flag must make the encoded headers equal, which proves that it is the only
    // stored value in which the two sets differ.
    PuzzleInfo startWithoutCompatible = start;
    startWithoutCompatible.compatible = false;
    EXPECT_EQ(HeaderBytes(startWithoutCompatible), HeaderBytes(NewPuzzleInfo()));

    PuzzleDocument document = WorkInProgress();
    StartNewPuzzle(document);
    // The expectation is built from NewPuzzleInfo, not StartPuzzleInfo, so the compatible flag has
    // to be off afterwards even though the document began with it on. Only the identity is carried
    // over; the name "Mine" and the width 5 must be gone.
    PuzzleInfo expected = NewPuzzleInfo();
    expected.puzzleId = "12345";
    EXPECT_EQ(HeaderBytes(document.info), HeaderBytes(expected));
    EXPECT_EQ(PictureCount(document), 0);
    EXPECT_TRUE(document.fileName.empty());
}

TEST(PuzzleDocument, ResolutionsAreClampedTo128Through1024) {
    // Both limits are tried at the limit itself and one step beyond: 128 stays and 127 becomes
    // 128, 1024 stays and 1025 becomes 1024. The two int extremes would expose arithmetic that
    // overflows before the comparison.
    const std::pair<int, int> cases[] = {{2000, 1024}, {50, 128},       {700, 700},    {128, 128},
                                         {1024, 1024}, {1025, 1024},    {127, 128},    {0, 128},
                                         {-5, 128},    {INT_MAX, 1024}, {INT_MIN, 128}};
    for (const auto& [typed, held] : cases) {
        EXPECT_EQ(ClampResolution(typed), held) << typed;
    }
}

TEST(PuzzleDocument, SaveAsAddsKdpOnlyToAPathWithNoDotAnywhere) {
    struct Case {
        std::string chosen;
        std::string written;
        bool added;
    };
    // The search for a dot covers the whole path, folders included. That is why
    // "/home/ann/my.puzzles/cube" is left alone although its last part has no extension. An empty
    // choice has no dot either, so it becomes just ".kdp".
    const Case cases[] = {
        {"/home/ann/puzzles/cube", "/home/ann/puzzles/cube.kdp", true},
        {"/home/ann/my.puzzles/cube", "/home/ann/my.puzzles/cube", false},
        {"/home/ann/cube.txt", "/home/ann/cube.txt", false},
        {"/home/ann/cube.kdp", "/home/ann/cube.kdp", false},
        {"", ".kdp", true},
    };
    for (const Case& c : cases) {
        const SaveAsPath target = SaveAsPathFor(c.chosen);
        EXPECT_EQ(target.path, c.written) << c.chosen;
        // The flag tells the caller that the path to be written differs from the one chosen.
        EXPECT_EQ(target.extensionAdded, c.added) << c.chosen;
    }
}

TEST(PuzzleDocument, PreviewSqueezesThePictureWholeIntoAnOpaqueSquare) {
    // Left half red, right half blue: squeezed, not cropped, both halves stay in view.
    Picture wide = test::SolidPicture(1000, 500, 255, 0, 0);
    for (int y = 0; y < 500; ++y) {
        for (int x = 500; x < 1000; ++x) {
            // Pixels are stored row by row, four bytes each: x = 500 in row 1 starts at (1 * 1000
            // + 500) * 4 = 6000.
            std::uint8_t* pixel = &wide.pixels[(static_cast<std::size_t>(y) * 1000 + x) * 4];
            pixel[0] = 0;
            pixel[2] = 255;
        }
    }
    const Picture preview = MakePreviewPicture(wide);
    ASSERT_EQ(preview.width, previewSize);
    ASSERT_EQ(preview.height, previewSize);
    const auto at = [&](int x, int y) {
        const std::uint8_t* pixel =
            &preview.pixels[(static_cast<std::size_t>(y) * previewSize + x) * 4];
        return std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]};
    };
    // One sample from near each end of the same row. Full and zero channels come through the
    // preview unchanged, so the colours can be compared exactly.
    EXPECT_EQ(at(5, 72), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(138, 72), (std::array<int, 4>{0, 0, 255, 255}));

    // A side without a picture still gives a preview of the full size, black and opaque, so there
    // is a picture to show either way.
    const Picture black = MakePreviewPicture(std::nullopt);
    ASSERT_EQ(black.pixels.size(), static_cast<std::size_t>(previewSize * previewSize * 4));
    for (std::size_t i = 0; i < black.pixels.size(); i += 4) {
        // The three colour bytes joined by OR give 0 only if each of them is 0.
        ASSERT_EQ(black.pixels[i] | black.pixels[i + 1] | black.pixels[i + 2], 0);
        ASSERT_EQ(black.pixels[i + 3], 255);
    }

    // A picture that already has the preview's size still loses its alpha and its low bits.
    Picture clear = test::SolidPicture(previewSize, previewSize, 13, 77, 201);
    clear.hasAlpha = true;
    // Only the first pixel is made transparent, and that is the pixel read below. Its colour has
    // to come from 13, 77, 201 as if it were opaque, not blended towards a background.
    clear.pixels[3] = 0;
    const Picture shown = MakePreviewPicture(clear);
    EXPECT_FALSE(shown.hasAlpha);
    // The expected values match five bits per channel, with the top bits repeated in the freed low
    // ones. For 13: 13 >> 3 = 1, then 1 << 3 | 1 >> 2 = 8. For 77: 9, then 72 | 2 = 74. For 201:
    // 25, then 200 | 6 = 206. Green kept at six bits would have stayed 77.
    EXPECT_EQ(shown.pixels[0], 8);
    EXPECT_EQ(shown.pixels[1], 74);
    EXPECT_EQ(shown.pixels[2], 206);
    EXPECT_EQ(shown.pixels[3], 255);
}

// A picture that is refused costs the author nothing: the side keeps the picture it had, and the
// message says why the new one was refused.
TEST(PuzzleDocument, PictureThatIsRefusedLeavesTheSideAsItWas) {
    ScratchFolder folder;
    test::WriteBytes(folder / "notes.png", Bytes{'n', 'o', 't', 'e', 's'});
    test::WriteBytes(folder / "huge.png", test::PngOf(test::SolidPicture(1, 1, 0, 0, 0)));
    // The same PNG claiming 20000 x 6000 pixels in its header.
    Bytes huge = test::ReadBytes(folder / "huge.png");
    // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first: 0x4E20 is 20000 and 0x1770 is 6000, together 120 megapixels. The header's checksum is
    // left as it was, so the expected message also shows that the size is judged before a checksum
    // error would be reported.
    for (const auto& [at, value] : {std::pair{16, 0x00},
                                    {17, 0x00},
                                    {18, 0x4E},
                                    {19, 0x20},
                                    {20, 0},
                                    {21, 0},
                                    {22, 0x17},
                                    {23, 0x70}}) {
        huge[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
    }
    test::WriteBytes(folder / "huge.png", huge);
    const auto image =
        test::WritePngFile(folder / "wide.png", test::SolidPicture(1000, 500, 1, 2, 3));
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"notes.png", "Error loading image file!\nNot a BMP, GIF, JPEG or PNG image."},
        {"huge.png", "Error loading image file!\nPicture of 20000 x 6000 pixels is larger than "
                     "the limit of 100 megapixels."},
        {"missing.png", "Error loading image file!\nNot a readable file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PuzzleDocument document = WorkInProgress();
        const PuzzleDocument before = document;
        const Outcome<> loaded = LoadSidePicture(document, SideFront, folder / c.file);
        EXPECT_FALSE(loaded);
        // Only the start of the message is compared, because the one for the missing file goes on
        // after the colon with text the table does not fix.
        EXPECT_EQ(loaded.message().substr(0, std::string(c.message).size()), c.message);
        // The assertion must come before the picture is dereferenced below. Index 0 is SideFront,
        // the side the load was aimed at.
        ASSERT_TRUE(document.pictures[0].has_value());
        EXPECT_EQ(document.pictures[0]->pixels, before.pictures[0]->pixels);
        EXPECT_EQ(PictureCount(document), SideCount);
    }

    PuzzleDocument document = WorkInProgress();
    ASSERT_TRUE(LoadSidePicture(document, SideFront, image));
    EXPECT_EQ(document.pictures[0]->width, 1000); // kept at its own size until saved
    EXPECT_EQ(document.pictures[0]->height, 500);
}

// A puzzle whose stored picture cannot be decoded opens all the same, that side without a
// picture, and the message names the side and why.
TEST(PuzzleDocument, SidesWhosePicturesCannotBeReadAreNamedWhenThePuzzleOpens) {
    ScratchFolder folder;
    const auto pictures = test::SidePictures(8, 8);
    std::array<Bytes, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        records[static_cast<std::size_t>(side)] =
            test::PngOf(pictures[static_cast<std::size_t>(side)]);
    }
    const auto path = folder / "damaged.kdp";
    Outcome<> written = WritePuzzleFile(path, NewPuzzleInfo(), records);
    ASSERT_TRUE(written) << written.message();

    PuzzleDocument document = WorkInProgress();
    OpenedDocument opened = ReadLegacyPuzzleDocument(document, path);
    ASSERT_TRUE(opened);
    // Success and the message are separate: a puzzle that opens returns a string listing the sides
    // it could not read, and an empty string means there were none.
    EXPECT_EQ(*opened, "");

    Bytes cut = records[SideBack];
    // Half of the PNG still has its signature and header, so it is recognised as a PNG and fails
    // only while its data is decoded. WritePuzzleFile stores the record without objecting to it.
    cut.resize(cut.size() / 2);
    records[SideBack] = cut;
    written = WritePuzzleFile(path, NewPuzzleInfo(), records);
    ASSERT_TRUE(written) << written.message();
    // The document still holds the Back picture from the first open, so this also checks that the
    // old picture is dropped instead of staying in place of the unreadable one.
    opened = ReadLegacyPuzzleDocument(document, path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, "Error: Cannot read the picture of the Back side!\n"
                       "Back: cannot decode image: image data ends early");
    EXPECT_FALSE(document.pictures[SideBack].has_value());
    EXPECT_EQ(PictureCount(document), SideCount - 1);
    EXPECT_EQ(document.fileName, path);
}

// The files below cannot be opened; whatever their form, the author keeps everything.
TEST(PuzzleDocument, FileThatCannotBeReadChangesNothing) {
    ScratchFolder folder;
    const auto header = EncodePuzzleHeader(BuildPuzzleHeader(StartPuzzleInfo()));
    const Bytes headerBytes(header.begin(), header.end());
    Bytes unendedName = headerBytes;
    // Fills bytes 12 through 28, leaving no zero byte in that stretch to end the name. The rest of
    // the header stays valid, so this alone must cause the refusal.
    std::fill(unendedName.begin() + 12, unendedName.begin() + 29, 'x');

    test::WriteFlatPuzzle(folder / "whole.kdp", StartPuzzleInfo(), test::SidePictures(8, 8));
    Bytes cut = test::ReadBytes(folder / "whole.kdp");
    // Three bytes fewer is enough to make a flat file unreadable as a whole. Damage inside a
    // stored picture is different: it costs only that side.
    cut.resize(cut.size() - 3);
    test::WriteBytes(folder / "cut.kdp", cut);
    // Fifty bytes are fewer than a header takes, so no header can be read from this file.
    test::WriteBytes(folder / "short.kdp", Bytes(50, 1));
    // A proper compound file with a picture but no header stream: the pictures alone do not make a
    // puzzle.
    test::WriteCompoundFile(folder / "no-header.kdp",
                            {{"side0", test::PngOf(test::SolidPicture(4, 4, 0, 0, 0))}});
    test::WriteCompoundFile(folder / "short-header.kdp",
                            {{"header", Bytes(headerBytes.begin(), headerBytes.begin() + 100)}});
    test::WriteCompoundFile(folder / "unended-name.kdp", {{"header", unendedName}});

    for (const char* name : {"missing.kdp", "cut.kdp", "short.kdp", "no-header.kdp",
                             "short-header.kdp", "unended-name.kdp"}) {
        SCOPED_TRACE(name);
        PuzzleDocument document = WorkInProgress();
        // A fresh document and copy for each file, so a change made by one failed open cannot hide
        // behind the next.
        const PuzzleDocument before = document;
        const OpenedDocument opened = ReadLegacyPuzzleDocument(document, folder / name);
        EXPECT_FALSE(opened);
        EXPECT_EQ(opened.message(), "Error: Cannot open puzzle file!");
        EXPECT_EQ(HeaderBytes(document.info), HeaderBytes(before.info));
        EXPECT_EQ(PictureCount(document), SideCount);
        EXPECT_EQ(document.fileName, before.fileName);
    }
}

TEST(PuzzleDocument, VersionRuleHoldsForBothForms) {
    ScratchFolder folder;
    struct Case {
        int versionNumber;
        bool compatible;
        bool opens;
    };
    // Version 3 opens only when it is marked compatible, while versions 1 and 2 open without the
    // mark. Each case is written in both forms, since the rule must not depend on how the file is
    // stored.
    const Case cases[] = {{3, false, false}, {3, true, true}, {1, false, true}, {2, false, true}};
    for (const Case& c : cases) {
        PuzzleInfo stored = NewPuzzleInfo();
        stored.versionNumber = c.versionNumber;
        stored.compatible = c.compatible;
        stored.name = "Stored";
        const auto flat = folder / "flat.kdp";
        const auto legacy = folder / "legacy.kdp";
        test::WriteFlatPuzzle(flat, stored, test::SidePictures(8, 8));
        test::WriteCompoundFile(legacy, test::LegacyStreams(stored, test::SidePictures(8, 8)));
        for (const auto& path : {flat, legacy}) {
            SCOPED_TRACE(path.filename().string() + " version " + std::to_string(c.versionNumber) +
                         (c.compatible ? " compatible" : ""));
            PuzzleDocument document = WorkInProgress();
            const PuzzleDocument before = document;
            const OpenedDocument opened = ReadLegacyPuzzleDocument(document, path);
            ASSERT_EQ(opened.ok(), c.opens);
            if (c.opens) {
                EXPECT_EQ(document.info.name, "Stored");
                // Opening keeps the version number found in the file and does not raise it.
                EXPECT_EQ(document.info.versionNumber, c.versionNumber);
                EXPECT_EQ(document.fileName, path);
                EXPECT_EQ(PictureCount(document), SideCount);
                continue;
            }
            // Refused: the author's work is kept whole, pictures included.
            EXPECT_EQ(opened.message(), "Error: Puzzle file was created with a newer version of "
                                        "the editor and cannot be edited!");
            EXPECT_EQ(PictureCount(document), SideCount);
            for (int side = 0; side < SideCount; ++side) {
                EXPECT_EQ(document.pictures[side]->pixels, before.pictures[side]->pixels) << side;
            }
            EXPECT_EQ(HeaderBytes(document.info), HeaderBytes(before.info));
            EXPECT_EQ(document.fileName, before.fileName);
        }
    }
}

TEST(PuzzleDocument, ResolutionsOutsideTheAuthorsRangeAreClampedAtOpen) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    stored.resolutionWidth = 20000;
    stored.resolutionHeight = -5;
    stored.resolutionDepth = 300;
    const auto flat = folder / "flat.kdp";
    const auto legacy = folder / "legacy.kdp";
    test::WriteFlatPuzzle(flat, stored, test::SidePictures(8, 8));
    test::WriteCompoundFile(legacy, test::LegacyStreams(stored, test::SidePictures(8, 8)));
    for (const auto& path : {flat, legacy}) {
        SCOPED_TRACE(path.filename().string());
        PuzzleDocument document = WorkInProgress();
        const OpenedDocument opened = ReadLegacyPuzzleDocument(document, path);
        ASSERT_TRUE(opened) << opened.message();
        // One value above the range, one below and one inside: 20000 becomes 1024, -5 becomes 128
        // and 300 is kept.
        EXPECT_EQ(document.info.resolutionWidth, 1024);
        EXPECT_EQ(document.info.resolutionHeight, 128);
        EXPECT_EQ(document.info.resolutionDepth, 300);

        // And the puzzle saves, fitted to the clamped sizes.
        SeededEntropy entropy(1);
        const Outcome<> saved =
            WritePuzzleDocument(document, folder / "saved.kdp", NewPuzzleId(0, entropy));
        ASSERT_TRUE(saved) << saved.message();
        // A successful save leaves the fitted pictures in the document. The front side takes its
        // size from the width and height resolutions, so the 8 x 8 picture is now 1024 x 128.
        EXPECT_EQ(document.pictures[SideFront]->width, 1024);
        EXPECT_EQ(document.pictures[SideFront]->height, 128);
    }
}

TEST(PuzzleDocument, SideThatCannotBeFittedStopsTheSaveAndKeepsEveryPicture) {
    ScratchFolder folder;
    PuzzleDocument document = WorkInProgress();
    // Right and Left would be 200000 x 512: more pixels than a picture may have.
    document.info.resolutionDepth = 200000;
    document.info.compatible = true;
    const PuzzleDocument before = document;
    SeededEntropy entropy(1);
    const Outcome<> saved =
        WritePuzzleDocument(document, folder / "cube.kdp", NewPuzzleId(0, entropy));
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message(), "Error: Cannot fit the Right picture to 200000 x 512 pixels!");
    // All sides are compared, not just the one named, because a side fitted before the failure
    // must not reach the document either. Its width would then no longer be the 20 it started
    // with.
    for (int side = 0; side < SideCount; ++side) {
        ASSERT_TRUE(document.pictures[side].has_value()) << side;
        EXPECT_EQ(document.pictures[side]->width, before.pictures[side]->width) << side;
        EXPECT_EQ(document.pictures[side]->pixels, before.pictures[side]->pixels) << side;
    }
    EXPECT_EQ(HeaderBytes(document.info), HeaderBytes(before.info));
    EXPECT_FALSE(std::filesystem::exists(folder / "cube.kdp"));
}

TEST(PuzzleDocument, ContentIdentityFollowsWhatIsStoredAndNothingElse) {
    const PuzzleDocument document = WorkInProgress();
    const std::optional<std::string> id = ContentPuzzleId(document);
    ASSERT_TRUE(id);
    ASSERT_EQ(id->size(), puzzleIdLength);
    // The time at the front of the identity is a fixed one, not read from the clock. Otherwise the
    // same content would give a different identity on each call.
    EXPECT_EQ(id->substr(0, 16), "0001010000000012") << "1 January 2000, midnight";

    // Neither the identity held nor the file it came from is content, nor the time zone.
    PuzzleDocument elsewhere = document;
    elsewhere.info.puzzleId = "99999";
    elsewhere.fileName = "after.kdp";
    EXPECT_EQ(ContentPuzzleId(elsewhere), id);
    const char* tz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. An unset TZ is remembered as no value, which is not the same as an
    // empty one.
    const std::optional<std::string> savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    // This zone is 14 hours ahead of UTC, so an identity built from local time would no longer
    // show midnight on 1 January. The tzset call makes the C library take up the new zone.
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    // EXPECT, unlike ASSERT, lets the test go on after a failure, so the time zone is put back for
    // the tests that follow in the same process.
    EXPECT_EQ(ContentPuzzleId(document), id);
    if (savedTz) {
        setenv("TZ", savedTz->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    // A change to anything a save stores gives another identity.
    const std::vector<std::function<void(PuzzleDocument&)>> changes = {
        [](PuzzleDocument& d) { d.info.name = "Yours"; },
        [](PuzzleDocument& d) { d.info.optionSudoku = true; },
        [](PuzzleDocument& d) { d.info.resolutionDepth = 256; },
        [](PuzzleDocument& d) { d.pictures[SideBottom]->pixels[5] ^= 1; },
        [](PuzzleDocument& d) { d.pictures[SideTop]->hasAlpha = true; },
        [](PuzzleDocument& d) { std::swap(d.pictures[SideLeft], d.pictures[SideRight]); },
    };
    // Starting the set with the original identity means each insert checks the new one against the
    // original and against those of the earlier changes. Each change is made to a fresh copy, so
    // they do not add up.
    std::set<std::string> ids = {*id};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        PuzzleDocument changed = document;
        changes[i](changed);
        const std::optional<std::string> other = ContentPuzzleId(changed);
        ASSERT_TRUE(other);
        EXPECT_TRUE(ids.insert(*other).second) << "change " << i << " kept the identity";
    }
}

TEST(PuzzleDocument, AnIdentityThatCannotBeMadeStopsTheSave) {
    ScratchFolder folder;
    PuzzleDocument document = WorkInProgress();
    // An empty optional is how a maker reports that it has no identity to give. The save must then
    // stop before it writes the file or touches the identity and file name held.
    const PuzzleIdMaker none = [](const PuzzleDocument&) { return std::optional<std::string>(); };
    const Outcome<> saved = WritePuzzleDocument(document, folder / "cube.kdp", none);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message(), "Error: Cannot make a puzzle identity!");
    EXPECT_EQ(document.info.puzzleId, "12345");
    EXPECT_EQ(document.fileName, "before.kdp");
    EXPECT_FALSE(std::filesystem::exists(folder / "cube.kdp"));
}

TEST(PuzzleDocument, LegacyStorageOpensWithItsPicturesAtTheirStoredSizes) {
    ScratchFolder folder;
    PuzzleInfo stored = NewPuzzleInfo();
    stored.name = "Old Box";
    stored.description = "From the first editor";
    stored.width = 4;
    stored.height = 3;
    stored.depth = 2;
    stored.resolutionWidth = 256;
    stored.resolutionHeight = 128;
    stored.resolutionDepth = 300;
    stored.optionSudoku = true;
    auto streams = test::LegacyStreams(stored, test::SidePictures(300, 200));
    // The first stream is not a picture, so side n is at index n + 1. One picture is present but
    // unreadable and one is absent, which gives the two different reasons in the message.
    streams[4].second = Bytes{'n', 'o', 'p', 'e'}; // side3 does not decode
    streams.pop_back();                            // side5 is missing
    const auto path = folder / "legacy.kdp";
    test::WriteCompoundFile(path, streams);

    PuzzleDocument document = WorkInProgress();
    const OpenedDocument opened = ReadLegacyPuzzleDocument(document, path);
    ASSERT_TRUE(opened);
    // With two sides unread the heading turns plural and joins their names, followed by one line
    // for each side in side order.
    EXPECT_EQ(*opened, "Error: Cannot read the pictures of the Left and Bottom sides!\n"
                       "Left: not a BMP, GIF, JPEG or PNG image\n"
                       "Bottom: no image data");
    // The stored resolutions 256, 128 and 300 are all within the clamped range, so the header must
    // come back exactly as it was stored.
    EXPECT_EQ(HeaderBytes(document.info), HeaderBytes(stored));
    EXPECT_EQ(document.fileName, path);
    for (const int side : {0, 1, 2, 4}) {
        ASSERT_TRUE(document.pictures[side].has_value()) << side;
        // The pictures stay 300 x 200 although the stored resolutions are 256 x 128 for the front.
        // Opening does not fit them; that is left to the save.
        EXPECT_EQ(document.pictures[side]->width, 300);
        EXPECT_EQ(document.pictures[side]->height, 200);
    }
    EXPECT_FALSE(document.pictures[3].has_value());
    EXPECT_FALSE(document.pictures[5].has_value());
}

// Linux reports ru_maxrss in KiB. It is the highest value the process has reached and does not
// fall when memory is freed, so memory used only briefly during a decode still counts.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A record claiming 10000 x 10000 pixels in 12 KB opens, in either form, as a side without a
// picture, refused from its header: decoding it would take 400 MB.
TEST(PuzzleDocument, ARecordLargerThanASideMayBeOpensAsASideWithoutAPicture) {
    ScratchFolder folder;
    const PuzzleInfo stored = NewPuzzleInfo();
    const auto pictures = test::SidePictures(16, 16);
    const Bytes huge = test::MakeBlackPng(10000, 10000);

    std::array<Bytes, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        records[static_cast<std::size_t>(side)] =
            test::PngOf(pictures[static_cast<std::size_t>(side)]);
    }
    records[2] = huge;
    const auto flat = folder / "flat.kdp";
    const Outcome<> written = WritePuzzleFile(flat, stored, records);
    ASSERT_TRUE(written) << written.message();
    auto streams = test::LegacyStreams(stored, pictures);
    // The header takes index 0 here too, so this is the same side as records[2] in the flat file.
    streams[3].second = huge; // side2
    const auto legacy = folder / "legacy.kdp";
    test::WriteCompoundFile(legacy, streams);

    // Taken after the files and pictures have been made, so that the memory used to prepare them
    // is not counted as growth.
    const long peakBefore = PeakResidentKiB();
    for (const bool isLegacy : {false, true}) {
        SCOPED_TRACE(isLegacy ? "legacy" : "flat");
        PuzzleDocument document;
        // The flat file goes through ReadPuzzleDocument here, so both ways of opening have to
        // refuse the picture without decoding it.
        const OpenedDocument opened = isLegacy ? ReadLegacyPuzzleDocument(document, legacy)
                                               : ReadPuzzleDocument(document, flat);
        ASSERT_TRUE(opened) << opened.message();
        EXPECT_EQ(PictureCount(document), 5);
        EXPECT_FALSE(document.pictures[2].has_value());
    }
    // The bound is 64 MiB, written in KiB to match the measurement. Decoding would need 10000 *
    // 10000 * 4 bytes, about 390000 KiB, so even one decode would go well past it.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024);
}

} // namespace
} // namespace kradin
