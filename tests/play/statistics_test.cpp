/*
 * Tests play records on their way from text to memory and back, one record for each pair of puzzle
 * and difficulty. ParseStatistics turns text into a Statistics value, the Count functions change
 * that value in memory, and StatisticsText or WriteStatistics turns it into lines again. The
 * writable flag travels with the value and decides whether a write may replace the file. Damaged
 * input costs only its own line, and a failed write costs neither the old file nor the counts.
 */
#include "game/play/statistics.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kradin {
namespace {

constexpr const char* castleId = "01234567890123456789012345678901";
constexpr const char* bridgeId = "98765432109876543210987654321098";
// After the id and difficulty come games started, solved and solved unaided, best seconds, fewest
// moves, seconds played and the day. The name comes last because it may hold spaces, and it runs
// to the end of the line.
constexpr const char* castleLine =
    "01234567890123456789012345678901 hard 12 5 4 201 412 5400 2027-01-03 Old Castle";

// Callers pass temporary strings, which are gone when the result is examined, so the records have
// to own their text.
Statistics Parse(const std::string& text) {
    return ParseStatistics(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

GamePlayed Castle(std::string_view day = "2027-01-03") {
    return {castleId, Difficulty::Hard, "Old Castle", day};
}

TEST(PlayStatistics, ARecordLineIsReadWithEveryFigure) {
    const Statistics read = Parse(std::string("kradin statistics 1\n") + castleLine + "\n");
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0], (PuzzleStatistics{castleId, Difficulty::Hard, 12, 5, 4, 201, 412,
                                                 5400, "2027-01-03", "Old Castle"}));
    EXPECT_TRUE(read.writable);
    EXPECT_EQ(StatisticsText(read), std::string("kradin statistics 1\n") + castleLine + "\n");
}

// Each line after the version line, alone in a file: whether it is taken as a record.
TEST(PlayStatistics, ADamagedLineIsSkippedAndTheOthersKept) {
    // The figures have to agree as well as parse: the two bests are present exactly when unaided
    // is above 0, and unaided may not exceed solved. One space parts the fields, so a doubled
    // space spoils the line. A missing name or a trailing carriage return is accepted.
    const struct {
        const char* line;
        bool kept;
    } cases[] = {
        {castleLine, true},
        {"01234567890123456789012345678901 easy 1 0 0 - - 30 2027-01-03 ", true}, // no name
        {"01234567890123456789012345678901 easy 1 0 0 - - 30 2027-01-03", true},
        {"01234567890123456789012345678901 easy 1 0 0 - - 30 2027-01-03\r", true},
        {"01234567890123456789012345678901 easy 1 1 1 - - 30 2027-01-03 x", false}, // no best
        {"01234567890123456789012345678901 easy 1 1 0 9 9 30 2027-01-03 x",
         false}, // best, none won
        {"01234567890123456789012345678901 easy 1 1 2 9 9 30 2027-01-03 x", false}, // unaided > won
        {"01234567890123456789012345678901 brutal 1 0 0 - - 30 2027-01-03 x", false},
        {"01234567890123456789012345678901 easy -1 0 0 - - 30 2027-01-03 x", false},
        {"01234567890123456789012345678901 easy 1 0 0 - - 99999999999 2027-01-03 x", false},
        {"01234567890123456789012345678901 easy 1x 0 0 - - 30 2027-01-03 x", false},
        {"01234567890123456789012345678901 easy 1 0 0 - - 30 3 January x", false},
        {"01234567890123456789012345678901 easy 1 0 0 - - 30", false}, // cut short
        {"01234567890123456789012345678901  easy 1 0 0 - - 30 2027-01-03 x", false},
        {"0123456789012345678901234567890123 easy 1 0 0 - - 30 2027-01-03 x", false}, // too long
        {"", false},
        {"kradin statistics 1", false}, // a version line is only the first
    };
    // A good line follows each case, so a parser that stopped at the damage or swallowed the next
    // line would be caught.
    const std::string bridgeLine =
        "98765432109876543210987654321098 easy 2 0 0 - - 7 2026-12-30 B\n";
    for (const auto& c : cases) {
        const Statistics read =
            Parse(std::string("kradin statistics 1\n") + c.line + "\n" + bridgeLine);
        ASSERT_EQ(read.records.size(), c.kept ? 2u : 1u) << c.line;
        EXPECT_EQ(read.records.back().puzzleId, bridgeId) << "the line after " << c.line;
        if (!c.kept) {
            EXPECT_EQ(StatisticsText(read), "kradin statistics 1\n" + bridgeLine)
                << "a damaged line stays out of the next write: " << c.line;
        }
    }
}

// Only a version above 1 makes the file unwritable, and then its records are not taken either.
// With any other heading here the castle record is read and the file may be rewritten.
TEST(PlayStatistics, TheVersionLineDecidesWhetherTheFileIsOurs) {
    const struct {
        const char* heading;
        std::size_t records;
        bool writable;
    } cases[] = {
        {"kradin statistics 1\n", 1, true},
        {"", 1, true},                        // no version line: the records still count
        {"kradin statistics one\n", 1, true}, // a damaged version line is a damaged line
        {"kradin statistics 0\n", 1, true},   // an older file of ours
        {"kradin statistics 2\n", 0, false},  // a later program's: left as it is
        {"kradin statistics 900\n", 0, false},
    };
    for (const auto& c : cases) {
        const Statistics read = Parse(std::string(c.heading) + castleLine + "\n");
        EXPECT_EQ(read.records.size(), c.records) << c.heading;
        EXPECT_EQ(read.writable, c.writable) << c.heading;
    }
}

TEST(PlayStatistics, ALaterVersionsFileIsNeverRewritten) {
    test::ScratchFolder folder;
    const std::string later = std::string("kradin statistics 2\n") + castleLine + " more\n";
    test::WriteBytes(folder / statisticsFileName,
                     std::vector<std::uint8_t>(later.begin(), later.end()));
    Statistics statistics = LoadStatistics(folder.path());
    CountGameStarted(statistics, Castle());
    // Counting still works in memory, and the write returns true although it leaves the file
    // alone, so the caller sees no failure.
    ASSERT_TRUE(WriteStatistics(folder.path(), statistics));
    const std::vector<std::uint8_t> kept = test::ReadBytes(folder / statisticsFileName);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), later);
}

