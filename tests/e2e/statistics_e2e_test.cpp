#include "game/play/statistics.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/play_steps.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace kradin::e2e {
namespace {

constexpr RectId statisticsLine = RectId::RightListRow + 4;

std::vector<std::uint32_t> RectPixels(const Picture& screen, RectId rect) {
    const LayoutRect r = RectOf(rect);
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            pixels.push_back(PixelAt(screen, x, y));
        }
    }
    return pixels;
}

// The sample puzzle's saved game one slide from whole: every block home and the space in the
// middle of the front side, so that Up and Down finish it.
void PutOneSlideFromWhole(const std::filesystem::path& save) {
    std::vector<std::uint8_t> position = test::ReadBytes(save);
    ASSERT_EQ(position.size(), 49u + 4u * 26u);
    test::PutInt32(position, 37, 4);
    for (std::int32_t block = 0; block < 26; ++block) {
        test::PutInt32(position, 49 + 4 * static_cast<std::size_t>(block), block);
    }
    test::WriteBytes(save, position);
}

// Two games of the one puzzle: the first saved, then given up for a new shuffle at the continue
// prompt; the second saved, continued and finished.
TEST(StatisticsEndToEnd, TwoGamesOneFinishedGiveTheirFiguresOnTheListAndInTheFile) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    const std::string ini = "statistics = on\n";
    test::WriteBytes(folder / "kradin.ini", std::vector<std::uint8_t>(ini.begin(), ini.end()));
    const auto save = folder / "Saves" / "puzzle0.sve";
    const auto statistics = folder / statisticsFileName;

    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Return Return"); // Select Puzzle, the only puzzle at Easy: a new game
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    SaveAndExit(game);
    const std::vector<std::uint32_t> afterOne = RectPixels(game.CaptureScreen(), statisticsLine);
    game.Key("Return Down Return"); // the continue prompt's No: a new shuffle
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    SaveAndExitAgain(game);
    PutOneSlideFromWhole(save);
    const std::int32_t savedMoves = ReadPosition(save).moves;
    ASSERT_GE(savedMoves, 0);
    game.Key("Return Up Return"); // the continue prompt's Yes
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    game.Key("Up Down");
    game.WaitForScreen([&](const Picture&) { return std::filesystem::exists(save) == false; });
    game.Key("Return"); // from the completion screen back to the list
    const Picture list = game.WaitForScreen(
        [&](const Picture& shown) { return RectPixels(shown, statisticsLine) != afterOne; });
    EXPECT_NE(RectPixels(list, statisticsLine), afterOne) << "the list shows the new figures";

    const Statistics read = LoadStatistics(folder.path());
    ASSERT_EQ(read.records.size(), 1u) << std::filesystem::exists(statistics);
    const PuzzleStatistics& record = read.records[0];
    EXPECT_EQ(record.puzzleId, std::string(32, '1'));
    EXPECT_EQ(record.difficulty, Difficulty::Easy);
    EXPECT_EQ(record.started, 2);
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.unaided, 1);
    EXPECT_EQ(record.fewestMoves, savedMoves + 2);
    EXPECT_GE(record.bestSeconds, 0);
    EXPECT_GE(record.secondsPlayed, record.bestSeconds);
    EXPECT_EQ(record.lastPlayed, DayText(std::time(nullptr)));
    game.Key("Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
}

// With statistics off the same games write no statistics.txt.
TEST(StatisticsEndToEnd, WithoutTheOptionNoFileIsWritten) {
    if (!DisplayAvailable()) {
        GTEST_SKIP() << noDisplayMessage;
    }
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    GameProcess game(folder.path());
    ASSERT_TRUE(game.WaitForWindow());
    game.Key("Return Return");
    ASSERT_TRUE(ShowsBox(game.WaitForScreen(ShowsBox)));
    game.Key("F2"); // no command in play, nor on the list below
    SaveAndExit(game);
    game.Key("F2 Escape Escape Return");
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / statisticsFileName));
}

} // namespace
} // namespace kradin::e2e
