/*
 * Works out which folder the game runs in and brings that folder up to date from the installed
 * data. The choosing functions only compute a path and create nothing; CompleteGameFolder does the
 * writing, through MakeFolder and BringFile, and stops at the first failure. What is already
 * placed stays, so a later run carries on from there. Bundled puzzles are normally copied once and
 * then left alone, while other installed files are rewritten whenever their bytes differ.
 */
#include "formats/game_folder.h"

#include "formats/field_text.h"
#include "formats/file_io.h"
#include "formats/puzzle_file.h"
#include "platform/i18n/translation.h"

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
    // The first path component decides, so "Puzzles/a" is kept once present while "Sounds/a"
    // follows the install. `relative` must not be empty, since its first component is read
    // unchecked.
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
    // The names come from the install but the identities from the player's copies, so puzzles
    // under names the install lacks are never considered. A copy that is absent or unreadable is
    // skipped: in a new folder the set comes out empty.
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
        // If copies a and b both carry identity X and c carries Y, the set holds a and b, not just
        // one of them, and c stays the player's.
        if (copies.size() > 1) {
            colliding.insert(copies.begin(), copies.end());
        }
    }
    return colliding;
}

Outcome<> BringFile(const fs::path& source, const fs::path& target, Refresh rule) {
    std::error_code code;
    // The link itself is examined, not what it points to, so a dangling link counts as present and
    // WhenMissing leaves it alone.
    const bool exists = fs::exists(fs::symlink_status(target, code));
    if (exists && rule == Refresh::WhenMissing) {
        return Done{};
    }
    const auto bytes = ReadFileBytes(source);
    if (!bytes) {
        return bytes.failure();
    }
    if (exists) {
        // Equal bytes skip the write, so an up-to-date file is not replaced at each start. A
        // target that cannot be read counts as different and goes on to the write.
        if (const auto current = ReadFileBytes(target); current && *current == *bytes) {
            return Done{};
        }
    }
    if (!WriteFileReplacing(target, bytes->data(), bytes->size())) {
        return Failure{Fault::CannotWrite, Filled(Translate("cannot write %s"), {target.string()})};
    }
    return Done{};
}

Outcome<> MakeFolder(const fs::path& path) {
    std::error_code code;
    fs::create_directories(path, code);
    // Success is judged by whether a folder is there at the end, not by `code`, which may be clear
    // even on failure; hence the two messages.
    if (!fs::is_directory(path)) {
        return Failure{Fault::CannotWrite,
                       code ? Filled(Translate("cannot make the folder %s: %s"),
                                     {path.string(), code.message()})
                            : Filled(Translate("cannot make the folder %s"), {path.string()})};
    }
    return Done{};
}

} // namespace

// An empty variable is not an absolute path either, so it counts as unset. With "data" and
// "/home/u" the result is /home/u/.local/share/kradin.
Result<fs::path> PlayerGameFolder(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "kradin";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / "kradin";
    }
    return Failure{Fault::Unavailable,
                   Translate("neither XDG_DATA_HOME nor HOME names a folder for the game's files")};
}

Result<fs::path> PlayerGameFolder() {
    return PlayerGameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Result<std::optional<fs::path>> ChooseGameFolder(const std::optional<std::string>& named,
                                                 StartFolder bare) {
    using Folder = std::optional<fs::path>;
    if (named) {
        if (named->empty()) {
            return Failure{Fault::Refused, Translate("the folder named is empty")};
        }
        return Folder(*named);
    }
    if (bare == StartFolder::Working) {
        // Success holding no path, distinct from a Failure; BareGameFolder answers "." for the
        // same case.
        return Folder();
    }
    auto player = PlayerGameFolder();
    if (!player) {
        return player.failure();
    }
    return Folder(std::move(*player));
}

std::optional<fs::path> BareGameFolder(StartFolder bare) {
    if (bare == StartFolder::Working) {
        return fs::path(".");
    }
    Result<fs::path> player = PlayerGameFolder();
    return player ? std::optional<fs::path>(*player) : std::nullopt;
}

fs::path DataBesideProgram(const fs::path& fromProgram) {
    std::error_code code;
    const fs::path program = fs::read_symlink("/proc/self/exe", code);
    // Normalising works on the text alone: a program at /opt/k/bin/game with "../data" gives
    // /opt/k/data.
    return (program.parent_path() / fromProgram).lexically_normal();
}

Outcome<> CompleteGameFolder(const fs::path& data, const fs::path& titleFont,
                             const fs::path& folder) {
    std::error_code code;
    if (!fs::is_directory(data, code)) {
        return Failure{Fault::CannotOpen,
                       Filled(Translate("the game's data is missing: %s"), {data.string()})};
    }
    for (const char* name : gameFolders) {
        if (Outcome<> made = MakeFolder(folder / name); !made) {
            return made;
        }
    }
    // Gathered before the copying starts, so the rules rest on the copies as the player had them.
    const std::set<fs::path> colliding = CollidingBundledPuzzles(data, folder);
    // A folder is visited before its contents, so MakeFolder has made it by the time BringFile
    // writes into it.
    for (fs::recursive_directory_iterator entry(data, code), end; !code && entry != end;
         entry.increment(code)) {
        const fs::path relative = entry->path().lexically_relative(data);
        Outcome<> placed = entry->is_directory(code) ? MakeFolder(folder / relative)
                                                     : BringFile(entry->path(), folder / relative,
                                                                 RuleFor(relative, colliding));
        if (!placed) {
            return placed;
        }
    }
    // A failed listing ends the loop just as reaching the end does; only `code` tells them apart.
    if (code) {
        return Failure{Fault::CannotRead, Filled(Translate("cannot read the game's data in %s: %s"),
                                                 {data.string(), code.message()})};
    }
    return BringFile(titleFont, folder / titleFontName, Refresh::WhenDifferent);
}

} // namespace kradin
