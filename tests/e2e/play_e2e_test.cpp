#include "formats/puzzle_file.h"
#include "game/puzzle/commands.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace kradin::e2e {
namespace {

std::string SavedPuzzleId(const std::filesystem::path& save) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(save);
    return bytes.size() < puzzleIdLength
               ? std::string()
               : std::string(bytes.begin(), bytes.begin() + puzzleIdLength);
}

TEST(PlayEndToEnd, APuzzleIsPlayedSavedAndOfferedToContinue) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Return"); // Select Puzzle
    game.Key("Return"); // the only puzzle, at Easy
    const Picture playing =
        game.WaitForScreen([](const Picture& screen) { return SamplePuzzlePixels(screen) > 2000; });
    EXPECT_GT(SamplePuzzlePixels(playing), 2000) << "the box is drawn";
    SaveAndExit(game);
    const auto save = folder / "Saves" / "puzzle0.sve";
    ASSERT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(std::filesystem::file_size(save), 49u + 4u * 26u);
    EXPECT_TRUE(game.Running());

    // Back on the list: choosing the puzzle again offers the saved game; "Yes" plays it.
    game.Key("Return");
    game.Key("Return");
    EXPECT_GT(SamplePuzzlePixels(game.WaitForScreen(
                  [](const Picture& screen) { return SamplePuzzlePixels(screen) > 2000; })),
              2000);
    // Both menus remember their place: Save/Exit, then down to Exit Without Saving.
    game.Key("Tab Return Down Return");
    game.Key("Escape Escape Return"); // list, main menu, Exit
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(save)) << "leaving without saving keeps the save";
}

TEST(PlayEndToEnd, AGameSavedBeforeThePuzzleWasResavedIsContinued) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    const auto puzzle = folder / "Puzzles" / "puzzle0.kdp";
    const auto save = folder / "Saves" / "puzzle0.sve";
    {
        GameProcess game(folder.path());
        ASSERT_TRUE(game.WaitForWindow());
        game.Key("Return Return"); // Select Puzzle, the only puzzle at Easy
        ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
        SaveAndExit(game);
        game.Key("Escape Escape Return"); // main menu, Exit
        ASSERT_EQ(game.WaitForExit(), 0);
    }
    const std::string oldId = SavedPuzzleId(save);
    ASSERT_EQ(oldId, std::string(puzzleIdLength, '1'));
    // The editor saves the puzzle again: same pictures, a new puzzleId.
    std::vector<std::uint8_t> file = test::ReadBytes(puzzle);
    ASSERT_GT(file.size(), puzzleHeaderSize);
    std::fill_n(file.begin() + offsetof(PuzzleHeader, puzzleId), puzzleIdLength, '2');
    test::WriteBytes(puzzle, file);

    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Return Return"); // the list, the puzzle: the continue prompt
    game.Key("Return");        // Yes
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox))) << "the saved game is played";
    SaveAndExit(game);
    EXPECT_EQ(SavedPuzzleId(save), oldId) << "saved again under the identity it was saved with";

    // One slide from whole, the game is finished and its time recorded under that identity.
    std::vector<std::uint8_t> position = test::ReadBytes(save);
    ASSERT_EQ(position.size(), 49u + 4u * 26u);
    test::PutInt32(position, 37, 4); // the space in the middle of the front side
    for (std::int32_t block = 0; block < 26; ++block) {
        test::PutInt32(position, 49 + 4 * static_cast<std::size_t>(block), block);
    }
    test::WriteBytes(save, position);
    game.Key("Return Return"); // the puzzle, Yes
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    game.Key("Up Down");
    game.Key("Return"); // leaves the completion screen
    const std::vector<std::uint8_t> scores = test::ReadBytes(folder / "scores.kds");
    ASSERT_EQ(scores.size(), 4u + 48u);
    EXPECT_EQ(test::Int32At(scores, 0), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(scores.data() + 4)), oldId);
    EXPECT_FALSE(std::filesystem::exists(save)) << "the finished game's save is deleted";
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

// The pixels of a layout rectangle of the 800 x 600 window, row by row.
std::vector<std::uint32_t> RectPixels(const Picture& screen, RectId rect) {
    const ScreenLayout layout = ComputeLayout(800, 600, DefaultSkinParameters());
    const LayoutRect& r = layout.rects[static_cast<std::size_t>(rect)];
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            pixels.push_back(PixelAt(screen, x, y));
        }
    }
    return pixels;
}

constexpr RectId selectedName = RectId::RightListRow;
constexpr RectId selectedBestTime = RectId::RightListRow + 3;

