/*
 * Checks the puzzle file format from both ends: the exact bytes a save produces, and the answers
 * the readers give for sound and damaged files. File tests save through WriteSample into a
 * ScratchFolder, then compare bytes at fixed offsets, or alter a copy, write it back and read it.
 * Refusal turns a read result into an optional error kind, so acceptance and refusal go through
 * one comparison. A 160-byte header is followed by one record per side, a four-byte count and that
 * many bytes. Block counts, the version rule, the random sequence and puzzle identities are tested
 * by plain calls without a file.
 */
#include "formats/field_text.h"
#include "formats/puzzle_file.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kradin {
namespace {

// The empty optional stands for no refusal, so the table of damaged files can name acceptance
// where it would otherwise name an error kind.
constexpr std::optional<PuzzleReadError> accepted;

// What a reader refused the file for; nothing when it accepted it.
std::optional<PuzzleReadError> Refusal(const PuzzleReadResult& result) {
    return result ? accepted : std::optional(result.kind());
}

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

using test::Int32At;
using test::PutInt32;

// Six small, distinct stand-ins for encoded pictures.
std::array<std::vector<std::uint8_t>, SideCount> SampleRecords() {
    std::array<std::vector<std::uint8_t>, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        // Side n gets 10 + n bytes, all of value n: side 5 is fifteen fives. Length and content
        // both tell the sides apart, so a swapped or shifted record shows. None may be empty,
        // because WritePuzzleFile refuses a side without bytes.
        records[side].assign(static_cast<std::size_t>(10 + side), static_cast<std::uint8_t>(side));
    }
    return records;
}

// Random bytes given in advance, a fill at a time; a fill past the last fails.
class ScriptedEntropy final : public EntropySource {
public:
    explicit ScriptedEntropy(std::vector<std::vector<std::uint8_t>> fills)
        : fills_(std::move(fills)) {}
    bool Fill(std::span<std::uint8_t> bytes) override {
        // The request has to match the scripted fill in size exactly; any other size fails instead
        // of copying a part. The end is tested first, since fills_[next_] is out of range once
        // every fill is used.
        if (next_ == fills_.size() || fills_[next_].size() != bytes.size()) {
            return false;
        }
        std::copy(fills_[next_].begin(), fills_[next_].end(), bytes.begin());
        ++next_;
        return true;
    }

private:
    std::vector<std::vector<std::uint8_t>> fills_;
    // Moves on only after a successful copy, so a failed request uses nothing up.
    std::size_t next_ = 0;
};

// Saves the sample sides under a fixed name, so a second call in the same folder overwrites the
// first file. ASSERT macros need a function that returns void; a failed save is therefore only
// reported here and the caller carries on.
std::vector<std::uint8_t> WriteSample(const ScratchFolder& folder, const PuzzleInfo& info) {
    const auto path = folder / "sample.kdp";
    const Outcome<> written = WritePuzzleFile(path, info, SampleRecords());
    EXPECT_TRUE(written) << written.message();
    return ReadBytes(path);
}

// The editor and kradin-puzzle save through WritePuzzleFile: a write the disk refuses halfway
// keeps the puzzle that was there.
TEST(PuzzleFormat, ASaveThatFailsHalfwayKeepsTheOldPuzzle) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> old = WriteSample(folder, PuzzleInfo{});
    Outcome<> written = Done{};
    {
        // Lives for this one save: the old file is written before it exists, and the folder is
        // inspected after it is destroyed.
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::Write, EIO, 2});
        written = WritePuzzleFile(folder / "sample.kdp", PuzzleInfo{}, SampleRecords());
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(written.message(), "Error: Cannot save puzzle file!");
    EXPECT_EQ(ReadBytes(folder / "sample.kdp"), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sample.kdp"});
}

