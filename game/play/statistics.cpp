/*
 * Keeps a table of play figures for each pair of puzzle and difficulty, and turns it into text and
 * back. LoadStatistics reads the file into memory, the counting functions change the table through
 * RecordOf, which finds or makes the record, and WriteStatistics puts the whole table back.
 * ParseRecord refuses a line whose figures contradict each other, so the counting code has to keep
 * the same rules or a record is lost on the next load. The writable flag travels with the table
 * from the parse to the write.
 */
#include "game/play/statistics.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace kradin {

namespace {

// A word's index is the numeric value of its Difficulty, so the order here must follow the enum.
// The words are also what the file holds: changing one makes existing lines unreadable.
constexpr std::array<std::string_view, 4> difficultyWords = {"easy", "medium", "hard",
                                                             "impossible"};
// A puzzle identity is 32 digits; the header's field holds at most 33 characters.
constexpr std::size_t maxIdentityLength = 33;
constexpr std::string_view noFigure = "-";
// Identity, difficulty, started, finished, unaided, best, fewest, seconds played and day. The name
// comes last because it may hold spaces itself.
constexpr std::size_t fieldsBeforeName = 9;

std::optional<Difficulty> ParseDifficulty(std::string_view word) {
    for (std::size_t i = 0; i < difficultyWords.size(); ++i) {
        if (word == difficultyWords[i]) {
            return static_cast<Difficulty>(i);
        }
    }
    return std::nullopt;
}

std::string_view DifficultyWord(Difficulty difficulty) {
    const auto index = static_cast<std::size_t>(difficulty);
    return index < difficultyWords.size() ? difficultyWords[index] : difficultyWords[0];
}

// The whole text must be one number from zero up. from_chars stops at the first stray character,
// so "12x" ends early and is refused, as are "+5", a leading space and a value too large for 32
// bits.
std::optional<std::int32_t> ParseCount(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// A figure that may be missing: "-" is -1.
std::optional<std::int32_t> ParseFigure(std::string_view text) {
    // A literal "-1" is refused by ParseCount, which leaves the dash as the one way to write a
    // missing figure.
    return text == noFigure ? std::optional<std::int32_t>(-1) : ParseCount(text);
}

std::string FigureText(std::int32_t figure) {
    return figure < 0 ? std::string(noFigure) : std::to_string(figure);
}

// Checks the shape and not the calendar: four digits, two and two, with dashes between. So
// 0000-00-00 passes, which lets a record without a known day be read back.
bool IsDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

// A line holds one record: a name keeps no line break or other control character.
std::string PlainName(std::string_view name) {
    std::string plain(name);
    // The cast matters where char is signed: the bytes of a UTF-8 letter are negative there, would
    // compare below 0x20 and be turned into spaces.
    std::replace_if(
        plain.begin(), plain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; },
        ' ');
    return plain;
}

// The fields of a record line split at single spaces, the name the rest of it.
struct RecordFields {
    std::array<std::string_view, fieldsBeforeName> fields;
    std::string_view name;
};

// The returned views point into the given line, so its characters must outlive the result. Two
// spaces in a row make an empty field, which refuses the line.
std::optional<RecordFields> SplitRecord(std::string_view line) {
    RecordFields split;
    for (std::size_t i = 0; i < fieldsBeforeName; ++i) {
        const auto space = line.find(' ');
        split.fields[i] = line.substr(0, space);
        if (split.fields[i].empty()) {
            return std::nullopt;
        }
        if (space == std::string_view::npos) {
            // Running out of spaces is accepted only at the ninth field, where it means that the
            // name is empty.
            if (i + 1 < fieldsBeforeName) {
                return std::nullopt;
            }
            line = {};
        } else {
            line.remove_prefix(space + 1);
        }
    }
    split.name = line;
    return split;
}

std::optional<PuzzleStatistics> ParseRecord(std::string_view line) {
    const auto split = SplitRecord(line);
    if (!split || !KeepableIdentity(split->fields[0])) {
        return std::nullopt;
    }
    const auto difficulty = ParseDifficulty(split->fields[1]);
    const auto started = ParseCount(split->fields[2]);
    const auto finished = ParseCount(split->fields[3]);
    const auto unaided = ParseCount(split->fields[4]);
    const auto best = ParseFigure(split->fields[5]);
    const auto fewest = ParseFigure(split->fields[6]);
    const auto played = ParseCount(split->fields[7]);
    // Best time and fewest moves must be there exactly when an unaided game was counted: unaided 2
    // with best "-" is refused, and so is unaided 0 with best 95. CountGameFinished relies on
    // this, since it takes an unaided count of 0 to mean that there is no figure to beat.
    if (!difficulty || !started || !finished || !unaided || !best || !fewest || !played ||
        !IsDay(split->fields[8]) || *unaided > *finished || (*unaided > 0) != (*best >= 0) ||
        (*unaided > 0) != (*fewest >= 0)) {
        return std::nullopt;
    }
    return PuzzleStatistics{std::string(split->fields[0]),
                            *difficulty,
                            *started,
                            *finished,
                            *unaided,
                            *best,
                            *fewest,
                            *played,
                            std::string(split->fields[8]),
                            PlainName(split->name)};
}

// The version a first line names; nothing when it is not a version line at all.
std::optional<int> VersionOf(std::string_view line) {
    if (!line.starts_with(statisticsHeading)) {
        return std::nullopt;
    }
    line.remove_prefix(statisticsHeading.size());
    // A heading followed by anything but a plain number gives nothing too, and ParseStatistics
    // then tries the line as a record.
    const auto version = ParseCount(line);
    return version ? std::optional<int>(*version) : std::nullopt;
}

PuzzleStatistics* FindRecord(Statistics& statistics, std::string_view puzzleId,
                             Difficulty difficulty) {
    // The table passed in is not const, so the cast only gives back the write access that the
    // shared search took away.
    return const_cast<PuzzleStatistics*>(FindStatistics(statistics, puzzleId, difficulty));
}

// The record of the game's puzzle and difficulty, made when there is none and there is room;
// null otherwise. It takes the puzzle's name and the day as they are now.
PuzzleStatistics* RecordOf(Statistics& statistics, const GamePlayed& game) {
    // An identity with a space in it would be split into the wrong fields when read back, so it
    // never gets a record.
    if (!KeepableIdentity(game.puzzleId)) {
        return nullptr;
    }
    PuzzleStatistics* record = FindRecord(statistics, game.puzzleId, game.difficulty);
    if (record == nullptr) {
        if (statistics.records.size() >= maxStatisticsRecords) {
            return nullptr;
        }
        // Growing the vector may move every record, so a pointer returned by an earlier call must
        // not be used after this.
        record = &statistics.records.emplace_back();
        record->puzzleId = std::string(game.puzzleId);
        record->difficulty = game.difficulty;
    }
    record->name = PlainName(game.name);
    // A malformed day leaves the earlier one in place. A new record then keeps an empty day, which
    // StatisticsText writes as 0000-00-00.
    if (IsDay(game.day)) {
        record->lastPlayed = std::string(game.day);
    }
    return record;
}

// Adds in 64 bits and stops at the largest 32-bit value, so a total never wraps to a negative one
// that ParseCount would refuse. Negative seconds add nothing.
std::int32_t AddSeconds(std::int32_t total, std::int32_t seconds) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + std::max(seconds, 0);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

bool KeepableIdentity(std::string_view puzzleId) {
    // Bytes from 0x80 up fail on either kind of char: signed, they are negative and not above the
    // space; unsigned, they are not below 127.
    return !puzzleId.empty() && puzzleId.size() <= maxIdentityLength &&
           std::all_of(puzzleId.begin(), puzzleId.end(), [](char c) { return c > ' ' && c < 127; });
}

Statistics ParseStatistics(std::span<const std::uint8_t> bytes) {
    Statistics statistics;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines ending in CR LF are read as well. A CR left in place would make the version number
        // unreadable and end a name with a space.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Only the first line can name a version. When it names none it falls through and is tried
        // as a record, so a table whose heading is gone still keeps its first entry.
        if (std::exchange(first, false)) {
            const auto version = VersionOf(line);
            if (version && *version > statisticsVersion) {
                return {{}, false};
            }
            if (version) {
                continue;
            }
        }
        const auto record = ParseRecord(line);
        if (record && statistics.records.size() < maxStatisticsRecords &&
            FindStatistics(statistics, record->puzzleId, record->difficulty) == nullptr) {
            statistics.records.push_back(*record);
        }
    }
    return statistics;
}

