/*
 * Checks how the editor finds the game program to start and what command line it gives it. The
 * search is run against small executable scripts laid out in a scratch folder like an installation
 * and like a build tree; nothing is started.
 */
#include "editor/test_play.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kradin::test {
namespace {

namespace fs = std::filesystem;

void MakeProgram(const fs::path& path) {
    // The stream is a temporary, closed at the end of its statement, so the file exists before its
    // permissions are set. Without the execute bit the search would pass it over.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, fs::perms::owner_all);
}

// The game is `kradin` beside an installed editor, else the build tree's game/KradinWin.
TEST(TestPlay, FindsTheGameBesideTheEditor) {
    ScratchFolder folder;
    const fs::path bin = folder / "usr" / "games";
    MakeProgram(bin / "kradin-editor");
    MakeProgram(bin / "kradin");
    EXPECT_EQ(FindGameProgram(bin / "kradin-editor"), bin / "kradin");

    const fs::path build = folder / "build";
    MakeProgram(build / "editor" / "KradinEditor");
    // The editor alone is not enough: the answer stays empty until the game's file exists.
    EXPECT_EQ(FindGameProgram(build / "editor" / "KradinEditor"), std::nullopt);
    MakeProgram(build / "game" / "KradinWin");
    EXPECT_EQ(FindGameProgram(build / "editor" / "KradinEditor"), build / "game" / "KradinWin");

    // A file that cannot be run is no game.
    fs::permissions(build / "game" / "KradinWin", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FindGameProgram(build / "editor" / "KradinEditor"), std::nullopt);
}

TEST(TestPlay, TheGameIsToldThePuzzleTheDifficultyAndTheFolder) {
    // The space in the puzzle's path must stay inside one argument.
    EXPECT_EQ(TrialCommandLine("/usr/games/kradin", "/tmp/kradin-play-a b.kdp", "/home/p/kradin"),
              (std::vector<std::string>{"/usr/games/kradin", "--folder", "/home/p/kradin", "--play",
                                        "/tmp/kradin-play-a b.kdp", "--difficulty", "easy"}));
}

} // namespace
} // namespace kradin::test