TEST(PuzzleFormat, BlockCountMatchesTheSurfaceOfTheBox) {
    struct Case {
        int width, height, depth, blockCount;
    };
    // Blocks fill only the outer layer, and the hollow inside is two smaller along each edge. For
    // 5x4x3 that is 60 - 3 * 2 * 1 = 54, and for 16x16x16 it is 4096 - 2744 = 1352. An edge of 2
    // leaves no inside, so 16x2x16 keeps all 512.
    const Case cases[] = {{2, 2, 2, 8},   {3, 3, 3, 26},    {4, 3, 2, 24},     {5, 4, 3, 54},
                          {2, 16, 2, 64}, {16, 2, 16, 512}, {16, 16, 16, 1352}};
    for (const Case& c : cases) {
        EXPECT_EQ(BlockCount(c.width, c.height, c.depth), c.blockCount)
            << c.width << "x" << c.height << "x" << c.depth;
        EXPECT_EQ(BlockCount(c.width, c.height, c.depth),
                  c.width * c.height * c.depth - (c.width - 2) * (c.height - 2) * (c.depth - 2));
    }
}

TEST(PuzzleFormat, SidePictureSizesFollowTheResolutionsOfTheirEdges) {
    // Indexed by PuzzleSide. With width 512, height 256 and depth 128, sides 0 and 2 are width by
    // height, 1 and 3 depth by height, 4 and 5 width by depth. The three resolutions differ, so a
    // side that took the wrong edge would show.
    const PixelSize expected[SideCount] = {{512, 256}, {128, 256}, {512, 256},
                                           {128, 256}, {512, 128}, {512, 128}};
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_EQ(SidePictureSize(static_cast<PuzzleSide>(side), 512, 256, 128), expected[side])
            << SideName(static_cast<PuzzleSide>(side));
    }
}

TEST(PuzzleFormat, NewPuzzleHeaderHoldsTheDefaults) {
    ScratchFolder folder;
    PuzzleInfo info;
    info.versionNumber = 7; // the writer does not touch what it is handed
    const auto bytes = WriteSample(folder, info);
    // The checks below read up to offset 159, so a shorter file has to stop the test here.
    ASSERT_GE(bytes.size(), puzzleHeaderSize);

    EXPECT_EQ(Int32At(bytes, 0), 7);
    const std::vector<std::uint8_t> flags(bytes.begin() + 4, bytes.begin() + 12);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 1, 1, 1}));
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 12), "UserPuzzle");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 29), "Generic Kradin Puzzle");
    // The first byte after each text: 12 + 10 = 22 follows the name and 29 + 21 = 50 the
    // description.
    for (std::size_t offset : {std::size_t{12} + 10, std::size_t{29} + 21}) {
        EXPECT_EQ(bytes[offset], 0) << "text tails are zero at " << offset;
    }
    // The identity takes 33 bytes from 94 to 126. This filler byte puts the first number of the
    // box at 128, a multiple of four.
    EXPECT_EQ(bytes[127], 0);
    EXPECT_EQ(Int32At(bytes, 128), 3);
    EXPECT_EQ(Int32At(bytes, 140), 512);
    EXPECT_EQ(Int32At(bytes, 144), 512);
    EXPECT_EQ(Int32At(bytes, 148), 512);
    EXPECT_EQ(bytes[152], 0);
    EXPECT_EQ(bytes[153], 0);
    EXPECT_EQ(bytes[154], 0);
    EXPECT_EQ(bytes[155], 0);
    // The count belongs to the default 3x3x3 box: 27 - 1 = 26.
    EXPECT_EQ(Int32At(bytes, 156), 26);
}

TEST(PuzzleFormat, RecordsFollowTheHeaderInSideOrderAndNothingAfterThem) {
    ScratchFolder folder;
    const auto bytes = WriteSample(folder, PuzzleInfo{});
    std::size_t offset = puzzleHeaderSize;
    for (int side = 0; side < SideCount; ++side) {
        // An ASSERT, because offset advances by the expected length; after a wrong count the later
        // checks would read at the wrong places.
        ASSERT_EQ(Int32At(bytes, offset), 10 + side);
        offset += 4;
        EXPECT_EQ(bytes[offset], side);
        offset += static_cast<std::size_t>(10 + side);
    }
    // 160 + 6 * 4 + (10 + 11 + 12 + 13 + 14 + 15) = 259 bytes in all.
    EXPECT_EQ(offset, bytes.size());
}

