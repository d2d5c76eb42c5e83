/*
 * Keeps the preferences file as a list of raw text lines and reads or edits the `key = value`
 * lines among them. Parse splits the bytes at line feeds; Values takes each line through EntryOf
 * and the parser of its key, and puts the default where that parser returns nothing. Both forms of
 * Set change lines in place, so comments and unknown keys survive a rewrite. Edits stay in memory
 * until Write joins the lines through Text and replaces the file, so a change goes by Read, Set
 * and Write in that order.
 */
#include "formats/preferences_file.h"

#include "formats/file_io.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace kradin {

namespace {

// A file of preferences is a few lines; anything longer is not ours to keep whole.
constexpr std::size_t maxFileBytes = 64 * 1024;

// Keys are matched exactly, case included, while the words among the values are compared by
// SameWord without regard to case. Reading and writing share these constants, so a key that Set
// writes is one that Values or Place finds again.
constexpr std::string_view mouseKey = "mouse";
constexpr std::string_view slideAnimationKey = "slide_animation_ms";
constexpr std::string_view gamepadKey = "gamepad";
constexpr std::string_view undoKey = "undo";
constexpr std::string_view helpKey = "help";
constexpr std::string_view previewsKey = "previews";
constexpr std::string_view rememberDifficultyKey = "remember_difficulty";
constexpr std::string_view lastDifficultyKey = "last_difficulty";
constexpr std::string_view hintsKey = "hints";
constexpr std::string_view hintKeyKey = "hint_key";
// Key names are short ("H", "Num 7", "Right Ctrl"); a longer value names no key.
constexpr std::size_t maxKeyNameLength = 15;

// The words of last_difficulty, by the difficulty's number.
constexpr std::string_view difficultyWords[] = {"easy", "medium", "hard", "impossible"};
constexpr std::string_view windowKey = "window";
constexpr std::string_view windowPlaceKey = "window_place";
constexpr std::string_view spaceMarkerKey = "space_marker";
constexpr std::string_view sideLabelsKey = "side_labels";
constexpr std::string_view tileNumbersKey = "tile_numbers";
constexpr std::string_view tileNumbersKeyKey = "tile_numbers_key";
constexpr std::string_view statisticsKey = "statistics";
constexpr std::string_view gameCodesKey = "game_codes";
constexpr std::string_view replaysKey = "replays";
constexpr std::string_view languageKey = "language";
// Language codes are short ("de", "pt_BR", "auto"); a longer value names none.
constexpr std::size_t maxLanguageLength = 32;

// CR counts as a blank because Parse splits at LF alone: in a file with CRLF line ends each line
// still carries its CR, which Trim then takes off the value.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the caller's text, not a copy. Text made of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A line without its comment.
std::string_view Uncommented(std::string_view line) {
    // The first '#' ends the line wherever it stands, so a value cannot hold one. Without a '#',
    // find gives npos and substr keeps the whole line.
    return line.substr(0, line.find('#'));
}

// What a rewrite keeps after a line's new value: the comment with the blanks before it, or
// else the line's CR.
std::string_view TailOf(std::string_view line) {
    const auto hash = line.find('#');
    if (hash == std::string_view::npos) {
        // The CR is kept so that a rewritten line ends like its neighbours in a file with CRLF
        // line ends.
        return !line.empty() && line.back() == '\r' ? "\r" : "";
    }
    std::size_t from = hash;
    // Steps back over the blanks before the '#', so the comment keeps its distance from the value:
    // the tail of "undo = on  # mine" is "  # mine". A CR at the end of the comment comes along
    // with it.
    while (from > 0 && Blank(line[from - 1])) {
        --from;
    }
    return line.substr(from);
}

// Both views point into the line given to EntryOf, so an Entry is good only until that line is
// changed or destroyed.
struct Entry {
    std::string_view key;
    std::string_view value;
};

// A `key = value` line, its comment left out; nothing for comments, blank lines and lines
// without '='.
std::optional<Entry> EntryOf(std::string_view line) {
    const std::string_view text = Trim(Uncommented(line));
    // The first '=' divides key from value; further ones belong to the value. An empty key or
    // value is still an entry, and it is left to the key's parser whether an empty value will do.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Entry{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

bool SameWord(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. Only
    // the letters A to Z are folded, so the result does not depend on the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
               return lower(x) == lower(y);
           });
}

