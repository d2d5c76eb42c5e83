/*
 * Checks the table of best times both in memory and as the bytes of scores.kds, a 4-byte count
 * followed by 48-byte records. Tables are filled by hand through Record or by the update calls,
 * then read back through the lookups or from a scratch folder. UpdateBestTimes changes just the
 * table, while RecordBestTime also writes it to a folder, and the outcome of both tells what
 * happened to the table. A record is found by key and difficulty together, and its time is kept in
 * whole seconds.
 */
#include "game/play/best_times.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kradin {
namespace {

// Both ids have 32 characters, fewer than the 36 bytes of a key, so a stored id is followed by
// four zero bytes.
constexpr const char* castleId = "01234567890123456789012345678901";
constexpr const char* bridgeId = "98765432109876543210987654321098";

// Builds a record from zeroed memory, so a key shorter than the field ends in zero bytes. A key
// that fills the field is copied without a terminator, which the lookup test uses on purpose.
BestTimeRecord Record(std::string_view key, Difficulty difficulty, std::int32_t seconds,
                      std::int32_t moves = 0) {
    BestTimeRecord record{};
    std::memcpy(record.key, key.data(), std::min(key.size(), bestTimeKeySize));
    record.difficulty = static_cast<std::int32_t>(difficulty);
    record.moves = moves;
    record.seconds = seconds;
    return record;
}

TEST(PlayBestTimes, RecordWritesTheTableAsStored) {
    test::ScratchFolder folder;
    BestTimes table;
    table.records.push_back(Record(bridgeId, Difficulty::Easy, 500, 80));
    // Bytes after a key's zero are written back as they were.
    table.records[0].key[35] = 'x';

    EXPECT_EQ(RecordBestTime(table, folder.path(), castleId, Difficulty::Hard, 57, 3725.9f),
              BestTimeOutcome::Added);

    const std::vector<std::uint8_t> bytes = test::ReadBytes(folder / "scores.kds");
    // The count takes 4 bytes and each record 48: the key at 0, the difficulty at 36, the moves at
    // 40 and the seconds at 44. Two records make 100 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 * 48u);
    EXPECT_EQ(test::Int32At(bytes, 0), 2);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + 32), bridgeId);
    EXPECT_EQ(bytes[4 + 35], 'x');
    EXPECT_EQ(test::Int32At(bytes, 4 + 44), 500);
    const std::size_t second = 4 + 48;
    EXPECT_EQ(std::string(bytes.begin() + second, bytes.begin() + second + 32), castleId);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + second + 32, bytes.begin() + second + 36),
              std::vector<std::uint8_t>(4, 0));
    EXPECT_EQ(test::Int32At(bytes, second + 36), 2);
    EXPECT_EQ(test::Int32At(bytes, second + 40), 57);
    // The fraction of 3725.9 is dropped, not rounded up.
    EXPECT_EQ(test::Int32At(bytes, second + 44), 3725);

    const BestTimes loaded = LoadBestTimes(folder.path());
    // Encoding the loaded table must give the same bytes again, including the 'x' behind the first
    // key's zero.
    EXPECT_EQ(EncodeBestTimes(loaded), bytes);
    EXPECT_EQ(BestSeconds(loaded, castleId, Difficulty::Hard), 3725);
}

TEST(PlayBestTimes, LookupTakesTheFirstRecordOfTheSameKeyAndDifficulty) {
    BestTimes table;
    table.records = {
        Record("abc", Difficulty::Easy, 10),
        Record("abc", Difficulty::Hard, 20),
        Record("abc", Difficulty::Hard, 30),
        Record("ABC", Difficulty::Medium, 40),
        Record("abcd", Difficulty::Impossible, 50),
        Record(std::string(36, '7'), Difficulty::Easy, 60), // a key with no zero byte
    };
    table.records[0].key[10] = 'z'; // after the zero: not significant

    struct Case {
        std::string_view id;
        Difficulty difficulty;
        std::int32_t seconds;
    };
    // Keys match by case and whole length: "Abc" and "ab" find nothing, nor does a run of sevens
    // shorter than the stored 36. Where no record has both the key and the difficulty, the answer
    // is -1.
    const Case cases[] = {
        {"abc", Difficulty::Easy, 10},
        {"abc", Difficulty::Hard, 20},
        {"abc", Difficulty::Medium, -1},
        {"ABC", Difficulty::Medium, 40},
        {"Abc", Difficulty::Medium, -1},
        {"abc", Difficulty::Impossible, -1},
        {"abcd", Difficulty::Impossible, 50},
        {"ab", Difficulty::Easy, -1},
        {std::string_view("777777777777777777777777777777777"), Difficulty::Easy, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BestSeconds(table, c.id, c.difficulty), c.seconds)
            << c.id << " at " << static_cast<int>(c.difficulty);
    }
    // The result is an index into records. Records 1 and 2 are both "abc" at Hard, and the earlier
    // one wins.
    EXPECT_EQ(FindBestTime(table, "abc", Difficulty::Hard), 1);
    EXPECT_EQ(BestSeconds(BestTimes{}, "abc", Difficulty::Easy), -1);
}