// The best-time box of the puzzle the selection screen shows once the name box has changed
// from `before` (a key has moved the selection on).
std::vector<std::uint32_t> NextBestTimeBox(GameDriver& game, std::vector<std::uint32_t>& before) {
    const Picture screen = game.WaitForScreen(
        [&](const Picture& shown) { return RectPixels(shown, selectedName) != before; });
    before = RectPixels(screen, selectedName);
    return RectPixels(screen, selectedBestTime);
}

// A saved game at Easy of a 3 x 3 x 3 puzzle one slide from whole: every block home and the
// space in the middle of the front side, so that Up and Down finish it.
void WriteOneSlideFromWhole(const std::filesystem::path& save, const std::string& puzzleId) {
    constexpr std::int32_t blocks = 26;
    std::vector<std::uint8_t> bytes(49 + 4 * blocks, 0);
    std::copy(puzzleId.begin(), puzzleId.end(), bytes.begin());
    test::PutInt32(bytes, 33, blocks);
    test::PutInt32(bytes, 37, 4); // the space block; no moves and no time yet
    for (std::int32_t block = 0; block < blocks; ++block) {
        test::PutInt32(bytes, 49 + 4 * static_cast<std::size_t>(block), block);
    }
    test::WriteBytes(save, bytes);
}

// Best times are kept by puzzle identity: Lucky Dice finished shows its time, and the seven
// other bundled puzzles still show theirs as not finished, on the list and in scores.kds.
TEST(PlayEndToEnd, ABestTimeSetOnOneBundledPuzzleShowsOnNoOther) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {.bundledPuzzles = true});
    std::vector<std::filesystem::path> puzzles;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Puzzles")) {
        puzzles.push_back(entry.path());
    }
    std::sort(puzzles.begin(), puzzles.end());
    ASSERT_EQ(puzzles.size(), 8u);
    std::vector<std::string> ids;
    for (const auto& puzzle : puzzles) {
        const PuzzleReadResult read = ReadPuzzleHeaderForGame(puzzle);
        ASSERT_TRUE(read.ok()) << puzzle;
        ids.push_back(InfoFromHeader(read->header).puzzleId);
    }
    ASSERT_EQ(puzzles[1].filename(), "02-lucky-dice.kdp");
    WriteOneSlideFromWhole(folder / "Saves" / "02-lucky-dice.sve", ids[1]);

    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    std::vector<std::uint32_t> name;
    game.Key("Return Down"); // Select Puzzle, Lucky Dice at Easy
    const std::vector<std::uint32_t> notFinished = NextBestTimeBox(game, name);
    game.Key("Return Return Up Down"); // the continue prompt, Yes, the last two slides
    const auto scores = folder / "scores.kds";
    game.WaitForScreen([&](const Picture&) { return std::filesystem::exists(scores); }, 20s);
    ASSERT_TRUE(std::filesystem::exists(scores)) << "Lucky Dice was not finished";
    name = RectPixels(game.CaptureScreen(), selectedName);
    game.Key("Return"); // from the completion screen back to the list
    EXPECT_NE(NextBestTimeBox(game, name), notFinished) << "Lucky Dice shows its time";
    for (std::size_t next = 2; next <= puzzles.size(); ++next) {
        const std::size_t shown = next % puzzles.size();
        game.Key("Down");
        EXPECT_EQ(NextBestTimeBox(game, name), notFinished)
            << puzzles[shown].filename() << " shows the time of Lucky Dice";
    }

    const std::vector<std::uint8_t> table = test::ReadBytes(scores);
    ASSERT_EQ(table.size(), 4u + 48u);
    EXPECT_EQ(test::Int32At(table, 0), 1);
    const std::string key(reinterpret_cast<const char*>(table.data() + 4));
    EXPECT_EQ(key, ids[1]);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), key), 1) << "the time counts for one puzzle only";
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

// A game in play from WriteMidGameSave's position: the save is made by a new game first, for
// the puzzle's identity, then rewritten while the game shows the list.
class MidGame {
public:
    explicit MidGame(GameFolderOptions options = {}) { MakeGameFolder(folder.path(), options); }
    void Start(const std::function<void()>& beforeStart = nullptr) {
        if (beforeStart) {
            beforeStart();
        }
        game = std::make_unique<GameProcess>(folder.path());
        ASSERT_TRUE(game->WaitForWindow());
        game->Key("Return Return"); // Select Puzzle, the only puzzle at Easy
        ASSERT_TRUE(ShowsBox(game->WaitForScreen(ShowsBox)));
        SaveAndExit(*game);
        ASSERT_TRUE(WriteMidGameSave(save()));
        start = ReadPosition(save());
    }
    // Continues the saved game, presses the keys in play, and saves it again.
    SavedPosition Play(const std::string& keys) {
        game->Key("Return Return"); // the puzzle, Yes
        if (!ShowsBox(game->WaitForScreen(ShowsBox))) {
            return {};
        }
        game->Key(keys);
        SaveAndExitAgain(*game);
        return ReadPosition(save());
    }
    std::filesystem::path save() const { return folder / "Saves" / "puzzle0.sve"; }

