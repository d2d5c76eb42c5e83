#pragma once

#include "formats/file_io.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kradin {

// The editor's own settings, outside every file of the game: "kradin" in the XDG configuration
// folder, `xdgConfigHome` when it is an absolute path, else "~/.config". Nothing when neither that
// nor `home` gives an absolute path; either may be null, as an unset variable reads.
std::optional<std::filesystem::path> EditorSettingsFolder(const char* xdgConfigHome,
                                                          const char* home);
// The same for the running program, from its environment.
std::optional<std::filesystem::path> EditorSettingsFolder();

inline constexpr const char* editorSettingsFileName = "editor.ini";

// The puzzles last opened or saved in the editor, the latest first, as `recent = PATH` lines of
// the editor's settings file, and beside them whether the author has the editor's own tools on
// (`author_tools = on|off`, off unless set). Reading never fails: a missing or unreadable file,
// and any line that is not a recent puzzle's absolute path or an on or off, add nothing.
class RecentFiles {
public:
    static constexpr std::size_t maxFiles = 5;

    static RecentFiles Parse(std::span<const std::uint8_t> bytes);
    static RecentFiles Read(const std::filesystem::path& folder);

    const std::vector<std::filesystem::path>& Paths() const { return paths_; }

    // Puts an absolute path first; an earlier mention of it goes, and so does the oldest beyond
    // the five kept. A path that is not absolute or would not fit on a line is not kept.
    void Add(const std::filesystem::path& path);
    void Remove(const std::filesystem::path& path);

    bool AuthorTools() const { return authorTools_.value_or(false); }
    // Once set, the choice is written, off included; a file that never had it keeps its lines.
    void SetAuthorTools(bool on) { authorTools_ = on; }

    std::string Text() const;
    // Replaces the settings file in `folder` (made when missing) safely; false when it cannot be
    // written.
    Outcome<WriteFileError> Write(const std::filesystem::path& folder) const;

private:
    std::vector<std::filesystem::path> paths_;
    std::optional<bool> authorTools_;
};

} // namespace kradin
