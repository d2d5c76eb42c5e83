/*
 * Turns the editor's settings file into a short list of paths and one optional switch, and back
 * into text. Read loads the bytes and Parse passes every path through Add, so paths from the file
 * meet the same filter, duplicate rule and limit as paths added while the editor runs. Text builds
 * the whole file anew from those two values, and Write stores the result.
 */
#include "editor/recent_files.h"

#include "formats/file_io.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace kradin {

namespace fs = std::filesystem;

namespace {

// Parse and Text share these keys, so what is written is recognised when it is read again.
constexpr std::string_view recentKey = "recent";
constexpr std::string_view authorToolsKey = "author_tools";
// Far more than five paths need; the rest of a larger file is not read.
constexpr std::size_t maxSettingsBytes = 64 * 1024;

// The result is a view into the same buffer, not a copy. Blank text returns early because substr
// would throw with npos as its start. For " on\r", first is 1 and the last kept index is 2, which
// gives "on".
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A line break inside a path would split its line in the settings file. The explicit length 3
// keeps the NUL in the searched set; without it the set would end before the NUL.
bool Keepable(const fs::path& path) {
    const std::string& text = path.native();
    return path.is_absolute() &&
           text.find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos;
}

} // namespace

// An empty variable is not an absolute path either, so it falls through to the next choice just as
// an unset one does.
std::optional<fs::path> EditorSettingsFolder(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directory rules say.
    if (xdgConfigHome != nullptr && fs::path(xdgConfigHome).is_absolute()) {
        return fs::path(xdgConfigHome) / "kradin";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".config" / "kradin";
    }
    return std::nullopt;
}

std::optional<fs::path> EditorSettingsFolder() {
    return EditorSettingsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

RecentFiles RecentFiles::Parse(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<fs::path> lines;
    std::optional<bool> authorTools;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a line feed ends at the text's size. For "a\nb" the lines are 0 to 1
        // and 2 to 3; start then becomes 4 and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Only the first "=" splits the line, so a path may itself contain one.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key == authorToolsKey) {
            const std::string_view value = Trimmed(line.substr(equals + 1));
            // Other values leave an earlier valid choice standing; of several valid lines the last
            // one wins.
            if (value == "on" || value == "off") {
                authorTools = value == "on";
            }
            continue;
        }
        if (key != recentKey) {
            continue;
        }
        // Paths keep their inner and trailing spaces; only the space after "=" and a line end go.
        std::string_view value = line.substr(equals + 1);
        // With nothing but blanks after "=", find_first_not_of gives npos, and the minimum cuts
        // the whole value. Add then drops the empty path.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        if (value.ends_with('\r')) {
            value.remove_suffix(1);
        }
        lines.emplace_back(std::string(value));
    }
    // Added oldest first, so that the file's first line ends up first.
    RecentFiles recent;
    // With six different usable paths A to F, F is added first and pushed out when A arrives,
    // leaving A to E.
    for (auto path = lines.rbegin(); path != lines.rend(); ++path) {
        recent.Add(*path);
    }
    recent.authorTools_ = authorTools;
    return recent;
}

RecentFiles RecentFiles::Read(const fs::path& folder) {
    const auto bytes = ReadFileBytes(folder / editorSettingsFileName, maxSettingsBytes);
    if (!bytes) {
        return {};
    }
    return Parse(*bytes);
}

void RecentFiles::Add(const fs::path& path) {
    if (!Keepable(path)) {
        return;
    }
    // Removing first keeps the list free of duplicates, and adding a path already held pushes no
    // other one out.
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > maxFiles) {
        paths_.resize(maxFiles);
    }
}

// Paths are compared as written, without asking the disk: "/a/./b" and "/a/b" are two entries.
void RecentFiles::Remove(const fs::path& path) {
    std::erase(paths_, path);
}

std::string RecentFiles::Text() const {
    std::string text = "# The puzzles KradinEditor last opened or saved, the latest first.\n";
    for (const fs::path& path : paths_) {
        text += std::string(recentKey) + " = " + path.native() + "\n";
    }
    if (authorTools_) {
        text += std::string(authorToolsKey) + (*authorTools_ ? " = on\n" : " = off\n");
    }
    return text;
}

Outcome<WriteFileError> RecentFiles::Write(const fs::path& folder) const {
    std::error_code error;
    // The overload with an error code does not throw. The code is not examined, as the caller gets
    // the outcome of the write below.
    fs::create_directories(folder, error);
    const std::string text = Text();
    return WriteFileReplacing(folder / editorSettingsFileName,
                              reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace kradin