TEST(PuzzleFormat, TextsAtFullLengthFillTheirFieldsAndLongerOnesAreCut) {
    PuzzleInfo info;
    // Exactly what fits: 16 characters in the 17-byte name and 64 in the 65-byte description,
    // which leaves the closing zeros at 28 and 93.
    info.name = std::string(16, 'N');
    info.description = std::string(64, 'D');
    const PuzzleHeader full = BuildPuzzleHeader(info);
    const auto bytes = EncodePuzzleHeader(full);
    for (std::size_t offset = 12; offset <= 27; ++offset) {
        EXPECT_EQ(bytes[offset], 'N');
    }
    EXPECT_EQ(bytes[28], 0);
    for (std::size_t offset = 29; offset <= 92; ++offset) {
        EXPECT_EQ(bytes[offset], 'D');
    }
    EXPECT_EQ(bytes[93], 0);
    EXPECT_EQ(InfoFromHeader(DecodePuzzleHeader(bytes.data())).name, info.name);
    EXPECT_EQ(InfoFromHeader(DecodePuzzleHeader(bytes.data())).description, info.description);

    info.name = std::string(20, 'x');
    EXPECT_EQ(FieldText(BuildPuzzleHeader(info).name), std::string(16, 'x'));
}

TEST(PuzzleFormat, VersionRuleOfTheEditor) {
    struct Case {
        int versionNumber;
        int compatible;
        bool accepted;
    };
    // Version 2 is the last one accepted on its own. Version 3 passes only with compatible set, so
    // 3 with 1 is accepted and 3 with 0 refused.
    const Case cases[] = {{1, 0, true}, {2, 0, true},  {1, 1, true},
                          {3, 1, true}, {3, 0, false}, {100, 0, false}};
    for (const Case& c : cases) {
        PuzzleHeader header = BuildPuzzleHeader(PuzzleInfo{});
        header.versionNumber = c.versionNumber;
        header.compatible = static_cast<std::uint8_t>(c.compatible);
        EXPECT_EQ(PassesVersionRule(header), c.accepted)
            << "version " << c.versionNumber << " compatible " << c.compatible;
    }
}

TEST(PuzzleFormat, CrtRandomGivesTheRunTimeLibrarySequence) {
    CrtRandom random;
    random.Seed(1);
    // What rand() of the Microsoft C run-time gives after srand(1). Its rule multiplies the state
    // by 214013, adds 2531011 and returns bits 16 to 30: the first state is 2745024, and 2745024 /
    // 65536 rounds down to 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) {
        EXPECT_EQ(random.Next(), value);
    }
}

// Runs its tests in UTC, because the expected hour digits would otherwise change with the
// machine's time zone. TZ belongs to the whole process, so it is put back for the tests that
// follow.
class PuzzleIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string, because setenv may invalidate the pointer from getenv. Nothing
        // stands for an unset TZ, which differs from an empty one.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

TEST_F(PuzzleIdTest, TimeDigitsThenADigitForEachByteBelow250) {
    // Wednesday 2026-12-16 15:04:05 UTC is in week 50, counting from the first Sunday.
    const std::time_t now = 1797433445;
    // The bytes of 250 and above are passed over, so a second fill gives the last three digits.
    ScriptedEntropy entropy({{7, 250, 18, 29, 255, 40, 251, 56, 61, 72, 83, 94, 105, 116, 127, 138},
                             {249, 0, 99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}});
    // In the first fill 7, 18, 29, 40, 56 and so on give their last digits, 7890612345678, with
    // 250, 255 and 251 skipped. The second adds 9, 0 and 9 from 249, 0 and 99. The 250 values
    // below the limit spread evenly over ten digits; the six above would favour 0 to 5. Each
    // request has to be for 16 bytes, even when three digits are missing, or ScriptedEntropy fails
    // it.
    const std::optional<std::string> id = MakePuzzleId(now, entropy);
    ASSERT_TRUE(id);
    // In pairs: week 50, month 12, day 16, year 26, time 15 04 05, and 03 for Wednesday with
    // Sunday as 0.
    EXPECT_EQ(id->substr(0, 16), "5012162615040503");
    EXPECT_EQ(id->substr(16), "7890612345678909");

    ScriptedEntropy dry({});
    EXPECT_EQ(MakePuzzleId(now, dry), std::nullopt) << "no bytes, no identity";
}