    test::ScratchFolder folder;
    std::unique_ptr<GameProcess> game;
    SavedPosition start;
};

TEST(PlayEndToEnd, CtrlZTakesASlideBackAsAMoveAndCtrlYMakesItAgain) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    MidGame mid;
    mid.Start();
    ASSERT_EQ(mid.start.moves, 0);

    const SavedPosition undone = mid.Play("Up ctrl+z");
    EXPECT_EQ(undone.blocks, mid.start.blocks) << "the slide is taken back";
    EXPECT_EQ(undone.moves, 2) << "and the taking back is a move";

    // A continued game has no history: Ctrl+Z first does nothing.
    const SavedPosition slid = mid.Play("ctrl+z Up");
    EXPECT_EQ(slid.moves, 3);
    ASSERT_NE(slid.blocks, mid.start.blocks);
    const SavedPosition redone = mid.Play("Down ctrl+z ctrl+y ctrl+z ctrl+shift+z ctrl+y");
    EXPECT_EQ(redone.blocks, mid.start.blocks) << "Down made again, twice; the last redo has none";
    EXPECT_EQ(redone.moves, 3 + 5);
    mid.game->Key("Escape Escape Return");
    EXPECT_EQ(mid.game->WaitForExit(), 0);
}

TEST(PlayEndToEnd, ALetterBoundToACommandKeepsItWithCtrlHeld) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    MidGame mid;
    mid.Start([&mid] {
        GameConfig config = LoadConfig(mid.folder / "config.ini");
        KeyBinding& left = config.controls.keys[static_cast<int>(GameCommand::MoveLeft)];
        left.keyCode = 'Z';
        std::fill(std::begin(left.keyName), std::end(left.keyName), '\0');
        left.keyName[0] = 'Z';
        const auto bytes = EncodeConfig(config);
        test::WriteBytes(mid.folder / "config.ini", {bytes.begin(), bytes.end()});
    });
    const SavedPosition played = mid.Play("Up ctrl+z");
    EXPECT_EQ(played.moves, 2) << "Ctrl+Z slid a block left";
    EXPECT_NE(played.blocks, mid.start.blocks) << "instead of taking the slide up back";
    mid.game->Key("Escape Escape Return");
    EXPECT_EQ(mid.game->WaitForExit(), 0);
}

// The game started on a puzzle file with --play, as the editor's test play starts it.
GameLaunch PlayLaunch(const std::filesystem::path& folder, const std::filesystem::path& puzzle) {
    return {std::filesystem::path(KRADIN_BINARY_DIR) / "game" / "KradinWin",
            {"--play", puzzle.string(), "--difficulty", "easy"},
            folder,
            {}};
}

// A puzzle tried with --play is shown at once, and leaving it ends the game with nothing of it
// kept in the game folder.
TEST(PlayEndToEnd, APuzzleFileIsPlayedStraightAwayAndLeavingItEndsTheGame) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    const auto tried = folder / "elsewhere" / "tried.kdp";
    std::filesystem::create_directories(tried.parent_path());
    WriteSamplePuzzle(tried, "Tried");
    GameProcess game(PlayLaunch(folder.path(), tried));
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox))) << "no menu comes first";
    SaveAndExit(game);
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Saves")) << "a tried puzzle is not saved";
}

TEST(PlayEndToEnd, APuzzleFileThatCannotBePlayedIsReportedAndEndsTheGame) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    test::WriteBytes(folder / "broken.kdp", std::vector<std::uint8_t>(40, 7));
    GameProcess game(PlayLaunch(folder.path(), folder / "broken.kdp"));
    ASSERT_TRUE(game.WaitForWindow());
    EXPECT_FALSE(ShowsBox(game.CaptureScreen()));
    EXPECT_TRUE(game.Running()) << "the message waits for a key";
    game.Key("Return");
    EXPECT_EQ(game.WaitForExit(), 0);

    const std::string refused =
        RunCommand("cd '" + folder.path().string() + "' && " + KRADIN_BINARY_DIR +
                   "/game/KradinWin --play broken.kdp --difficulty extreme 2>&1; echo \"exit $?\"");
    EXPECT_NE(refused.find("--difficulty takes easy, medium, hard or impossible"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("exit 2"), std::string::npos) << refused;
}

} // namespace
} // namespace kradin::e2e
