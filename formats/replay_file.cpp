/*
 * Turns a recorded game into lines of text and back, refusing text that breaks the format. Reading
 * passes the file's bytes through a size limit to ParseReplay, which splits them into lines of
 * words, checks five head lines by position and takes each further line as a slide. Writing builds
 * the whole text in memory before WriteFileReplacing gets it. Both directions share the version
 * line and the mark table, so a change to either affects what is written and what is accepted. The
 * words are views into the caller's bytes, which must outlive the parse.
 */
#include "formats/replay_file.h"

#include "formats/file_io.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

namespace kradin {

namespace {

constexpr std::string_view versionLine = "kradin replay 1";
// The longest game a player could make in a sitting is far below this; a larger file is no
// replay of ours.
constexpr std::size_t maxReplayBytes = 16 * 1024 * 1024;
// This bound is itself allowed, so difficulties run 0..3; the two counts below are one past the
// last value, giving sides 0..5 and directions 0..3.
constexpr std::int32_t maxDifficulty = 3;
constexpr std::int32_t sideCount = 6;
constexpr std::int32_t directionCount = 4;
constexpr std::size_t puzzleIdDigits = 32;

struct MarkWord {
    ReplayMark mark;
    std::string_view word;
};
// Played has no entry: a slide without a mark word is a played one, and a written "played" is
// refused.
constexpr MarkWord markWords[] = {{ReplayMark::Undo, "undo"}, {ReplayMark::Hint, "hint"}};

// Splits at spaces, tabs and carriage returns, so lines ending in CR LF read the same as those
// ending in LF. A blank line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const auto end = std::min(line.find_first_of(" \t\r"), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// The whole text must be one decimal number within least..most, both included. from_chars stops at
// the first character it cannot use, so "12x" is caught by `end` falling short of the text's end;
// a number too large for the type is caught by `error`.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number least, Number most) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < least ||
        value > most) {
        return std::nullopt;
    }
    return value;
}

Failure<> Damaged(std::size_t lineNumber, std::string_view why) {
    return Failure{Fault::Damaged, Filled(Translate("Replay is damaged: line %s: %s"),
                                          {std::to_string(lineNumber), std::string(why)})};
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The slide line's words after "slide".
std::optional<ReplaySlide> ParseSlide(const std::vector<std::string_view>& words) {
    // The word "slide" is counted too: four words make a played slide, five one with a mark.
    if (words.size() != 4 && words.size() != 5) {
        return std::nullopt;
    }
    ReplaySlide slide;
    const auto milliseconds =
        ParseNumber<std::int64_t>(words[1], 0, std::numeric_limits<std::int64_t>::max());
    const auto side = ParseNumber<std::int32_t>(words[2], 0, sideCount - 1);
    const auto direction = ParseNumber<std::int32_t>(words[3], 0, directionCount - 1);
    if (!milliseconds || !side || !direction) {
        return std::nullopt;
    }
    slide.milliseconds = *milliseconds;
    slide.side = *side;
    slide.direction = *direction;
    if (words.size() == 5) {
        const auto mark = std::find_if(std::begin(markWords), std::end(markWords),
                                       [&](const MarkWord& m) { return m.word == words[4]; });
        if (mark == std::end(markWords)) {
            return std::nullopt;
        }
        slide.mark = mark->mark;
    }
    return slide;
}

// The value of a "key VALUE" line of the head, checked against the key expected there.
std::optional<std::string_view> HeadValue(const std::vector<std::string_view>& words,
                                          std::string_view key) {
    if (words.size() != 2 || words[0] != key) {
        return std::nullopt;
    }
    return words[1];
}

} // namespace

// A replay with no slides counts as unaided.
bool Replay::Unaided() const {
    return std::all_of(slides.begin(), slides.end(),
                       [](const ReplaySlide& slide) { return slide.mark == ReplayMark::Played; });
}

// Relies on the slides being in time order, as ParseReplay ensures, so that the last one holds the
// latest time.
std::int64_t Replay::Milliseconds() const {
    return slides.empty() ? 0 : slides.back().milliseconds;
}