TEST(PlayStatistics, ASecondRecordOfAPairIsDropped) {
    const Statistics read = Parse(std::string(castleLine) + "\n" +
                                  "01234567890123456789012345678901 hard 1 0 0 - - 1 2027-01-04 "
                                  "Old Castle\n");
    // The first record wins whole: the counts are not added up, so started stays 12 and becomes
    // neither 13 nor 1.
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].started, 12);
}

TEST(PlayStatistics, UnaidedGamesSetTheBestTimeAndTheFewestMovesEachOnItsOwn) {
    Statistics statistics;
    CountGameStarted(statistics, Castle("2027-01-01"));
    // Finished with help: a solve, its time played, but no best.
    EXPECT_EQ(CountGameFinished(statistics, Castle("2027-01-01"), 50, 100, 100, false),
              (FinishRecorded{false, false, 1}));
    // Moves and seconds are judged apart: 500 moves in 200 seconds beats the best of 300 seconds
    // but leaves fewest at 400, and 300 moves in 250 seconds then does the reverse. That the first
    // row sets 300 and 400 also shows that the aided game, with 50 moves and 100 seconds, left no
    // best behind.
    const struct {
        std::int32_t moves;
        std::int32_t seconds;
        FinishRecorded told;
        std::int32_t best;
        std::int32_t fewest;
    } games[] = {
        {400, 300, {false, false, 2}, 300, 400}, // the first unaided game beats nothing
        {500, 200, {true, false, 3}, 200, 400},  {300, 250, {false, true, 4}, 200, 300},
        {300, 200, {false, false, 5}, 200, 300}, // equal is not better
        {100, 100, {true, true, 6}, 100, 100},
    };
    for (const auto& game : games) {
        CountGameStarted(statistics, Castle());
        EXPECT_EQ(CountGameFinished(statistics, Castle(), game.moves, game.seconds, 10, true),
                  game.told)
            << game.moves << " moves in " << game.seconds;
        const PuzzleStatistics* record = FindStatistics(statistics, castleId, Difficulty::Hard);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->bestSeconds, game.best);
        EXPECT_EQ(record->fewestMoves, game.fewest);
    }
    CountTimePlayed(statistics, Castle(), 45);
    const PuzzleStatistics& record = statistics.records.at(0);
    // The seconds played are 100 from the aided game, 10 from each of the five others and 45 more,
    // 195 in all. They are passed apart from the solving time, so the 300 or 200 of a game does
    // not enter the sum. The day has moved on from the first game's.
    EXPECT_EQ(record, (PuzzleStatistics{castleId, Difficulty::Hard, 6, 6, 5, 100, 100,
                                        100 + 5 * 10 + 45, "2027-01-03", "Old Castle"}));
    EXPECT_EQ(FindStatistics(statistics, castleId, Difficulty::Easy), nullptr)
        << "each difficulty has a record of its own";
    EXPECT_EQ(StatisticsLine(&record), "Played 6, solved 6, best 1:40, fewest moves 100");
}

