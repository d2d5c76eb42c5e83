/*
 * Checks where the game's folder is placed and how it is filled from an install. The first two
 * tests compare chosen paths and write nothing to disk. The others build an install with GameData
 * inside a scratch folder, run CompleteGameFolder on it and compare what lies in the target folder
 * afterwards. Contents are short texts that differ from file to file and from one install to the
 * next, so the text found shows which copy won.
 */
#include "formats/game_folder.h"
#include "formats/puzzle_file.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kradin {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchFolder;

// Makes the parent folders first, so a test can name a nested path such as Saves/0123.sve at once.
// Tests also call it on a path that exists, to give that file new content.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    test::WriteBytes(path, {text.begin(), text.end()});
}

// Takes the bytes over one by one with no conversion, so a comparison is exact, and a mismatch
// prints as readable text.
std::string TextOf(const fs::path& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(GameFolder, ThePlayersFolderLiesInTheXdgDataFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder; // nullptr: refused
    };
    // The XDG value counts only when it is an absolute path: unset, empty and "relative/data" all
    // fall back to the home folder. An absolute one needs no home at all. When neither gives an
    // absolute path, as with "" and "not/absolute", the call is refused.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/kradin"},
        {nullptr, "/home/ann", "/home/ann/.local/share/kradin"},
        {"", "/home/ann", "/home/ann/.local/share/kradin"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/kradin"},
        {"/data", nullptr, "/data/kradin"},
        {nullptr, nullptr, nullptr},
        {"", "not/absolute", nullptr},
    };
    for (const Case& test : cases) {
        // A std::string must not be built from a null pointer, so an unset value is traced as
        // "(unset)".
        SCOPED_TRACE(std::string(test.xdgDataHome ? test.xdgDataHome : "(unset)") + ", " +
                     (test.home ? test.home : "(unset)"));
        const auto folder = PlayerGameFolder(test.xdgDataHome, test.home);
        // The refused cases are split off because an fs::path cannot be built from their null
        // folder.
        if (test.folder == nullptr) {
            EXPECT_FALSE(folder);
        } else {
            ASSERT_TRUE(folder) << folder.message();
            EXPECT_EQ(*folder, fs::path(test.folder));
        }
    }
}

TEST(GameFolder, AProgramWorksInTheFolderNamedElseWhereItsStartSays) {
    // ChooseGameFolder is handed no environment values, so the fourth case, which expects
    // "/data/kradin", depends on this variable of the process. The last argument, 1, replaces a
    // value that is already set.
    ASSERT_EQ(setenv("XDG_DATA_HOME", "/data", 1), 0);
    struct Case {
        std::optional<std::string> named;
        StartFolder bare;
        // Having no folder here is still a success. A refusal is told apart by the flag below.
        std::optional<fs::path> folder; // none: where it is started
        bool refused = false;
    };
    // A given name wins over the StartFolder beside it and is kept as written, so "relative" stays
    // relative. An empty name is refused; it does not count as no name.
    const Case cases[] = {
        {"/games/mine", StartFolder::Working, "/games/mine"},
        {"relative", StartFolder::Player, "relative"},
        {std::nullopt, StartFolder::Working, std::nullopt},
        {std::nullopt, StartFolder::Player, "/data/kradin"},
        {"", StartFolder::Player, std::nullopt, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.named.value_or("(none)"));
        const auto folder = ChooseGameFolder(test.named, test.bare);
        ASSERT_EQ(folder.ok(), !test.refused);
        if (folder) {
            // The result wraps an optional path, so this compares optional with optional: nullopt
            // matches just nullopt, and a path must match a path.
            EXPECT_EQ(*folder, test.folder);
        }
    }
}

// Data laid out as the install holds it, and the title font beside it.
struct GameData {
    // Members are initialised in the order they are declared. The scratch folder must come first,
    // because the two paths below are built from it.
    ScratchFolder scratch;
    fs::path data = scratch / "share";
    fs::path font = scratch / "title.otf";

    GameData() {
        WriteText(data / "skin.png", "skin");
        WriteText(data / "Sounds" / "error.wav", "error");
        WriteText(data / "Puzzles" / "01-bundled.kdp", "bundled");
        WriteText(font, "font");
    }
};