std::optional<MouseMode> ParseMouse(std::string_view value) {
    if (SameWord(value, "turn")) {
        return MouseMode::Turn;
    }
    if (SameWord(value, "point")) {
        return MouseMode::Point;
    }
    return std::nullopt;
}

std::optional<int> ParseSlideAnimation(std::string_view value) {
    int milliseconds = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), milliseconds);
    // from_chars stops at the first character that is no digit, so the end is compared too: "120"
    // gives 120, "120ms" gives nothing. Empty text and numbers too large for an int come back as
    // errors. Both 0 and maxSlideAnimationMs are allowed.
    if (error != std::errc{} || end != value.data() + value.size() || milliseconds < 0 ||
        milliseconds > maxSlideAnimationMs) {
        return std::nullopt;
    }
    return milliseconds;
}

std::optional<WindowMode> ParseWindow(std::string_view value) {
    if (SameWord(value, "classic")) {
        return WindowMode::Classic;
    }
    if (SameWord(value, "desktop")) {
        return WindowMode::Desktop;
    }
    return std::nullopt;
}

// A whole decimal number, with an optional minus sign.
std::optional<int> ParseWhole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits at the first 'x' and the first two '+'. In "800x600+-20+40" these stand at 3, 7 and 11,
// which gives width 800, height 600, x -20 and y 40; the minus sign is part of the number, not a
// divider.
std::optional<WindowPlace> ParseWindowPlace(std::string_view value) {
    const auto by = value.find('x');
    const auto plus = value.find('+');
    // With no first '+', plus is npos and plus + 1 would wrap to 0, so the search is skipped and
    // npos passed on. The test below then covers a missing first or second '+' at once.
    const auto secondPlus = plus == std::string_view::npos ? plus : value.find('+', plus + 1);
    // An 'x' after the '+' is refused here because plus - by - 1 below would wrap round to a huge
    // length.
    if (by == std::string_view::npos || secondPlus == std::string_view::npos || by > plus) {
        return std::nullopt;
    }
    const auto width = ParseWhole(value.substr(0, by));
    const auto height = ParseWhole(value.substr(by + 1, plus - by - 1));
    const auto x = ParseWhole(value.substr(plus + 1, secondPlus - plus - 1));
    const auto y = ParseWhole(value.substr(secondPlus + 1));
    // The limits themselves are allowed: 640x480 is the smallest window taken, and 16384 the
    // largest side and the farthest place either way.
    if (!width || !height || !x || !y || *width < minWindowWidth || *height < minWindowHeight ||
        *width > maxWindowSide || *height > maxWindowSide || std::abs(*x) > maxWindowSide ||
        std::abs(*y) > maxWindowSide) {
        return std::nullopt;
    }
    return WindowPlace{*width, *height, *x, *y};
}

std::optional<bool> ParseSwitch(std::string_view value) {
    if (SameWord(value, "on")) {
        return true;
    }
    if (SameWord(value, "off")) {
        return false;
    }
    return std::nullopt;
}

