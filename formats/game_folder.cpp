#include "formats/game_folder.h"

#include "formats/field_text.h"
#include "formats/file_io.h"
#include "formats/puzzle_file.h"

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

namespace kradin {

namespace fs = std::filesystem;

namespace {

constexpr const char* titleFontName = "k-title.ttf";
constexpr const char* puzzlesFolder = "Puzzles";
// The folders of every game folder, made only here: play never makes one it finds missing.
constexpr std::array<const char*, 3> gameFolders = {puzzlesFolder, "Saves", "Sounds"};

enum class Refresh { WhenMissing, WhenDifferent };

// A bundled puzzle is the player's once copied: a new copy would carry a new identity. Copies
// that share one identity are the exception (earlier bundles were made with colliding ones):
// their saved games and best times could never be told apart, so they follow the install.
Refresh RuleFor(const fs::path& relative, const std::set<fs::path>& colliding) {
    if (*relative.begin() != puzzlesFolder || colliding.contains(relative)) {
        return Refresh::WhenDifferent;
    }
    return Refresh::WhenMissing;
}

// The player's copies of bundled puzzles (relative to the folder) whose identity another of
// those copies carries too.
std::set<fs::path> CollidingBundledPuzzles(const fs::path& data, const fs::path& folder) {
    std::map<std::string, std::vector<fs::path>> byIdentity;
    std::error_code code;
    for (fs::directory_iterator entry(data / puzzlesFolder, code), end; !code && entry != end;
         entry.increment(code)) {
        const fs::path relative = fs::path(puzzlesFolder) / entry->path().filename();
        const auto copy = ReadPuzzleHeaderForGame(folder / relative);
        if (copy) {
            byIdentity[std::string(FieldText(copy->header.puzzleId))].push_back(relative);
        }
    }
    std::set<fs::path> colliding;
    for (const auto& [identity, copies] : byIdentity) {
        if (copies.size() > 1) {
            colliding.insert(copies.begin(), copies.end());
        }
    }
    return colliding;
}

bool BringFile(const fs::path& source, const fs::path& target, Refresh rule, std::string& error) {
    std::error_code code;
    const bool exists = fs::exists(fs::symlink_status(target, code));
    if (exists && rule == Refresh::WhenMissing) {
        return true;
    }
    const auto bytes = ReadFileBytes(source);
    if (!bytes) {
        error = "cannot read " + source.string();
        return false;
    }
    if (exists && ReadFileBytes(target) == bytes) {
        return true;
    }
    if (WriteFileReplacing(target, bytes->data(), bytes->size()) != WriteFileError::None) {
        error = "cannot write " + target.string();
        return false;
    }
    return true;
}

bool MakeFolder(const fs::path& path, std::string& error) {
    std::error_code code;
    fs::create_directories(path, code);
    if (!fs::is_directory(path)) {
        error = "cannot make the folder " + path.string() +
                (code ? ": " + code.message() : std::string());
        return false;
    }
    return true;
}

} // namespace

Result<fs::path> PlayerGameFolder(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "kradin";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / "kradin";
    }
    return Failure{Fault::Unavailable,
                   "neither XDG_DATA_HOME nor HOME names a folder for the game's files"};
}

Result<fs::path> PlayerGameFolder() {
    return PlayerGameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Result<std::optional<fs::path>> ChooseGameFolder(const std::optional<std::string>& named,
                                                 StartFolder bare) {
    using Folder = std::optional<fs::path>;
    if (named) {
        if (named->empty()) {
            return Failure{Fault::Refused, "the folder named is empty"};
        }
        return Folder(*named);
    }
    if (bare == StartFolder::Working) {
        return Folder();
    }
    auto player = PlayerGameFolder();
    if (!player) {
        return player.failure();
    }
    return Folder(std::move(*player));
}

fs::path DataBesideProgram(const fs::path& fromProgram) {
    std::error_code code;
    const fs::path program = fs::read_symlink("/proc/self/exe", code);
    return (program.parent_path() / fromProgram).lexically_normal();
}

bool CompleteGameFolder(const fs::path& data, const fs::path& titleFont, const fs::path& folder,
                        std::string& error) {
    std::error_code code;
    if (!fs::is_directory(data, code)) {
        error = "the game's data is missing: " + data.string();
        return false;
    }
    for (const char* name : gameFolders) {
        if (!MakeFolder(folder / name, error)) {
            return false;
        }
    }
    const std::set<fs::path> colliding = CollidingBundledPuzzles(data, folder);
    for (fs::recursive_directory_iterator entry(data, code), end; !code && entry != end;
         entry.increment(code)) {
        const fs::path relative = entry->path().lexically_relative(data);
        if (entry->is_directory(code)) {
            if (!MakeFolder(folder / relative, error)) {
                return false;
            }
        } else if (!BringFile(entry->path(), folder / relative, RuleFor(relative, colliding),
                              error)) {
            return false;
        }
    }
    if (code) {
        error = "cannot read the game's data in " + data.string() + ": " + code.message();
        return false;
    }
    return BringFile(titleFont, folder / titleFontName, Refresh::WhenDifferent, error);
}

} // namespace kradin