TEST_F(PuzzleIdTest, AThousandIdsMadeInOneSecondAllDiffer) {
    const std::time_t now = 1797433445;
    SystemEntropy entropy;
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const std::optional<std::string> id = MakePuzzleId(now, entropy);
        ASSERT_TRUE(id);
        ASSERT_EQ(id->size(), puzzleIdLength);
        EXPECT_EQ(id->find_first_not_of("0123456789"), std::string::npos) << *id;
        EXPECT_EQ(id->substr(0, 16), "5012162615040503") << *id;
        ids.insert(*id);
    }
    // The set drops duplicates, so a repeated identity would leave fewer than 1000. The time
    // digits are the same throughout, and only the 16 random digits keep the identities apart.
    EXPECT_EQ(ids.size(), 1000u);
    const std::optional<std::string> nextSecond = MakePuzzleId(now + 1, entropy);
    ASSERT_TRUE(nextSecond);
    EXPECT_EQ(nextSecond->substr(0, 16), "5012162615040603");
}

TEST(PuzzleFormat, WrittenFileReadsBackInBothReaders) {
    ScratchFolder folder;
    PuzzleInfo info;
    info.name = "Lanterns";
    info.description = "Six views of a harbour at night";
    info.puzzleId = std::string(32, '7');
    info.width = 4;
    info.height = 3;
    info.depth = 2;
    info.resolutionHeight = 256;
    info.optionSudoku = true;
    WriteSample(folder, info);

    for (auto reader : {ReadPuzzleForGame, ReadPuzzleForEditor}) {
        const PuzzleReadResult result = reader(folder / "sample.kdp");
        ASSERT_TRUE(result.ok()) << result.message();
        const PuzzleInfo read = InfoFromHeader(result->header);
        EXPECT_EQ(read.name, "Lanterns");
        EXPECT_EQ(read.description, info.description);
        EXPECT_EQ(read.puzzleId, info.puzzleId);
        EXPECT_EQ(read.resolutionHeight, 256);
        EXPECT_TRUE(read.optionSudoku);
        EXPECT_EQ(result->header.blockCount, 24);
        EXPECT_EQ(result->sidePictures, SampleRecords());
    }
    EXPECT_TRUE(ReadPuzzleHeaderForGame(folder / "sample.kdp").ok());

    // Only the listed sides keep their bytes. The others stay empty in their own places, so the
    // array is still indexed by side.
    const PuzzleSide shown[] = {SideTop, SideFront};
    const PuzzleReadResult some = ReadPuzzleSidesForGame(folder / "sample.kdp", shown);
    ASSERT_TRUE(some.ok()) << some.message();
    EXPECT_EQ(InfoFromHeader(some->header).name, "Lanterns");
    for (int side = 0; side < SideCount; ++side) {
        const bool kept = side == SideTop || side == SideFront;
        EXPECT_EQ(some->sidePictures[static_cast<std::size_t>(side)],
                  kept ? SampleRecords()[static_cast<std::size_t>(side)]
                       : std::vector<std::uint8_t>{})
            << SideName(static_cast<PuzzleSide>(side));
    }
}