TEST(PlayBestTimes, OnlyAStrictlyFasterTimeReplacesTheRecord) {
    struct Case {
        float gameSeconds;
        BestTimeOutcome outcome;
        std::int32_t seconds;
        std::int32_t moves;
    };
    // Times are compared after the fraction is dropped: 99.6 becomes 99 and beats 100, while 100.7
    // becomes 100 and only ties. An improvement replaces the moves too, even where the old count
    // was lower or higher, and a tie keeps both old values. Zero seconds is a valid best time.
    const Case cases[] = {
        {99.6f, BestTimeOutcome::Improved, 99, 7},
        {100.0f, BestTimeOutcome::NotBetter, 100, 300},
        {100.7f, BestTimeOutcome::NotBetter, 100, 300},
        {0.4f, BestTimeOutcome::Improved, 0, 7},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh table, or the first improvement would change what the
        // later ones are compared with.
        BestTimes table;
        table.records = {Record(castleId, Difficulty::Hard, 100, 300)};
        EXPECT_EQ(UpdateBestTimes(table, castleId, Difficulty::Hard, 7, c.gameSeconds), c.outcome)
            << c.gameSeconds;
        ASSERT_EQ(table.count(), 1);
        EXPECT_EQ(table.records[0].seconds, c.seconds) << c.gameSeconds;
        EXPECT_EQ(table.records[0].moves, c.moves) << c.gameSeconds;
    }
}

TEST(PlayBestTimes, EachDifficultyHasItsOwnRecordUntilTheTableIsFull) {
    BestTimes table;
    EXPECT_EQ(UpdateBestTimes(table, castleId, Difficulty::Easy, 10, 50.0f),
              BestTimeOutcome::Added);
    EXPECT_EQ(UpdateBestTimes(table, castleId, Difficulty::Hard, 20, 70.0f),
              BestTimeOutcome::Added);
    EXPECT_EQ(BestSeconds(table, castleId, Difficulty::Easy), 50);
    EXPECT_EQ(BestSeconds(table, castleId, Difficulty::Hard), 70);

    // resize keeps the two castle records and fills the rest with copies of one bridge record at
    // Medium. Bridge at Easy is then a new pair with no room left, while castle at Hard can still
    // be improved in place, from 70 to 60.
    table.records.resize(maxBestTimes, Record(bridgeId, Difficulty::Medium, 5));
    EXPECT_EQ(UpdateBestTimes(table, bridgeId, Difficulty::Easy, 1, 1.0f),
              BestTimeOutcome::TableFull);
    EXPECT_EQ(table.count(), maxBestTimes);
    EXPECT_EQ(UpdateBestTimes(table, castleId, Difficulty::Hard, 30, 60.5f),
              BestTimeOutcome::Improved);
    EXPECT_EQ(BestSeconds(table, castleId, Difficulty::Hard), 60);
}