TEST(PlayStatistics, WhatIsWrittenIsReadBackTheSame) {
    Statistics statistics;
    CountGameStarted(statistics, Castle());
    CountGameFinished(statistics, Castle(), 12, 4000, 4000, true);
    // A name with a line break would make two lines of one record.
    CountGameStarted(statistics, {bridgeId, Difficulty::Easy, "Two\nLines", "2026-12-30"});
    // A space parts the fields, so this id would split in two when read back.
    CountGameStarted(statistics, {"has space", Difficulty::Easy, "x", "2026-12-30"});
    ASSERT_EQ(statistics.records.size(), 2u) << "an identity that cannot be written is not kept";
    EXPECT_EQ(statistics.records[1].name, "Two Lines");
    const std::string text = StatisticsText(statistics);
    const Statistics read = Parse(text);
    EXPECT_EQ(read.records, statistics.records);
    EXPECT_EQ(StatisticsText(read), text);
    // A name read with a control character in it is written without, and then reads the same.
    const Statistics odd =
        Parse("01234567890123456789012345678901 easy 1 0 0 - - 30 2027-01-03 a\tb\r\r\n");
    ASSERT_EQ(odd.records.size(), 1u);
    // The last carriage return belongs to the line ending and is dropped. The tab and the other
    // carriage return each become a space, which leaves one at the end of the name.
    EXPECT_EQ(odd.records[0].name, "a b ");
    EXPECT_EQ(StatisticsText(Parse(StatisticsText(odd))), StatisticsText(odd));
}

TEST(PlayStatistics, AFailedWriteKeepsTheOldFileAndTheCountsInMemory) {
    test::ScratchFolder folder;
    Statistics statistics;
    CountGameStarted(statistics, Castle());
    ASSERT_TRUE(WriteStatistics(folder.path(), statistics));
    const std::vector<std::uint8_t> written = test::ReadBytes(folder / statisticsFileName);
    // The finish makes memory differ from the file; without it, an unchanged file below would
    // prove nothing.
    CountGameFinished(statistics, Castle(), 12, 60, 60, true);
    for (const test::WriteStep step :
         {test::WriteStep::CreateTemporary, test::WriteStep::Write, test::WriteStep::Rename}) {
        // The fault lasts for one pass, until this object goes out of scope, so the write after
        // the loop meets none.
        test::FailingWriteSteps steps(test::WriteFault{step, EIO});
        EXPECT_FALSE(WriteStatistics(folder.path(), statistics)) << test::WriteStepName(step);
        EXPECT_EQ(test::ReadBytes(folder / statisticsFileName), written)
            << test::WriteStepName(step);
        // No temporary file may be left behind, whichever step failed.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{statisticsFileName});
    }
    ASSERT_TRUE(WriteStatistics(folder.path(), statistics));
    EXPECT_EQ(LoadStatistics(folder.path()).records, statistics.records);
}

TEST(PlayStatistics, TheLinesTellTheFigures) {
    EXPECT_EQ(StatisticsLine(nullptr), "Played 0, solved 0");
    // -1 marks a missing best in memory, where the file has a dash. With no unaided solve the line
    // ends after the solves.
    PuzzleStatistics record{castleId, Difficulty::Hard, 12, 5, 0, -1, -1, 0, "2027-01-03", ""};
    EXPECT_EQ(StatisticsLine(&record), "Played 12, solved 5");
    record.unaided = 4;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Minutes are padded to two digits only when
    // hours stand before them.
    record.bestSeconds = 3725;
    record.fewestMoves = 412;
    EXPECT_EQ(StatisticsLine(&record), "Played 12, solved 5, best 1:02:05, fewest moves 412");
    EXPECT_EQ(FinishLine({false, false, 1}), "Solved for the first time.");
    EXPECT_EQ(FinishLine({true, true, 5}), "New best time. Fewest moves yet. Solved 5 times.");
    EXPECT_EQ(FinishLine({false, true, 2}), "Fewest moves yet. Solved 2 times.");
    EXPECT_EQ(ShortTimeText(201), "3:21");
    EXPECT_EQ(ShortTimeText(59), "0:59");
}

} // namespace
} // namespace kradin