TEST(PuzzleFormat, DamagedFilesAreRefusedWithAReason) {
    ScratchFolder folder;
    const PuzzleSide firstSide[] = {SideFront};
    const auto good = WriteSample(folder, PuzzleInfo{});
    const std::size_t firstRecord = puzzleHeaderSize;
    // The first two records take 4 + 10 and 4 + 11 bytes, so the third begins at 160 + 14 + 15 =
    // 189.
    const std::size_t thirdRecord = firstRecord + (4 + 10) + (4 + 11);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::optional<PuzzleReadError> game; // nothing: the reader accepts the file
        std::optional<PuzzleReadError> editor;
    };
    // Both readers check length, records and texts. Beyond that the game checks dimensions and
    // blockCount but not the version, while the editor checks the version but not the box. Texts
    // are overwritten up to their last byte, such as 17 bytes from offset 12, because a single
    // zero left would end them. Width 1 makes blockCount wrong too, yet the answer is
    // BadDimensions, so the dimensions are judged first.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, PuzzleReadError::TooShort,
         PuzzleReadError::TooShort},
        {"header cut short", [](auto& b) { b.resize(159); }, PuzzleReadError::TooShort,
         PuzzleReadError::TooShort},
        {"header alone", [](auto& b) { b.resize(160); }, PuzzleReadError::RecordMissing,
         PuzzleReadError::RecordMissing},
        {"byte count cut short", [&](auto& b) { b.resize(thirdRecord + 2); },
         PuzzleReadError::RecordMissing, PuzzleReadError::RecordMissing},
        {"zero byte count", [&](auto& b) { PutInt32(b, thirdRecord, 0); },
         PuzzleReadError::RecordBadLength, PuzzleReadError::RecordBadLength},
        {"negative byte count", [&](auto& b) { PutInt32(b, firstRecord, -4); },
         PuzzleReadError::RecordBadLength, PuzzleReadError::RecordBadLength},
        {"byte count past the end", [&](auto& b) { PutInt32(b, thirdRecord, 0x7fffffff); },
         PuzzleReadError::RecordPastEnd, PuzzleReadError::RecordPastEnd},
        {"last record cut short", [](auto& b) { b.pop_back(); }, PuzzleReadError::RecordPastEnd,
         PuzzleReadError::RecordPastEnd},
        {"name with no zero", [](auto& b) { std::memset(b.data() + 12, 'n', 17); },
         PuzzleReadError::TextNotEnded, PuzzleReadError::TextNotEnded},
        {"description with no zero", [](auto& b) { std::memset(b.data() + 29, 'd', 65); },
         PuzzleReadError::TextNotEnded, PuzzleReadError::TextNotEnded},
        {"identity with no zero", [](auto& b) { std::memset(b.data() + 94, '1', 33); },
         PuzzleReadError::TextNotEnded, PuzzleReadError::TextNotEnded},
        {"width 1", [](auto& b) { PutInt32(b, 128, 1); }, PuzzleReadError::BadDimensions, accepted},
        {"depth 17", [](auto& b) { PutInt32(b, 136, 17); }, PuzzleReadError::BadDimensions,
         accepted},
        {"blockCount off by one", [](auto& b) { PutInt32(b, 156, 27); },
         PuzzleReadError::BadBlockCount, accepted},
        {"newer version", [](auto& b) { PutInt32(b, 0, 3); }, accepted,
         PuzzleReadError::NewerVersion},
        {"newer but compatible", [](auto& b) { PutInt32(b, 0, 3), b[4] = 1; }, accepted, accepted},
        {"bytes after the sixth record", [](auto& b) { b.push_back(0); }, accepted, accepted},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        WriteBytes(folder / "damaged.kdp", bytes);
        const PuzzleReadResult game = ReadPuzzleForGame(folder / "damaged.kdp");
        const PuzzleReadResult editor = ReadPuzzleForEditor(folder / "damaged.kdp");
        EXPECT_EQ(Refusal(game), c.game) << c.what << ": " << game.message();
        EXPECT_EQ(Refusal(editor), c.editor) << c.what << ": " << editor.message();
        EXPECT_EQ(game.ok(), game.message().empty()) << c.what;
        // Reading a few sides refuses exactly what the game refuses, for the same reason.
        const PuzzleReadResult some = ReadPuzzleSidesForGame(folder / "damaged.kdp", firstSide);
        // One side is asked for, yet damage in the third and in the last record still counts, so
        // this reader has to go through all the records.
        EXPECT_EQ(Refusal(some), c.game) << c.what;
        EXPECT_EQ(some.message(), game.message()) << c.what;
    }
}

