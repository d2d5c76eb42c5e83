#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/image/image.h"
#include "tests/image/fixtures.h"
#include "tests/support/offscreen_display.h"
#include "tests/support/puzzle_fixtures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kradin {
namespace {

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Loading puzzles onto a real device, off screen.
class PlaySessionRenderTest : public test::OffscreenDisplayTest {
protected:
    void TearDown() override {
        // The renderer gives up what it holds on the device before the base class takes the
        // display down.
        renderer = PuzzleRenderer{};
        OffscreenDisplayTest::TearDown();
    }

    // A puzzle of the given size whose side `badSide` holds the record `bad`, by default bytes
    // that are no picture.
    std::filesystem::path WritePuzzle(const std::string& name, int size, int badSide = -1,
                                      std::vector<std::uint8_t> bad = {'n', 'o', 't', ' ', 'p', 'n',
                                                                       'g'}) {
        std::array<std::vector<std::uint8_t>, SideCount> records = test::PlainSideRecords();
        if (badSide >= 0) {
            records[static_cast<std::size_t>(badSide)] = std::move(bad);
        }
        PuzzleInfo info;
        info.width = info.height = info.depth = size;
        info.puzzleId = std::string(32, '7');
        const Outcome<> written = WritePuzzleFile(folder / name, info, records);
        EXPECT_TRUE(written) << written.message();
        return folder / name;
    }

    Outcome<> Load(const std::filesystem::path& path) {
        return LoadPuzzle(display->device(), path, path.filename().string(), random, puzzle,
                          renderer);
    }

    CrtRandom random;
    LoadedPuzzle puzzle;
    PuzzleRenderer renderer;
};

TEST_F(PlaySessionRenderTest, AFailedLoadLeavesThePuzzleInPlayWhole) {
    const Outcome<> good = Load(WritePuzzle("good.kdp", 3));
    ASSERT_TRUE(good) << good.message();
    ASSERT_TRUE(renderer.UploadPosition(puzzle.shell, puzzle.geometry));
    const std::int32_t space = puzzle.spaceBlock();

    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    const Case cases[] = {
        {folder / "missing.kdp", "Error: Cannot open puzzle file!"},
        {WritePuzzle("third-side.kdp", 4, 2), "Error: Cannot create puzzle texture!"},
        // 12 KB of a whole PNG of 10000 x 10000 pixels, refused from its header.
        {WritePuzzle("huge-side.kdp", 4, 3, test::MakeBlackPng(10000, 10000)),
         "Error: Cannot create puzzle texture!"},
    };
    const long peakBefore = PeakResidentKiB();
    for (const Case& c : cases) {
        const Outcome<> loaded = Load(c.file);
        EXPECT_FALSE(loaded) << c.file;
        EXPECT_EQ(loaded.message(), c.message);
        EXPECT_EQ(puzzle.currentFileName, "good.kdp");
        EXPECT_EQ(puzzle.shell.blockCount(), 26);
        EXPECT_EQ(puzzle.spaceBlock(), space);
        // The buffers still match the puzzle in play.
        EXPECT_TRUE(renderer.UploadPosition(puzzle.shell, puzzle.geometry));
    }
    EXPECT_LT(PeakResidentKiB() - peakBefore, 64 * 1024) << "nothing was decoded that is refused";

    const Outcome<> bigger = Load(WritePuzzle("bigger.kdp", 4));
    ASSERT_TRUE(bigger) << bigger.message();
    EXPECT_EQ(puzzle.shell.blockCount(), 56);
    EXPECT_TRUE(renderer.UploadPosition(puzzle.shell, puzzle.geometry));
}

TEST(PlaySession, PlayCannotStartWhenThePuzzleBuffersCannotTakeTheGeometry) {
    GameContext context;
    ASSERT_TRUE(context.puzzle.shell.Create(3, 3, 3, 0));
    context.puzzle.geometry.Build(context.puzzle.shell);
    // Buffers never made for this puzzle.
    PuzzleRenderer renderer;
    context.puzzleRenderer = &renderer;
    const Outcome<> prepared = PreparePlay(context, true);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(prepared.message(), "Error: Failed to lock puzzle vertex buffer!");
}

} // namespace
} // namespace kradin
