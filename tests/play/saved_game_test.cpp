#include "game/play/saved_game.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace kradin {
namespace {

constexpr const char* castleId = "01234567890123456789012345678901";
// The same puzzle after the editor saved it again.
constexpr const char* resavedCastleId = "98765432109876543210987654321098";

PuzzleHeader Header(const char* puzzleId, int width, int height, int depth) {
    PuzzleInfo info;
    info.puzzleId = puzzleId;
    info.width = width;
    info.height = height;
    info.depth = depth;
    return BuildPuzzleHeader(info);
}

// A box as the game has it after loading: created with a space block, then shuffled.
BoxShell ShuffledBox(const PuzzleHeader& header, std::int32_t spaceBlock, std::time_t now) {
    BoxShell shell;
    EXPECT_TRUE(shell.Create(header.width, header.height, header.depth, spaceBlock));
    CrtRandom random;
    EXPECT_TRUE(ShuffleNewGame(shell, Difficulty::Hard, random, now));
    return shell;
}

// This is the same flat list of blocks that the file holds from byte 49 on, so a box can be
// compared with another box or with stored bytes.
std::vector<std::int32_t> Position(const BoxShell& shell) {
    std::vector<std::int32_t> state;
    shell.Serialize(state);
    return state;
}

// A game folder with a Saves folder, as the game's set-up makes it.
struct SaveFolder {
    // The folder member is built before this body runs, although it is declared further down.
    // Saving does not create Saves, so it has to exist first.
    SaveFolder() { std::filesystem::create_directory(folder / "Saves"); }
    std::filesystem::path Path(const std::string& name, Difficulty difficulty) const {
        return SaveFilePath(folder.path(), name, difficulty);
    }
    test::ScratchFolder folder;
};

TEST(PlaySavedGame, FileNamesFollowTheDifficulty) {
    struct Case {
        const char* puzzle;
        Difficulty difficulty;
        const char* save;
    };
    // The last lower-case .kdp is replaced, even when a .KDP follows it, as a.kdp.KDP giving
    // a.sve.KDP shows. Failing that, an extension in other letter case is replaced and its case
    // carries over, so .KDP gives .SVE and .Kdp gives .Svi. A name without the extension gets the
    // new one appended.
    const Case cases[] = {
        {"castle.kdp", Difficulty::Easy, "castle.sve"},
        {"castle.kdp", Difficulty::Medium, "castle.svm"},
        {"castle.kdp", Difficulty::Hard, "castle.svh"},
        {"castle.kdp", Difficulty::Impossible, "castle.svi"},
        {"a.kdp.kdp", Difficulty::Easy, "a.kdp.sve"},
        {"a.kdp.KDP", Difficulty::Easy, "a.sve.KDP"},
        {"castle.KDP", Difficulty::Easy, "castle.SVE"},
        {"castle.Kdp", Difficulty::Impossible, "castle.Svi"},
        {"castle", Difficulty::Hard, "castle.svh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFileName(c.puzzle, c.difficulty), c.save) << c.puzzle;
    }
    EXPECT_EQ(SaveFilePath("game", "castle.kdp", Difficulty::Medium),
              std::filesystem::path("game") / "Saves" / "castle.svm");
}

TEST(PlaySavedGame, WriteLaysOutTheFieldsAsStored) {
    SaveFolder saves;
    const PuzzleHeader header = Header(castleId, 3, 3, 3);
    const BoxShell shell = ShuffledBox(header, 13, 1000);
    const auto path = saves.Path("castle.kdp", Difficulty::Medium);
    const Outcome<> saved = WriteSavedGame(path, header, shell, 42, 81.25f);

    ASSERT_TRUE(saved);

    EXPECT_EQ(saves.folder.Entries(), std::vector<std::string>{"Saves"});
    const std::vector<std::uint8_t> bytes = test::ReadBytes(saves.folder / "Saves/castle.svm");
    ASSERT_EQ(bytes.size(), 153u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), header.puzzleId, 33));
    EXPECT_EQ(bytes[32], 0);
    EXPECT_EQ(test::Int32At(bytes, 33), 26);
    EXPECT_EQ(test::Int32At(bytes, 37), 13);
    EXPECT_EQ(test::Int32At(bytes, 41), 42);
    float seconds;
    std::memcpy(&seconds, bytes.data() + 45, 4);
    EXPECT_EQ(seconds, 81.25f);
    std::vector<std::int32_t> stored(26);
    std::memcpy(stored.data(), bytes.data() + 49, 4 * 26);
    EXPECT_EQ(stored, Position(shell));
    EXPECT_TRUE(saved.message().empty());
}