TEST(PuzzleFormat, ReasonsNameWhatIsWrong) {
    ScratchFolder folder;
    auto bytes = WriteSample(folder, PuzzleInfo{});
    PutInt32(bytes, 156, 27);
    WriteBytes(folder / "count.kdp", bytes);
    EXPECT_EQ(ReadPuzzleForGame(folder / "count.kdp").message(),
              "blockCount is 27 but a 3x3x3 box has 26");
    // The wrong blockCount is still in these bytes; the editor reports the version because it does
    // not check the count.
    PutInt32(bytes, 0, 3);
    WriteBytes(folder / "newer.kdp", bytes);
    EXPECT_EQ(ReadPuzzleForEditor(folder / "newer.kdp").message(),
              "Error: Puzzle file was created with a newer version of the editor and cannot be "
              "edited!");
    EXPECT_EQ(ReadPuzzleForGame(folder / "missing.kdp").message(),
              "Error: Cannot open puzzle file!");
    // The path exists but is a folder, which counts as CannotOpen and not as TooShort.
    EXPECT_EQ(Refusal(ReadPuzzleForGame(folder.path())), PuzzleReadError::CannotOpen);
}

TEST(PuzzleFormat, CatalogueReaderNeedsOnlyASoundHeader) {
    ScratchFolder folder;
    auto bytes = WriteSample(folder, PuzzleInfo{});
    // The full readers refuse this 160-byte file with RecordMissing; the header reader does
    // without the records.
    bytes.resize(puzzleHeaderSize);
    WriteBytes(folder / "header.kdp", bytes);
    EXPECT_TRUE(ReadPuzzleHeaderForGame(folder / "header.kdp").ok());
    bytes.pop_back();
    WriteBytes(folder / "short.kdp", bytes);
    EXPECT_EQ(Refusal(ReadPuzzleHeaderForGame(folder / "short.kdp")), PuzzleReadError::TooShort);
}

TEST(PuzzleFormat, FailedSaveKeepsTheOldFileAndLeavesNoTrace) {
    ScratchFolder folder;
    const auto before = WriteSample(folder, PuzzleInfo{});

    auto missingSide = SampleRecords();
    // An empty vector means that the side has no picture.
    missingSide[3].clear();
    Outcome<> written = WritePuzzleFile(folder / "sample.kdp", PuzzleInfo{}, missingSide);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.message(), "Error: At least one side does not have an image assigned!");
    EXPECT_EQ(ReadBytes(folder / "sample.kdp"), before);

    // A folder already has this name, so the save fails although its input is sound.
    std::filesystem::create_directory(folder / "taken.kdp");
    written = WritePuzzleFile(folder / "taken.kdp", PuzzleInfo{}, SampleRecords());
    EXPECT_FALSE(written);
    EXPECT_EQ(written.message(), "Error: Cannot save puzzle file!");
    EXPECT_FALSE(
        WritePuzzleFile(folder / "no-such-folder" / "x.kdp", PuzzleInfo{}, SampleRecords()));
    // No partial file is left beside the others, and the save into no-such-folder did not create
    // that folder.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"sample.kdp", "taken.kdp"}));
}

TEST(PuzzleFormat, SavingAgainReplacesTheFile) {
    ScratchFolder folder;
    WriteSample(folder, PuzzleInfo{});
    PuzzleInfo renamed;
    renamed.name = "Again";
    WriteSample(folder, renamed);
    EXPECT_EQ(InfoFromHeader(ReadPuzzleForGame(folder / "sample.kdp")->header).name, "Again");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sample.kdp"});
}

} // namespace
} // namespace kradin