TEST(PlayBestTimes, DamagedFilesGiveWhatTheyHoldWhole) {
    // Makes a file with the given count and that many bytes of records, whether or not the two
    // agree. Each whole record gets its own index as its seconds, and a tail shorter than 48 bytes
    // stays zero.
    auto file = [](std::int32_t count, std::size_t recordBytes) {
        std::vector<std::uint8_t> bytes(4 + recordBytes, 0);
        test::PutInt32(bytes, 0, count);
        for (std::size_t i = 0; i + 48 <= recordBytes; i += 48) {
            bytes[4 + i] = 'k'; // key "k"
            test::PutInt32(bytes, 4 + i + 44, static_cast<std::int32_t>(i / 48));
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t count;
    };
    // The number loaded is the smallest of the count, the whole records present and the table's
    // limit. A count of 3 over 2 * 48 + 20 bytes gives 2, the 20 odd bytes being dropped, and 1200
    // over 1001 records gives 1000.
    const Case cases[] = {
        {"empty file", {}, 0},
        {"count cut short", {2, 0}, 0},
        {"negative count", file(-1, 2 * 48), 0},
        {"count beyond the records", file(3, 2 * 48 + 20), 2},
        {"more records than counted", file(1, 2 * 48), 1},
        {"count above the table's size", file(1200, 1001 * 48), 1000},
    };
    test::ScratchFolder folder;
    for (const Case& c : cases) {
        test::WriteBytes(folder / "scores.kds", c.bytes);
        const BestTimes table = LoadBestTimes(folder.path());
        ASSERT_EQ(table.count(), c.count) << c.what;
        for (std::int32_t i = 0; i < table.count(); ++i) {
            // Seconds equal to the index show that records are kept from the start of the file and
            // in their order.
            EXPECT_EQ(table.records[i].seconds, i) << c.what;
        }
    }
    EXPECT_EQ(LoadBestTimes(folder / "no such folder").count(), 0);
}

TEST(PlayBestTimes, AFailedWriteStillUpdatesTheTable) {
    test::ScratchFolder folder;
    BestTimes table;
    EXPECT_EQ(RecordBestTime(table, folder / "missing", castleId, Difficulty::Easy, 5, 12.0f),
              BestTimeOutcome::Added);
    EXPECT_EQ(BestSeconds(table, castleId, Difficulty::Easy), 12);
    // The missing folder is not created by the attempt to write into it.
    EXPECT_TRUE(folder.Entries().empty());

    // A rename the disk refuses keeps the times recorded before; the next completion writes both.
    ASSERT_EQ(RecordBestTime(table, folder.path(), castleId, Difficulty::Easy, 5, 12.0f),
              BestTimeOutcome::NotBetter);
    // The call above wrote the file although 12 seconds only tied with the record already in
    // memory, so a time whose write failed earlier still reaches the disk.
    const std::vector<std::uint8_t> recorded = test::ReadBytes(folder / "scores.kds");
    {
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::Rename, EIO});
        EXPECT_EQ(RecordBestTime(table, folder.path(), castleId, Difficulty::Hard, 1, 30.0f),
                  BestTimeOutcome::Added);
    }
    EXPECT_EQ(BestSeconds(table, castleId, Difficulty::Hard), 30);
    EXPECT_EQ(test::ReadBytes(folder / "scores.kds"), recorded);
    // The refused rename leaves no second file beside the old one.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"scores.kds"});
}

TEST(PlayBestTimes, TimesAreShownAsHoursMinutesSeconds) {
    EXPECT_EQ(TimeText(3725), "1:02:05");
    EXPECT_EQ(TimeText(0), "0:00:00");
    EXPECT_EQ(TimeText(36000 + 59), "10:00:59");
    EXPECT_EQ(BestTimeText(3725), "Best Time\n1:02:05");
    // -1 is what BestSeconds gives when there is no record, so its result can be passed on
    // directly.
    EXPECT_EQ(BestTimeText(-1), "Best Time\nNot Finished");
    EXPECT_EQ(WholeSeconds(3725.9f), 3725);
    EXPECT_EQ(WholeSeconds(-2.0f), 0);
    // 1e20 does not fit in 32 bits, and converting it directly would be undefined, so the largest
    // value is expected. Negative times become 0.
    EXPECT_EQ(WholeSeconds(1e20f), 2147483647);
}

TEST(PlayBestTimes, PuzzleIdTextStopsAtTheField) {
    PuzzleHeader header{};
    std::memcpy(header.puzzleId, castleId, 32);
    EXPECT_EQ(PuzzleIdText(header), castleId);
    // With no zero byte anywhere in the field, the text must still end, at 33 characters.
    std::memset(header.puzzleId, '5', sizeof header.puzzleId);
    EXPECT_EQ(PuzzleIdText(header), std::string(33, '5'));
}

} // namespace
} // namespace kradin