TEST(PlaySavedGame, ReadRestoresThePositionAndCounters) {
    SaveFolder saves;
    const PuzzleHeader header = Header(castleId, 3, 4, 5);
    const BoxShell played = ShuffledBox(header, 7, 2000);
    const auto path = saves.Path("castle.kdp", Difficulty::Hard);
    EXPECT_FALSE(SavedGameExists(path));
    ASSERT_TRUE(WriteSavedGame(path, header, played, 42, 81.25f));
    EXPECT_TRUE(SavedGameExists(path));
    EXPECT_FALSE(SavedGameExists(saves.Path("castle.kdp", Difficulty::Easy)));

    // A fresh load of the same puzzle, re-saved in the editor since: solved, with another space
    // block and another puzzleId, which the saved game's replaces.
    PuzzleHeader resaved = Header(resavedCastleId, 3, 4, 5);
    BoxShell loaded;
    ASSERT_TRUE(loaded.Create(3, 4, 5, 30));
    ASSERT_NE(Position(loaded), Position(played));
    SavedGame game;
    const Outcome<SavedGameError> read = ReadSavedGame(path, resaved, loaded, game);
    ASSERT_TRUE(read) << read.message();

    EXPECT_EQ(0, std::memcmp(resaved.puzzleId, header.puzzleId, sizeof header.puzzleId));
    EXPECT_EQ(Position(loaded), Position(played));
    EXPECT_EQ(loaded.spaceBlock(), 7);
    EXPECT_EQ(game.spaceBlock, 7);
    EXPECT_EQ(game.stateVector, Position(played));
    EXPECT_EQ(game.moveCount, 42);
    EXPECT_EQ(game.gameSeconds, 81.25f);

    DeleteSavedGame(path);
    EXPECT_FALSE(SavedGameExists(path));
    DeleteSavedGame(path); // a missing file is no error
}

TEST(PlaySavedGame, AGameThatDoesNotFitIsRefusedAndChangesNothing) {
    SaveFolder saves;
    const PuzzleHeader header = Header(castleId, 3, 3, 3);
    const auto path = saves.Path("castle.kdp", Difficulty::Easy);
    ASSERT_TRUE(WriteSavedGame(path, header, ShuffledBox(header, 4, 3000), 9, 12.5f));
    const std::vector<std::uint8_t> good = test::ReadBytes(path);
    std::vector<std::int32_t> solved(26);
    std::iota(solved.begin(), solved.end(), 0);

    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* message;
    };
    const Case cases[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }, saveDamagedError},
        {"one byte long", [](auto& b) { b.push_back(0); }, saveDamagedError},
        {"fields cut short", [](auto& b) { b.resize(40); }, saveDamagedError},
        {"another block count",
         [](auto& b) {
             test::PutInt32(b, 33, 27);
             b.resize(b.size() + 4);
         },
         saveDamagedError},
        {"negative block count", [](auto& b) { test::PutInt32(b, 33, -1); }, saveDamagedError},
        {"space outside the box", [](auto& b) { test::PutInt32(b, 37, 26); }, saveDamagedError},
        {"negative move count", [](auto& b) { test::PutInt32(b, 41, -1); }, saveDamagedError},
        {"clock not a number",
         [](auto& b) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(b.data() + 45, &nan, 4);
         },
         saveDamagedError},
        {"a block twice", [](auto& b) { test::PutInt32(b, 49, test::Int32At(b, 53)); },
         saveDamagedError},
        {"a block outside the box", [](auto& b) { test::PutInt32(b, 49, 26); }, saveDamagedError},
        {"file missing", nullptr, saveOpenError},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        if (c.edit) {
            std::vector<std::uint8_t> bytes = good;
            c.edit(bytes);
            test::WriteBytes(path, bytes);
        }
        PuzzleHeader resaved = Header(resavedCastleId, 3, 3, 3);
        BoxShell loaded;
        ASSERT_TRUE(loaded.Create(3, 3, 3, 20));
        SavedGame game;
        game.moveCount = 77;
        const Outcome<SavedGameError> read = ReadSavedGame(path, resaved, loaded, game);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(read.message(), c.message) << c.what;
        EXPECT_STREQ(resaved.puzzleId, resavedCastleId) << c.what;
        EXPECT_EQ(Position(loaded), solved) << c.what;
        EXPECT_EQ(loaded.spaceBlock(), 20) << c.what;
        EXPECT_EQ(game.moveCount, 77) << c.what;
        EXPECT_TRUE(game.stateVector.empty()) << c.what;
    }
}

TEST(PlaySavedGame, ASaveThatCannotBeCreatedIsReported) {
    test::ScratchFolder folder; // no Saves folder
    const PuzzleHeader header = Header(castleId, 2, 2, 2);
    BoxShell shell;
    ASSERT_TRUE(shell.Create(2, 2, 2, 0));
    const Outcome<> saved = WriteSavedGame(
        SaveFilePath(folder.path(), "cube.kdp", Difficulty::Easy), header, shell, 0, 0.0f);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message(), "Error: Cannot create save file!");
    EXPECT_TRUE(folder.Entries().empty());
}

// A disk that fills up during a save keeps the game saved before, and the game plays on to save
// again.
TEST(PlaySavedGame, ASaveCutShortKeepsTheGameSavedBefore) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder / "Saves");
    const auto path = SaveFilePath(folder.path(), "cube.kdp", Difficulty::Easy);
    const PuzzleHeader header = Header(castleId, 2, 2, 2);
    BoxShell shell;
    ASSERT_TRUE(shell.Create(2, 2, 2, 0));
    ASSERT_TRUE(WriteSavedGame(path, header, shell, 3, 4.0f));
    const std::vector<std::uint8_t> before = test::ReadBytes(path);
    Outcome<> saved = Done{};
    {
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::ShortWrite, ENOSPC});
        saved = WriteSavedGame(path, header, shell, 9, 60.0f);
        EXPECT_FALSE(saved);
    }
    EXPECT_EQ(saved.message(), "Error: Cannot create save file!");
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Saves"), {}), 1)
        << "no temporary file is left";
    EXPECT_TRUE(WriteSavedGame(path, header, shell, 9, 60.0f));
}

} // namespace
} // namespace kradin
