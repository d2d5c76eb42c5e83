// kradin.ini as the game and KradinTool read it, and as the tool rewrites it: the file on disk
// reads as the bytes do, and a rewrite with changed values reads back as those values while every
// line that sets none of them stays as it was, in its place.
#include "formats/preferences_file.h"
#include "fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The newlines are left out, and one at the very end adds no empty line: "a\n\nb\n" gives "a", ""
// and "b". The views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // Without a newline `end` is npos, and npos + 1 would wrap to 0, remove nothing and loop
        // for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The carriage return counts as space, so a line ended by CR LF gives the same key as one ended by
// LF.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The keys a rewrite may set.
constexpr std::string_view rewrittenKeys[] = {
    "mouse",       "slide_animation_ms",  "gamepad",          "undo",   "help",
    "previews",    "remember_difficulty", "last_difficulty",  "window", "space_marker",
    "side_labels", "tile_numbers",        "tile_numbers_key", "hints",  "hint_key",
    "statistics",  "game_codes",          "replays"};

// Whether a line sets one of the preferences a rewrite sets.
bool SetsAPreference(std::string_view line) {
    // What follows a '#' is cut off before the '=' is looked for, so "# mouse = x" sets nothing,
    // while "mouse = x # note" sets mouse.
    const std::string_view text = Trim(line.substr(0, line.find('#')));
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view key = Trim(text.substr(0, equals));
    for (const std::string_view rewritten : rewrittenKeys) {
        if (key == rewritten) {
            return true;
        }
    }
    return false;
}

// Other values than the file's, whichever they are.
kradin::Preferences Changed(const kradin::Preferences& read, std::size_t size) {
    // Starts from a copy, so a field not changed below, such as the language, must come through
    // the rewrite with the value read.
    kradin::Preferences changed = read;
    changed.mouse =
        read.mouse == kradin::MouseMode::Point ? kradin::MouseMode::Turn : kradin::MouseMode::Point;
    // The input's size varies the step, and the remainder keeps the result from 0 to
    // maxSlideAnimationMs.
    changed.slideAnimationMs =
        static_cast<int>((static_cast<std::size_t>(read.slideAnimationMs) + 1 + size) %
                         (kradin::maxSlideAnimationMs + 1));
    changed.gamepad = !read.gamepad;
    changed.undo = !read.undo;
    changed.help = !read.help;
    changed.previews = !read.previews;
    changed.rememberDifficulty = !read.rememberDifficulty;
    changed.lastDifficulty = (read.lastDifficulty + 1) % 4;
    changed.window = read.window == kradin::WindowMode::Desktop ? kradin::WindowMode::Classic
                                                                : kradin::WindowMode::Desktop;
    changed.spaceMarker = !read.spaceMarker;
    changed.sideLabels = !read.sideLabels;
    changed.tileNumbers = !read.tileNumbers;
    // Anything but "N" becomes "N", and "N" becomes "F5". The hint key below alternates between
    // "H" and "F6", so the two keys never end up the same.
    changed.tileNumbersKey = read.tileNumbersKey == "N" ? "F5" : "N";
    changed.hints = !read.hints;
    changed.hintKey = read.hintKey == "H" ? "F6" : "H";
    changed.statistics = !read.statistics;
    changed.gameCodes = !read.gameCodes;
    changed.replays = !read.replays;
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kradin::PreferencesFile file = kradin::PreferencesFile::Parse({data, size});
    // Taken before Set changes the file's object, since both the comparison with the disk and the
    // changed values start from what the input itself said.
    const kradin::Preferences read = file.Values();
    const std::filesystem::path path =
        kradin::fuzz::WriteInput(data, size, kradin::preferencesFileName);
    if (size <= 64 * 1024) {
        Require(kradin::PreferencesFile::Read(path.parent_path()).Values() == read);
    }

    const kradin::Preferences wanted = Changed(read, size);
    file.Set(wanted);
    const std::string text = file.Text();
    const auto rewritten = kradin::PreferencesFile::Parse(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    Require(rewritten.Values() == wanted);

    // These views point into `data` and the next ones into `text`; both stay unchanged until the
    // loop is done.
    const std::vector<std::string_view> before = Lines({reinterpret_cast<const char*>(data), size});
    const std::vector<std::string_view> after = Lines(text);
    // A rewrite may add at most one line for each key and may drop none: with 18 keys, 10 lines
    // may become 10 to 28. This has to hold before the loop, which indexes `after` by the old line
    // numbers.
    Require(after.size() >= before.size() &&
            after.size() <= before.size() + std::size(rewrittenKeys));
    for (std::size_t line = 0; line < before.size(); ++line) {
        // Comparing by index checks the place as well as the text: a line inserted among the old
        // ones would set those below it against their neighbours.
        Require(after[line] == before[line] || SetsAPreference(before[line]));
    }
    return 0;
}
