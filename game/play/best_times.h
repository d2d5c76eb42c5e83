#pragma once

#include "formats/puzzle_file.h"
#include "game/puzzle/shuffle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

inline constexpr const char* bestTimesFileName = "scores.kds";
inline constexpr std::int32_t maxBestTimes = 1000;
inline constexpr std::size_t bestTimeKeySize = 36;

// One record of "scores.kds", laid out exactly as stored.
struct BestTimeRecord {
    char key[bestTimeKeySize]; // the puzzleId, ended by a zero byte
    std::int32_t difficulty;
    std::int32_t moves;
    std::int32_t seconds; // whole seconds
};
static_assert(sizeof(BestTimeRecord) == 48);
static_assert(offsetof(BestTimeRecord, key) == 0);
static_assert(offsetof(BestTimeRecord, difficulty) == 36);
static_assert(offsetof(BestTimeRecord, moves) == 40);
static_assert(offsetof(BestTimeRecord, seconds) == 44);

inline constexpr std::size_t bestTimesCountSize = 4;

// The best time of every puzzle and difficulty finished so far, in table order; it never holds
// more than maxBestTimes records.
struct BestTimes {
    std::vector<BestTimeRecord> records;
    std::int32_t count() const { return static_cast<std::int32_t>(records.size()); }
};

// The puzzle identity as text: the header's field up to its zero byte (all 33 bytes if it has
// none), so that comparisons never run past the field.
std::string_view PuzzleIdText(const PuzzleHeader& header);

// Reads `gameFolder`/scores.kds; a missing or unreadable file gives an empty table. A damaged
// file never breaks the game: a count of 0 or below gives an empty table, at most 1000 records
// are taken, and never more than the file holds whole (a trailing partial record and anything
// after the counted records are ignored). Records are kept byte for byte as read: a key with no
// zero byte, or a difficulty outside 0..3, simply never matches a puzzle.
BestTimes LoadBestTimes(const std::filesystem::path& gameFolder);

// The table read from a file image, with the rules of LoadBestTimes.
BestTimes ParseBestTimes(const std::uint8_t* bytes, std::size_t size);

// The file image: the count, then every record.
std::vector<std::uint8_t> EncodeBestTimes(const BestTimes& table);

// The first record whose key equals puzzleId (byte for byte up to the key's zero byte) and
// whose difficulty matches; -1 when there is none.
int FindBestTime(const BestTimes& table, std::string_view puzzleId, Difficulty difficulty);

// The seconds of that record, or -1 (never finished).
std::int32_t BestSeconds(const BestTimes& table, std::string_view puzzleId, Difficulty difficulty);

// The play clock in whole seconds, truncated toward zero; a clock that cannot be a time (not a
// number, below zero or beyond the int32 range) is held to 0..INT32_MAX.
std::int32_t WholeSeconds(float gameSeconds);

enum class BestTimeOutcome {
    Added,     // first completion of this puzzle at this difficulty
    Improved,  // faster than the recorded time
    NotBetter, // the recorded time stands
    TableFull, // a new pair with 1000 records already held: not recorded
};

// Puts a finished game into the table. Only the time decides: a record is overwritten when its
// whole seconds are strictly greater than the exact gameSeconds (moves are stored with the time
// but never compared); a new pair is appended while fewer than 1000 records are held.
BestTimeOutcome UpdateBestTimes(BestTimes& table, std::string_view puzzleId, Difficulty difficulty,
                                std::int32_t moveCount, float gameSeconds);

// UpdateBestTimes, then writes the whole table to `gameFolder`/scores.kds whenever it holds a
// record, whether or not this game changed it. The new file replaces the old one only once it
// is complete, so a failed write never damages the recorded times. A failed write is not
// reported: the table in memory keeps the result and the next completion writes it again.
BestTimeOutcome RecordBestTime(BestTimes& table, const std::filesystem::path& gameFolder,
                               std::string_view puzzleId, Difficulty difficulty,
                               std::int32_t moveCount, float gameSeconds);

// "%i:%02i:%02i" of whole seconds: hours, minutes, seconds.
std::string TimeText(std::int32_t seconds);

// The best-time box: "Best Time\n" and the time, or "Best Time\nNot Finished" below 0.
std::string BestTimeText(std::int32_t bestSeconds);

} // namespace kradin