TEST(GameFolder, CompletingCopiesWhatIsMissingAndRefreshesOnlyTheGamesOwnFiles) {
    GameData game;
    // Neither "home" nor "kradin" exists yet, so the first call has to make both levels.
    const fs::path folder = game.scratch / "home" / "kradin";
    Outcome<> completed = CompleteGameFolder(game.data, game.font, folder);
    ASSERT_TRUE(completed) << completed.message();
    EXPECT_TRUE(fs::is_directory(folder / "Saves"));
    EXPECT_EQ(TextOf(folder / "skin.png"), "skin");
    EXPECT_EQ(TextOf(folder / "Sounds" / "error.wav"), "error");
    EXPECT_EQ(TextOf(folder / "Puzzles" / "01-bundled.kdp"), "bundled");
    // The font arrives under a fixed name, whatever it was called at its source: title.otf becomes
    // k-title.ttf.
    EXPECT_EQ(TextOf(folder / "k-title.ttf"), "font");

    // A newer install, and a player who has played: the bundled puzzle they have keeps its
    // identity, the game's own files follow the install, and their own files stay.
    WriteText(game.data / "skin.png", "new skin");
    // This text must not show up in the player's folder. The check further down still expects
    // "bundled", while 02-new.kdp, which the player lacks, is copied.
    WriteText(game.data / "Puzzles" / "01-bundled.kdp", "bundled again");
    WriteText(game.data / "Puzzles" / "02-new.kdp", "new puzzle");
    WriteText(game.font, "new font");
    for (const char* mine : {"config.ini", "scores.kds", "skin.cfg", "Saves/0123.sve",
                             "Puzzles/my-own.kdp", "Sounds/mine.wav"}) {
        // Each file holds its own name as its text, so the second loop can check it without a
        // table of contents. Both loops must list the same names.
        WriteText(folder / mine, mine);
    }
    completed = CompleteGameFolder(game.data, game.font, folder);
    ASSERT_TRUE(completed) << completed.message();
    EXPECT_EQ(TextOf(folder / "skin.png"), "new skin");
    EXPECT_EQ(TextOf(folder / "k-title.ttf"), "new font");
    EXPECT_EQ(TextOf(folder / "Puzzles" / "01-bundled.kdp"), "bundled");
    EXPECT_EQ(TextOf(folder / "Puzzles" / "02-new.kdp"), "new puzzle");
    for (const char* mine : {"config.ini", "scores.kds", "skin.cfg", "Saves/0123.sve",
                             "Puzzles/my-own.kdp", "Sounds/mine.wav"}) {
        EXPECT_EQ(TextOf(folder / mine), mine);
    }
    // Only whole files are ever put in place; nothing half written is left beside them.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// The header of a puzzle named `name` with the identity `id`: all the game looks at to tell puzzles
// apart.
void WritePuzzleHeader(const fs::path& path, const std::string& name, const std::string& id) {
    // The fields not set here keep their defaults, and no puzzle data follows the header.
    PuzzleInfo info;
    info.name = name;
    info.puzzleId = id;
    const auto header = EncodePuzzleHeader(BuildPuzzleHeader(info));
    fs::create_directories(path.parent_path());
    test::WriteBytes(path, {header.begin(), header.end()});
}

TEST(GameFolder, BundledPuzzlesThatShareAnIdentityAreReplacedAndTheOthersKept) {
    GameData game;
    const fs::path folder = game.scratch / "home" / "kradin";
    const fs::path puzzles = folder / "Puzzles";
    // The two identities agree in their first sixteen characters and differ after that, so a
    // comparison that stopped early would take the third puzzle for another duplicate.
    const std::string shared = "00010227223113106643066180718705";
    const std::string own = "00010227223113101111111111111111";
    // An earlier install gave two bundled puzzles one identity; a third, and a puzzle of the
    // player's that happens to carry that identity too, are not the install's to change.
    for (const char* name : {"01-bundled.kdp", "02-bundled.kdp"}) {
        WritePuzzleHeader(puzzles / name, "old", shared);
        // The install's copies are plain text, unlike the encoded headers in the player's folder,
        // so a replaced file is recognised by its content.
        WriteText(game.data / "Puzzles" / name, std::string("new ") + name);
    }
    WritePuzzleHeader(puzzles / "03-bundled.kdp", "old", own);
    WriteText(game.data / "Puzzles" / "03-bundled.kdp", "new 03");
    // The install holds no file of this name, so there is nothing to replace it with, although its
    // identity is the shared one.
    WritePuzzleHeader(puzzles / "my-own.kdp", "mine", shared);
    // Both files are read before the call, since their encoded bytes are what must come through
    // unchanged.
    const auto mine = ReadBytes(puzzles / "my-own.kdp");
    const auto third = ReadBytes(puzzles / "03-bundled.kdp");

    Outcome<> completed = CompleteGameFolder(game.data, game.font, folder);
    ASSERT_TRUE(completed) << completed.message();
    EXPECT_EQ(TextOf(puzzles / "01-bundled.kdp"), "new 01-bundled.kdp");
    EXPECT_EQ(TextOf(puzzles / "02-bundled.kdp"), "new 02-bundled.kdp");
    EXPECT_EQ(ReadBytes(puzzles / "03-bundled.kdp"), third);
    EXPECT_EQ(ReadBytes(puzzles / "my-own.kdp"), mine);
}

TEST(GameFolder, CompletingSaysWhyItCannot) {
    struct Case {
        const char* what;
        // Runs on a sound install just before the call and breaks one thing, either in the install
        // or at the target path.
        std::function<void(GameData&, fs::path& folder)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"no data", [](GameData& game, fs::path&) { fs::remove_all(game.data); },
         "the game's data is missing: "},
        {"no font", [](GameData& game, fs::path&) { fs::remove(game.font); }, "cannot read "},
        {"a file where the folder goes",
         [](GameData&, fs::path& folder) { WriteText(folder, "in the way"); },
         "cannot make the folder "},
        {"a folder where a file goes",
         [](GameData&, fs::path& folder) { fs::create_directories(folder / "skin.png"); },
         "cannot write "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Built anew for each case, so the damage done by one does not reach the next.
        GameData game;
        fs::path folder = game.scratch / "kradin";
        test.spoil(game, folder);
        const Outcome<> completed = CompleteGameFolder(game.data, game.font, folder);
        EXPECT_FALSE(completed);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // What follows the prefix is left open and printed on failure.
        EXPECT_EQ(completed.message().rfind(test.reason, 0), 0u) << completed.message();
    }
}

} // namespace
} // namespace kradin
