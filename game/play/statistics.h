#pragma once

#include "formats/file_io.h"
#include "game/puzzle/shuffle.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

inline constexpr const char* statisticsFileName = "statistics.txt";
// The first line of the file; a file that starts with a later version is another program's to
// keep and is neither read nor rewritten.
inline constexpr std::string_view statisticsHeading = "kradin statistics ";
inline constexpr int statisticsVersion = 1;
// Records beyond these are not ours to keep: a file this large is not one the game wrote.
inline constexpr std::size_t maxStatisticsBytes = 4 * 1024 * 1024;
inline constexpr std::size_t maxStatisticsRecords = 20000;

// A player's figures for one puzzle (by identity) at one difficulty. The best time and the
// fewest moves are those of games finished without help; -1 until there is one.
struct PuzzleStatistics {
    std::string puzzleId;
    Difficulty difficulty = Difficulty::Easy;
    std::int32_t started = 0;
    std::int32_t finished = 0;
    std::int32_t unaided = 0;
    std::int32_t bestSeconds = -1;
    std::int32_t fewestMoves = -1;
    std::int32_t secondsPlayed = 0;
    std::string lastPlayed; // YYYY-MM-DD
    // The puzzle's name when last played, for a puzzle no longer in the list.
    std::string name;
    bool operator==(const PuzzleStatistics&) const = default;
};

struct Statistics {
    std::vector<PuzzleStatistics> records;
    // False for a file of a later version: it is left as it is.
    bool writable = true;
};

// The table read from a file image. Forgiving: a line that is not a whole record of this
// version is skipped (and so left out of the next write), as is a second record of a pair.
Statistics ParseStatistics(std::span<const std::uint8_t> bytes);
// The file image: the version line, then a line per record.
std::string StatisticsText(const Statistics& statistics);

// `gameFolder`/statistics.txt; an empty table when it is missing or unreadable.
Statistics LoadStatistics(const std::filesystem::path& gameFolder);
// Replaces the file whole, or leaves the old one as it was; a table of a later version's file
// writes nothing.
Outcome<WriteFileError> WriteStatistics(const std::filesystem::path& gameFolder,
                                        const Statistics& statistics);

// The record of a puzzle and difficulty; null when it was never played.
const PuzzleStatistics* FindStatistics(const Statistics& statistics, std::string_view puzzleId,
                                       Difficulty difficulty);

// Whether a puzzle identity can be kept in the file: a word of printable characters.
bool KeepableIdentity(std::string_view puzzleId);

// The day of a calendar time in the player's time zone, "YYYY-MM-DD".
std::string DayText(std::time_t calendarTime);

// What a game of a puzzle and difficulty is, for the table.
struct GamePlayed {
    std::string_view puzzleId;
    Difficulty difficulty = Difficulty::Easy;
    std::string_view name;
    std::string_view day;
};

// A new game started.
void CountGameStarted(Statistics& statistics, const GamePlayed& game);
// Seconds of play of a game left unfinished (saved or given up).
void CountTimePlayed(Statistics& statistics, const GamePlayed& game, std::int32_t seconds);

// What a finished game did to its record, as the completion screen tells it.
struct FinishRecorded {
    bool newBestTime = false;
    bool fewestMoves = false;
    std::int32_t solves = 0;
    bool operator==(const FinishRecorded&) const = default;
};
// A game finished in `moves` and `gameSeconds`, of which `secondsPlayed` in this sitting;
// `unaided` when no help was used.
FinishRecorded CountGameFinished(Statistics& statistics, const GamePlayed& game, std::int32_t moves,
                                 std::int32_t gameSeconds, std::int32_t secondsPlayed,
                                 bool unaided);

// "m:ss", or "h:mm:ss" from an hour on.
std::string ShortTimeText(std::int32_t seconds);
// The puzzle list's line: "Played 12, solved 5, best 3:21, fewest moves 412"; the best and the
// fewest moves only once a game was finished without help, after `between`.
std::string StatisticsLine(const PuzzleStatistics* record, std::string_view between = ", ");
// The completion screen's line: "New best time. Fewest moves yet. Solved 5 times."
std::string FinishLine(const FinishRecorded& finish);

} // namespace kradin