std::optional<int> ParseDifficulty(std::string_view value) {
    // The word's index in the table is the difficulty's number, so "hard" gives 2; reordering the
    // table would change what existing files mean.
    for (int difficulty = 0; difficulty < static_cast<int>(std::size(difficultyWords));
         ++difficulty) {
        if (SameWord(value, difficultyWords[difficulty])) {
            return difficulty;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ParseKeyName(std::string_view value) {
    // Only the length is checked. Whether a key of that name exists is not known here, so the
    // caller can get a name that matches none.
    if (value.empty() || value.size() > maxKeyNameLength) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> ParseLanguage(std::string_view value) {
    // Unlike a key name, an empty value is accepted: "language =" asks for the original English
    // texts.
    if (value.size() > maxLanguageLength) {
        return std::nullopt;
    }
    return std::string(value);
}

// A number outside the table is written as "easy" instead of reading past the table's end.
std::string_view DifficultyWord(int difficulty) {
    return difficulty >= 0 && difficulty < static_cast<int>(std::size(difficultyWords))
               ? difficultyWords[difficulty]
               : difficultyWords[0];
}

const char* SwitchWord(bool on) {
    return on ? "on" : "off";
}

} // namespace

PreferencesFile PreferencesFile::Parse(std::span<const std::uint8_t> bytes) {
    PreferencesFile file;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        // For a last line without LF, end is npos: substr takes the rest and the loop ends. "a\nb"
        // and "a\nb\n" therefore give the same two lines, while an empty line between two LFs is
        // kept as an empty string.
        const auto end = text.find('\n');
        file.lines_.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return file;
}

PreferencesFile PreferencesFile::Read(const std::filesystem::path& folder) {
    // A file that cannot be read becomes one with no lines, so Values gives the defaults and a
    // later Set adds its keys as new lines.
    const auto bytes = ReadFileBytes(folder / preferencesFileName, maxFileBytes);
    return bytes ? Parse(*bytes) : PreferencesFile{};
}

Preferences PreferencesFile::Values() const {
    Preferences preferences;
    // Lines whose key has no branch below change nothing; window_place is one of them, and Place
    // reads it.
    for (const std::string& line : lines_) {
        const auto entry = EntryOf(line);
        if (!entry) {
            continue;
        }
        // A key's last line counts; a bad value there means the default.
        if (entry->key == mouseKey) {
            // The default is assigned instead of leaving the field alone, since an earlier line
            // may have set it: "mouse = point" followed by "mouse = fast" gives Turn, not Point.
            // The other keys work the same way.
            preferences.mouse = ParseMouse(entry->value).value_or(Preferences{}.mouse);
        } else if (entry->key == slideAnimationKey) {
            preferences.slideAnimationMs =
                ParseSlideAnimation(entry->value).value_or(Preferences{}.slideAnimationMs);
        } else if (entry->key == gamepadKey) {
            preferences.gamepad = ParseSwitch(entry->value).value_or(Preferences{}.gamepad);
        } else if (entry->key == undoKey) {
            preferences.undo = ParseSwitch(entry->value).value_or(Preferences{}.undo);
        } else if (entry->key == helpKey) {
            preferences.help = ParseSwitch(entry->value).value_or(Preferences{}.help);
        } else if (entry->key == previewsKey) {
            preferences.previews = ParseSwitch(entry->value).value_or(Preferences{}.previews);
        } else if (entry->key == rememberDifficultyKey) {
            preferences.rememberDifficulty =
                ParseSwitch(entry->value).value_or(Preferences{}.rememberDifficulty);
        } else if (entry->key == lastDifficultyKey) {
            preferences.lastDifficulty =
                ParseDifficulty(entry->value).value_or(Preferences{}.lastDifficulty);
        } else if (entry->key == windowKey) {
            preferences.window = ParseWindow(entry->value).value_or(Preferences{}.window);
        } else if (entry->key == spaceMarkerKey) {
            preferences.spaceMarker = ParseSwitch(entry->value).value_or(Preferences{}.spaceMarker);
        } else if (entry->key == sideLabelsKey) {
            preferences.sideLabels = ParseSwitch(entry->value).value_or(Preferences{}.sideLabels);
        } else if (entry->key == tileNumbersKey) {
            preferences.tileNumbers = ParseSwitch(entry->value).value_or(Preferences{}.tileNumbers);
        } else if (entry->key == tileNumbersKeyKey) {
            preferences.tileNumbersKey =
                ParseKeyName(entry->value).value_or(Preferences{}.tileNumbersKey);
        } else if (entry->key == hintsKey) {
            preferences.hints = ParseSwitch(entry->value).value_or(Preferences{}.hints);
        } else if (entry->key == hintKeyKey) {
            preferences.hintKey = ParseKeyName(entry->value).value_or(Preferences{}.hintKey);
        } else if (entry->key == statisticsKey) {
            preferences.statistics = ParseSwitch(entry->value).value_or(Preferences{}.statistics);
        } else if (entry->key == gameCodesKey) {
            preferences.gameCodes = ParseSwitch(entry->value).value_or(Preferences{}.gameCodes);
        } else if (entry->key == replaysKey) {
            preferences.replays = ParseSwitch(entry->value).value_or(Preferences{}.replays);
        } else if (entry->key == languageKey) {
            preferences.language = ParseLanguage(entry->value).value_or(Preferences{}.language);
        }
    }
    return preferences;
}

// Rewrites every line that has the key, so duplicates end up agreeing. Set("undo", "on") turns
// "undo=off  # mine" into "undo = on  # mine".
void PreferencesFile::Set(std::string_view key, std::string_view value) {
    const std::string assignment = std::string(key) + " = " + std::string(value);
    bool found = false;
    for (std::string& line : lines_) {
        const auto entry = EntryOf(line);
        if (entry && entry->key == key) {
            // The right side is a complete new string before the line is assigned, so the view
            // from TailOf is still good when it is copied. The views in entry are not to be used
            // after this.
            line = assignment + std::string(TailOf(line));
            found = true;
        }
    }
    if (!found) {
        lines_.push_back(assignment);
    }
}

void PreferencesFile::Set(const Preferences& preferences) {
    // These four are written on each call, even at their defaults, so a file saved through here
    // has them.
    Set(mouseKey, preferences.mouse == MouseMode::Point ? "point" : "turn");
    Set(slideAnimationKey, std::to_string(preferences.slideAnimationMs));
    Set(gamepadKey, preferences.gamepad ? "on" : "off");
    Set(undoKey, preferences.undo ? "on" : "off");
    // Keys added since are written only when they change, so that a file rewritten for the
    // keys above gains no lines the player never set.
    const Preferences old = Values();
    // The comparison is with what the file reads as, not with its text: "help = maybe" already
    // reads as off, so setting help to off leaves that line as it is. Going back to a default is
    // still written, as "help = on" then differs from off.
    if (preferences.help != old.help) {
        Set(helpKey, SwitchWord(preferences.help));
    }
    if (preferences.previews != old.previews) {
        Set(previewsKey, SwitchWord(preferences.previews));
    }
    if (preferences.rememberDifficulty != old.rememberDifficulty) {
        Set(rememberDifficultyKey, SwitchWord(preferences.rememberDifficulty));
    }
    if (preferences.lastDifficulty != old.lastDifficulty) {
        SetLastDifficulty(preferences.lastDifficulty);
    }
    if (preferences.spaceMarker != old.spaceMarker) {
        Set(spaceMarkerKey, SwitchWord(preferences.spaceMarker));
    }
    if (preferences.sideLabels != old.sideLabels) {
        Set(sideLabelsKey, SwitchWord(preferences.sideLabels));
    }
    if (preferences.tileNumbers != old.tileNumbers) {
        Set(tileNumbersKey, SwitchWord(preferences.tileNumbers));
    }
    if (preferences.tileNumbersKey != old.tileNumbersKey) {
        Set(tileNumbersKeyKey, preferences.tileNumbersKey);
    }
    if (preferences.gameCodes != old.gameCodes) {
        Set(gameCodesKey, SwitchWord(preferences.gameCodes));
    }
    if (preferences.replays != old.replays) {
        Set(replaysKey, SwitchWord(preferences.replays));
    }
    if (preferences.window != old.window) {
        Set(windowKey, preferences.window == WindowMode::Desktop ? "desktop" : "classic");
    }
    if (preferences.hints != old.hints) {
        Set(hintsKey, SwitchWord(preferences.hints));
    }
    if (preferences.hintKey != old.hintKey) {
        Set(hintKeyKey, preferences.hintKey);
    }
    if (preferences.statistics != old.statistics) {
        Set(statisticsKey, SwitchWord(preferences.statistics));
    }
    if (preferences.language != old.language) {
        // Going from "de" back to the original texts writes "language = " with nothing after it,
        // which ParseLanguage reads as the empty string again.
        Set(languageKey, preferences.language);
    }
}

void PreferencesFile::SetLastDifficulty(int difficulty) {
    Set(lastDifficultyKey, DifficultyWord(difficulty));
}

std::optional<WindowPlace> PreferencesFile::Place() const {
    std::optional<WindowPlace> place;
    for (const std::string& line : lines_) {
        const auto entry = EntryOf(line);
        if (entry && entry->key == windowPlaceKey) {
            // A bad value on a later line clears the place an earlier line gave, the same
            // last-line rule that Values follows.
            place = ParseWindowPlace(entry->value);
        }
    }
    return place;
}

void PreferencesFile::SetPlace(const WindowPlace& place) {
    // The '+' is written before negative numbers too, since ParseWindowPlace needs both as
    // dividers: x -20 and y 40 become "+-20+40". The range is checked on reading only.
    Set(windowPlaceKey, std::to_string(place.width) + "x" + std::to_string(place.height) + "+" +
                            std::to_string(place.x) + "+" + std::to_string(place.y));
}

// Each line gets its LF back, the last one too, so a file that ended without one gains it. A CR
// kept on a line comes before the LF and restores CRLF.
std::string PreferencesFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

Outcome<WriteFileError> PreferencesFile::Write(const std::filesystem::path& folder) const {
    const std::string text = Text();
    return WriteFileReplacing(folder / preferencesFileName,
                              reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace kradin
