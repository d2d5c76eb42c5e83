/*
 * Holds a preferences file as its lines of text, so that values can be changed while comments,
 * unknown keys and the order of lines survive. Parse splits the bytes into lines, Values
 * interprets them, Set rewrites or adds the lines of the known keys, and Write joins them and
 * replaces the file. The lines are the only state: Values scans them on each call, so it shows at
 * once what Set has changed.
 */
#include "formats/preferences_file.h"

#include "formats/file_io.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kradin {

namespace {

// A file of preferences is a few lines; anything longer is not ours to keep whole.
constexpr std::size_t maxFileBytes = 64 * 1024;

constexpr std::string_view mouseKey = "mouse";
constexpr std::string_view slideAnimationKey = "slide_animation_ms";
constexpr std::string_view gamepadKey = "gamepad";

// The carriage return counts as blank so that files with Windows line ends give clean values.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Both views point into the line they were taken from and are invalid once that line is changed.
struct Entry {
    std::string_view key;
    std::string_view value;
};

// A `key = value` line; nothing for comments, blank lines and lines without '='.
std::optional<Entry> EntryOf(std::string_view line) {
    const std::string_view text = Trim(line);
    // The first '=' splits the line, so "a = b = c" has the value "b = c". A remark after a value
    // belongs to the value: "gamepad = on # yes" is no switch word and gives the default.
    const auto equals = text.find('=');
    if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Entry{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// Ignores case for the letters A to Z alone, independent of the locale. It serves values; keys are
// compared exactly, so "Mouse = turn" is not recognised.
bool SameWord(std::string_view a, std::string_view b) {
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
    // The number must fill the whole value: "120ms", "+5" and an empty value are refused, and so
    // is a number too large for an int. "-5" does parse and is then refused by the range.
    if (error != std::errc{} || end != value.data() + value.size() || milliseconds < 0 ||
        milliseconds > maxSlideAnimationMs) {
        return std::nullopt;
    }
    return milliseconds;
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

} // namespace

// The lines are copied, so the result does not depend on `bytes` afterwards. A final newline adds
// no empty line: "a\nb\n" gives two lines. A '\r' stays at the end of its line, so Text can give
// it back.
PreferencesFile PreferencesFile::Parse(std::span<const std::uint8_t> bytes) {
    PreferencesFile file;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        const auto end = text.find('\n');
        file.lines_.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return file;
}

PreferencesFile PreferencesFile::Read(const std::filesystem::path& folder) {
    const auto bytes = ReadFileBytes(folder / preferencesFileName, maxFileBytes);
    // A file that is missing or cannot be read acts as an empty one, from which Values returns the
    // defaults.
    return bytes ? Parse(*bytes) : PreferencesFile{};
}

Preferences PreferencesFile::Values() const {
    Preferences preferences;
    for (const std::string& line : lines_) {
        const auto entry = EntryOf(line);
        if (!entry) {
            continue;
        }
        // A key's last line counts; a bad value there means the default.
        if (entry->key == mouseKey) {
            preferences.mouse = ParseMouse(entry->value).value_or(Preferences{}.mouse);
        } else if (entry->key == slideAnimationKey) {
            preferences.slideAnimationMs =
                ParseSlideAnimation(entry->value).value_or(Preferences{}.slideAnimationMs);
        } else if (entry->key == gamepadKey) {
            preferences.gamepad = ParseSwitch(entry->value).value_or(Preferences{}.gamepad);
        }
    }
    return preferences;
}

// Rewrites every line that has the key, not just the last one, which is the one that counts, so
// duplicates end up agreeing. The spacing of such a line is not kept.
void PreferencesFile::SetValue(std::string_view key, const std::string& value) {
    bool found = false;
    for (std::string& line : lines_) {
        const auto entry = EntryOf(line);
        if (entry && entry->key == key) {
            // Noted before the line is overwritten, so that a line from a file with Windows line
            // ends keeps its '\r'.
            const bool crlf = !line.empty() && line.back() == '\r';
            line = std::string(key) + " = " + value + (crlf ? "\r" : "");
            found = true;
        }
    }
    if (!found) {
        lines_.push_back(std::string(key) + " = " + value);
    }
}

// Writes all three keys, so a preference the file did not mention becomes an explicit line even
// when it has its default value.
void PreferencesFile::Set(const Preferences& preferences) {
    SetValue(mouseKey, preferences.mouse == MouseMode::Point ? "point" : "turn");
    SetValue(slideAnimationKey, std::to_string(preferences.slideAnimationMs));
    SetValue(gamepadKey, preferences.gamepad ? "on" : "off");
}

// Each line gets a newline, the last included, so a file that ended without one gains it when
// saved.
std::string PreferencesFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

// The folder is not created here: if it is missing the result is false. On a false result from an
// earlier step than the rename, the old file is still in place.
bool PreferencesFile::Write(const std::filesystem::path& folder) const {
    const std::string text = Text();
    return WriteFileReplacing(folder / preferencesFileName,
                              reinterpret_cast<const std::uint8_t*>(text.data()),
                              text.size()) == WriteFileError::None;
}

} // namespace kradin