std::string EncodeReplay(const Replay& replay) {
    std::ostringstream text;
    // The key words and their order are repeated in ParseReplay, which finds each head line by its
    // position; change both together.
    text << versionLine << '\n'
         << "puzzle " << replay.puzzleId << '\n'
         << "difficulty " << replay.difficulty << '\n'
         << "seed " << replay.seed << '\n'
         << "space " << replay.spaceBlock << '\n';
    for (const ReplaySlide& slide : replay.slides) {
        // An undo at 1500 ms on side 2 in direction 3 becomes "slide 1500 2 3 undo"; a played
        // slide ends after the 3.
        text << "slide " << slide.milliseconds << ' ' << slide.side << ' ' << slide.direction;
        for (const MarkWord& mark : markWords) {
            if (mark.mark == slide.mark) {
                text << ' ' << mark.word;
            }
        }
        text << '\n';
    }
    return text.str();
}

Result<Replay> ParseReplay(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::vector<std::string_view>> lines;
    for (std::size_t start = 0; start < text.size();) {
        // With no newline left, `end` becomes the text's size and `start` then passes it, which
        // ends the loop; a last line without a newline is therefore still read.
        const auto end = std::min(text.find('\n', start), text.size());
        // Dropping lines without words lets blank lines stand anywhere, and means every kept line
        // has a first word to look at.
        if (auto words = Words(text.substr(start, end - start)); !words.empty()) {
            lines.push_back(std::move(words));
        }
        start = end + 1;
    }
    constexpr std::size_t headLines = 5;
    // Compared word by word, so extra spacing is accepted but another version number is not.
    if (lines.size() < headLines || Words(versionLine) != lines[0]) {
        return Failure{Fault::Damaged, Translate("Replay is not a Kradin replay of this version")};
    }
    Replay replay;
    const auto puzzle = HeadValue(lines[1], "puzzle");
    if (!puzzle || puzzle->size() != puzzleIdDigits || !AllDigits(*puzzle)) {
        return Damaged(2, Translate("no puzzle identity"));
    }
    replay.puzzleId = std::string(*puzzle);
    const auto difficulty = HeadValue(lines[2], "difficulty");
    const auto difficultyValue =
        difficulty ? ParseNumber<std::int32_t>(*difficulty, 0, maxDifficulty) : std::nullopt;
    const auto seed = HeadValue(lines[3], "seed");
    const auto seedValue =
        seed ? ParseNumber<std::uint32_t>(*seed, 0, std::numeric_limits<std::uint32_t>::max())
             : std::nullopt;
    const auto space = HeadValue(lines[4], "space");
    // Only a negative block is refused here, as the size of the puzzle's box is not known to this
    // parser.
    const auto spaceValue =
        space ? ParseNumber<std::int32_t>(*space, 0, std::numeric_limits<std::int32_t>::max())
              : std::nullopt;
    if (!difficultyValue) {
        return Damaged(3, Translate("no difficulty"));
    }
    if (!seedValue) {
        return Damaged(4, Translate("no seed"));
    }
    if (!spaceValue) {
        return Damaged(5, Translate("no space block"));
    }
    replay.difficulty = *difficultyValue;
    replay.seed = *seedValue;
    replay.spaceBlock = *spaceValue;
    for (std::size_t index = headLines; index < lines.size(); ++index) {
        const std::optional<ReplaySlide> slide =
            lines[index][0] == "slide" ? ParseSlide(lines[index]) : std::nullopt;
        if (!slide) {
            return Damaged(index + 1, Translate("not a slide"));
        }
        // Milliseconds() gives the time of the last slide accepted, or 0 before the first. Equal
        // times pass: 500, 500, 400 is refused at the third slide.
        if (slide->milliseconds < replay.Milliseconds()) {
            return Damaged(index + 1, Translate("the clock runs backwards"));
        }
        replay.slides.push_back(*slide);
    }
    return replay;
}

Result<Replay> ReadReplayFile(const std::filesystem::path& path) {
    // Asking for one byte beyond the limit lets a file that is too large be told from one of
    // exactly the permitted size.
    auto bytes = ReadFileBytes(path, maxReplayBytes + 1);
    if (!bytes) {
        return Failure{Fault::CannotOpen,
                       Filled(Translate("Cannot read the replay %s"), {path.string()})};
    }
    if (bytes->size() > maxReplayBytes) {
        return Failure{Fault::Damaged, Translate("Replay is too large to be a replay")};
    }
    return ParseReplay(*bytes);
}

Outcome<> WriteReplayFile(const std::filesystem::path& path, const Replay& replay) {
    const std::string text = EncodeReplay(replay);
    if (!WriteFileReplacing(path, reinterpret_cast<const std::uint8_t*>(text.data()),
                            text.size())) {
        return Failure{Fault::CannotWrite,
                       Filled(Translate("Cannot write the replay %s"), {path.string()})};
    }
    return Done{};
}

} // namespace kradin
