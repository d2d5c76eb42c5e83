/*
 * Keeps the fastest finish for each pair of puzzle and difficulty in a table that has the same
 * byte layout in memory as on disk. Loading reads a bounded stretch of the file and parses it; a
 * finished game is looked up by linear search, then replaces a record, is turned down or is
 * appended, after which the whole table is encoded and written back. No state is held here: the
 * caller owns the table and passes it to each call. The functions at the end turn stored seconds
 * into the text shown to the player.
 */
#include "game/play/best_times.h"

#include "formats/field_text.h"
#include "formats/file_io.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kradin {

static_assert(std::endian::native == std::endian::little,
              "scores.kds is copied to and from memory as little-endian records");

namespace {

constexpr std::size_t recordSize = sizeof(BestTimeRecord);

// Key = the puzzleId, zero-filled to the end of the field (always leaving a zero byte).
void SetRecord(BestTimeRecord& record, std::string_view puzzleId, Difficulty difficulty,
               std::int32_t moveCount, float gameSeconds) {
    // Also clears whatever a loaded record held after its key's zero byte, so the bytes written
    // back depend on the id alone.
    std::memset(record.key, 0, bestTimeKeySize);
    // At most 35 characters fit. A longer id would be cut and FindBestTime would no longer match
    // it; ids from PuzzleIdText stay within 33 bytes.
    std::memcpy(record.key, puzzleId.data(), std::min(puzzleId.size(), bestTimeKeySize - 1));
    record.difficulty = static_cast<std::int32_t>(difficulty);
    record.moves = moveCount;
    record.seconds = WholeSeconds(gameSeconds);
}

} // namespace

std::string_view PuzzleIdText(const PuzzleHeader& header) {
    return FieldText(header.puzzleId);
}

BestTimes ParseBestTimes(const std::uint8_t* bytes, std::size_t size) {
    BestTimes table;
    if (size < bestTimesCountSize) {
        return table;
    }
    std::int32_t count = 0;
    // Copied rather than read through a cast pointer, because the buffer need not be aligned for
    // an int32.
    std::memcpy(&count, bytes, sizeof count);
    // The smallest of three limits wins. A 150-byte file holds (150 - 4) / 48 = 3 whole records
    // with 2 bytes over, so a count of 5 takes 3 and a count of 2 takes 2. A negative count is
    // raised to 0 before the cast, which would otherwise make it a huge size.
    const std::size_t whole = (size - bestTimesCountSize) / recordSize;
    const std::size_t taken = std::min({static_cast<std::size_t>(std::max(count, 0)),
                                        static_cast<std::size_t>(maxBestTimes), whole});
    table.records.resize(taken);
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (taken > 0) {
        std::memcpy(table.records.data(), bytes + bestTimesCountSize, taken * recordSize);
    }
    return table;
}

BestTimes LoadBestTimes(const std::filesystem::path& gameFolder) {
    // The read stops at 4 + 1000 * 48 = 48004 bytes, the most ParseBestTimes can use.
    const auto bytes = ReadFileBytes(gameFolder / bestTimesFileName,
                                     bestTimesCountSize + maxBestTimes * recordSize);
    if (!bytes) {
        return {};
    }
    return ParseBestTimes(bytes->data(), bytes->size());
}

std::vector<std::uint8_t> EncodeBestTimes(const BestTimes& table) {
    const std::int32_t count = table.count();
    std::vector<std::uint8_t> bytes(bestTimesCountSize + table.records.size() * recordSize);
    std::memcpy(bytes.data(), &count, sizeof count);
    if (!table.records.empty()) {
        std::memcpy(bytes.data() + bestTimesCountSize, table.records.data(),
                    table.records.size() * recordSize);
    }
    return bytes;
}

int FindBestTime(const BestTimes& table, std::string_view puzzleId, Difficulty difficulty) {
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        const BestTimeRecord& record = table.records[i];
        // Compared as plain integers, so a stored difficulty outside the enum needs no conversion
        // and just fails to match.
        if (record.difficulty == static_cast<std::int32_t>(difficulty) &&
            FieldText(record.key) == puzzleId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::int32_t BestSeconds(const BestTimes& table, std::string_view puzzleId, Difficulty difficulty) {
    const int found = FindBestTime(table, puzzleId, difficulty);
    return found < 0 ? -1 : table.records[found].seconds;
}

std::int32_t WholeSeconds(float gameSeconds) {
    // 2^31 is the first float beyond the int32 range.
    constexpr float limit = 2147483648.0f;
    // Written as a negated test so that a NaN, which fails every comparison, also gives 0 instead
    // of reaching the cast, where its conversion would be undefined.
    if (!(gameSeconds > 0.0f)) {
        return 0;
    }
    if (gameSeconds >= limit) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(gameSeconds);
}

BestTimeOutcome UpdateBestTimes(BestTimes& table, std::string_view puzzleId, Difficulty difficulty,
                                std::int32_t moveCount, float gameSeconds) {
    const int found = FindBestTime(table, puzzleId, difficulty);
    if (found >= 0) {
        BestTimeRecord& record = table.records[found];
        // Whole recorded seconds against the exact time: 100 is beaten by 99.6, not by 100.7.
        if (static_cast<double>(record.seconds) > static_cast<double>(gameSeconds)) {
            // The time is stored cut to whole seconds: after 99.6 is kept as 99, another 99.6 is
            // not better, since 99 is not above 99.6.
            SetRecord(record, puzzleId, difficulty, moveCount, gameSeconds);
            return BestTimeOutcome::Improved;
        }
        return BestTimeOutcome::NotBetter;
    }
    // Tested only after the search, so a full table still lets the pairs it holds improve.
    if (table.count() >= maxBestTimes) {
        return BestTimeOutcome::TableFull;
    }
    SetRecord(table.records.emplace_back(), puzzleId, difficulty, moveCount, gameSeconds);
    return BestTimeOutcome::Added;
}

BestTimeOutcome RecordBestTime(BestTimes& table, const std::filesystem::path& gameFolder,
                               std::string_view puzzleId, Difficulty difficulty,
                               std::int32_t moveCount, float gameSeconds) {
    const BestTimeOutcome outcome =
        UpdateBestTimes(table, puzzleId, difficulty, moveCount, gameSeconds);
    if (table.count() > 0) {
        const std::vector<std::uint8_t> bytes = EncodeBestTimes(table);
        static_cast<void>(
            WriteFileReplacing(gameFolder / bestTimesFileName, bytes.data(), bytes.size()));
    }
    return outcome;
}

std::string TimeText(std::int32_t seconds) {
    char text[32];
    // 3725 seconds give 1, 62 % 60 = 2 and 5: "1:02:05". Hours have no upper bound; the largest
    // int32 gives "596523:14:07", which fits the buffer.
    std::snprintf(text, sizeof text, "%i:%02i:%02i", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

std::string BestTimeText(std::int32_t bestSeconds) {
    // Zero is a real time, a game finished within its first second, so only negative values mean
    // that there is none.
    if (bestSeconds < 0) {
        return Translate("Best Time\nNot Finished");
    }
    return Translate("Best Time\n") + TimeText(bestSeconds);
}

} // namespace kradin