std::string StatisticsText(const Statistics& statistics) {
    std::string text = std::string(statisticsHeading) + std::to_string(statisticsVersion) + "\n";
    for (const PuzzleStatistics& record : statistics.records) {
        // The order must match the indexes in ParseRecord, for example "abc easy 3 2 1 95 140 600"
        // and then the day and the name.
        text += record.puzzleId + ' ' + std::string(DifficultyWord(record.difficulty)) + ' ' +
                std::to_string(record.started) + ' ' + std::to_string(record.finished) + ' ' +
                std::to_string(record.unaided) + ' ' + FigureText(record.bestSeconds) + ' ' +
                FigureText(record.fewestMoves) + ' ' + std::to_string(record.secondsPlayed) + ' ' +
                (IsDay(record.lastPlayed) ? record.lastPlayed : "0000-00-00") + ' ' + record.name +
                '\n';
    }
    return text;
}

Statistics LoadStatistics(const std::filesystem::path& gameFolder) {
    const auto bytes = ReadFileBytes(gameFolder / statisticsFileName, maxStatisticsBytes);
    return bytes ? ParseStatistics(*bytes) : Statistics{};
}

Outcome<WriteFileError> WriteStatistics(const std::filesystem::path& gameFolder,
                                        const Statistics& statistics) {
    // Reports success although nothing is written, so the caller has no failure to show.
    if (!statistics.writable) {
        return Done{};
    }
    const std::string text = StatisticsText(statistics);
    return WriteFileReplacing(gameFolder / statisticsFileName,
                              reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

const PuzzleStatistics* FindStatistics(const Statistics& statistics, std::string_view puzzleId,
                                       Difficulty difficulty) {
    const auto found = std::find_if(
        statistics.records.begin(), statistics.records.end(), [&](const PuzzleStatistics& record) {
            return record.difficulty == difficulty && record.puzzleId == puzzleId;
        });
    return found == statistics.records.end() ? nullptr : &*found;
}

std::string DayText(std::time_t calendarTime) {
    std::tm day{};
    if (localtime_r(&calendarTime, &day) == nullptr) {
        return "0000-00-00";
    }
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0. The clamp holds the year to four digits, so the
    // text keeps the ten characters IsDay asks for.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", std::clamp(day.tm_year + 1900, 0, 9999),
                  day.tm_mon + 1, day.tm_mday);
    return text;
}

void CountGameStarted(Statistics& statistics, const GamePlayed& game) {
    if (PuzzleStatistics* record = RecordOf(statistics, game)) {
        // Lowering the count to one below the maximum first keeps the increment from overflowing;
        // a full count steps down and up again and stays full.
        record->started = std::min(record->started, std::numeric_limits<std::int32_t>::max() - 1);
        ++record->started;
    }
}

void CountTimePlayed(Statistics& statistics, const GamePlayed& game, std::int32_t seconds) {
    // Even zero seconds make a missing record and refresh its name and day, since RecordOf does
    // both.
    if (PuzzleStatistics* record = RecordOf(statistics, game)) {
        record->secondsPlayed = AddSeconds(record->secondsPlayed, seconds);
    }
}

FinishRecorded CountGameFinished(Statistics& statistics, const GamePlayed& game, std::int32_t moves,
                                 std::int32_t gameSeconds, std::int32_t secondsPlayed,
                                 bool unaided) {
    PuzzleStatistics* record = RecordOf(statistics, game);
    if (record == nullptr) {
        return {};
    }
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    record->finished = std::min(record->finished, most - 1) + 1;
    record->secondsPlayed = AddSeconds(record->secondsPlayed, secondsPlayed);
    FinishRecorded finish{false, false, record->finished};
    if (!unaided) {
        return finish;
    }
    // The first unaided game sets both figures without beating anything.
    const bool first = record->unaided == 0;
    record->unaided = std::min(record->unaided, most - 1) + 1;
    // Equalling the old figure is no new best, and the two figures move apart: with best 95 and
    // fewest 140, a game of 90 seconds and 150 moves sets best to 90 and leaves fewest at 140.
    finish.newBestTime = !first && gameSeconds < record->bestSeconds;
    finish.fewestMoves = !first && moves < record->fewestMoves;
    if (first || finish.newBestTime) {
        // A negative figure would be written as a dash next to an unaided count above zero, and
        // ParseRecord would refuse the line.
        record->bestSeconds = std::max(gameSeconds, 0);
    }
    if (first || finish.fewestMoves) {
        record->fewestMoves = std::max(moves, 0);
    }
    return finish;
}

std::string ShortTimeText(std::int32_t seconds) {
    char text[32];
    // 201 gives 3:21 and 3725 gives 1:02:05.
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%i:%02i:%02i", seconds / 3600, (seconds / 60) % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%i:%02i", seconds / 60, seconds % 60);
    }
    return text;
}

std::string StatisticsLine(const PuzzleStatistics* record, std::string_view between) {
    if (record == nullptr) {
        return Filled(Translate("Played %s, solved %s"), {"0", "0"});
    }
    std::string line = Filled(Translate("Played %s, solved %s"),
                              {std::to_string(record->started), std::to_string(record->finished)});
    // Without an unaided game both figures are still -1 and must not be shown.
    if (record->unaided > 0) {
        line += between;
        line += Filled(Translate("best %s, fewest moves %s"),
                       {ShortTimeText(record->bestSeconds), std::to_string(record->fewestMoves)});
    }
    return line;
}

std::string FinishLine(const FinishRecorded& finish) {
    std::string line;
    if (finish.newBestTime) {
        line += Translate("New best time. ");
    }
    if (finish.fewestMoves) {
        line += Translate("Fewest moves yet. ");
    }
    // The count was raised before it was put into finish, so 1 means that this game was the first
    // solve; games finished with help count as well.
    if (finish.solves == 1) {
        return line + Translate("Solved for the first time.");
    }
    return line + Filled(Translate("Solved %s times."), {std::to_string(finish.solves)});
}

} // namespace kradin
