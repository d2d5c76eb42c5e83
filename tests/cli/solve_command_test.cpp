/*
 * Runs the puzzle tool's solve command in process, against puzzle and save files written to a
 * scratch folder. One test shuffles boxes, saves them and replays the printed slides on a copy of
 * the box, so the output is judged by whether it solves the box and not by a fixed text. The other
 * starts from one good save, edits its bytes into several bad ones, and checks exit codes and
 * messages. The puzzle file has to be written first, because its header, read back, is what the
 * save is written against.
 */
#include "cli/puzzle_tool.h"

#include "formats/puzzle_file.h"
#include "game/play/saved_game.h"
#include "game/puzzle/shuffle.h"
#include "game/puzzle/solver.h"
#include "tests/support/bytes.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace kradin {
namespace {

using test::ScratchFolder;

// Keeps the two streams apart, because a refusal is looked for in err while the slides are read
// from out.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// kradin-puzzle run in this process, on real files.
ToolRun RunSolveTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunPuzzleTool(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// A real puzzle file of the given size, and its header as the game reads it.
PuzzleHeader WritePuzzle(const std::filesystem::path& path, int width, int height, int depth) {
    PuzzleInfo info;
    info.width = width;
    info.height = height;
    info.depth = depth;
    info.puzzleId = std::string(32, '3');
    test::WriteFlatPuzzle(path, info, test::SidePictures(8, 8));
    const PuzzleReadResult read = ReadPuzzleHeaderForGame(path);
    EXPECT_TRUE(read.ok());
    return read->header;
}

// The game in progress, saved by the game's own writer.
void SaveGame(const std::filesystem::path& path, const PuzzleHeader& header,
              const BoxShell& shell) {
    const Outcome<> saved = WriteSavedGame(path, header, shell, 12, 34.5f);
    // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
    // void.
    ASSERT_TRUE(saved) << saved.message();
}

// Turns the tool's word into a direction by its place in the list: left is at index 2, so it
// becomes the enumerator with value 2. The list has to keep the order of SlideDirection, or the
// replay would slide the wrong way.
SlideDirection DirectionNamed(const std::string& word) {
    constexpr std::array<const char*, 4> words = {"up", "down", "left", "right"};
    for (std::size_t d = 0; d < words.size(); ++d) {
        if (word == words[d]) {
            return static_cast<SlideDirection>(d);
        }
    }
    // The test is already marked as failed here; the value returned next only satisfies the
    // signature.
    ADD_FAILURE() << "no direction " << word;
    return SlideDirection::SpaceUp;
}

// The index of the word is the side number, so back gives 2 and bottom gives 5. The order has to
// match the side numbers that BoxShell::Slide takes.
int SideNamed(const std::string& word) {
    constexpr std::array<const char*, SideCount> words = {"front", "right", "back",
                                                          "left",  "top",   "bottom"};
    for (int side = 0; side < SideCount; ++side) {
        if (word == words[side]) {
            return side;
        }
    }
    ADD_FAILURE() << "no side " << word;
    return -1;
}

// The printed lines replayed on the box the save was made from must leave it solved.
TEST(SolveCommand, PrintsSlidesThatFinishTheSavedGame) {
    struct Case {
        int width;
        int height;
        int depth;
        std::int32_t space;
        Difficulty difficulty;
    };
    // The boxes differ in shape and in their space block: 13 is the middle of the 27 indices 0 to
    // 26, 0 is the first of 24, and 6 is the last but one of 8.
    const Case cases[] = {{3, 3, 3, 13, Difficulty::Impossible},
                          {4, 3, 2, 0, Difficulty::Hard},
                          {2, 2, 2, 6, Difficulty::Impossible}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
        ScratchFolder folder;
        const auto puzzle = folder / "box.kdp";
        const PuzzleHeader header = WritePuzzle(puzzle, c.width, c.height, c.depth);
        BoxShell shell;
        ASSERT_TRUE(shell.Create(c.width, c.height, c.depth, c.space));
        CrtRandom random;
        ASSERT_TRUE(ShuffleNewGame(shell, c.difficulty, random, 1700000123));
        const auto save = folder / "box.svi";
        SaveGame(save, header, shell);

        const ToolRun solve = RunSolveTool({"solve", puzzle.string(), save.string()});
        ASSERT_EQ(solve.exitCode, toolSuccess) << solve.err;
        std::istringstream lines(solve.out);
        std::string side;
        std::string direction;
        int slides = 0;
        // The slides go to a copy, since shell must keep the shuffled position that was saved: the
        // lower bound expected further down is worked out from it.
        BoxShell replay = shell;
        // The output is read as pairs of words, and one pair is one slide.
        while (lines >> side >> direction) {
            ASSERT_TRUE(replay.Slide(SideNamed(side), DirectionNamed(direction)))
                << side << " " << direction;
            ++slides;
        }
        PlayFlags flags;
        EXPECT_TRUE(replay.ExamineAllSides(flags));

        // With --count the tool prints two totals in place of the slides. The first has to equal
        // the number of pairs just replayed, so both runs must arrive at solutions of the same
        // length.
        const ToolRun count = RunSolveTool({"solve", "--count", puzzle.string(), save.string()});
        ASSERT_EQ(count.exitCode, toolSuccess) << count.err;
        EXPECT_EQ(count.out, "slides " + std::to_string(slides) + "\nlower_bound " +
                                 std::to_string(SolutionLowerBound(shell)) + "\n");
    }
}

TEST(SolveCommand, RefusesSavesThatDoNotFitAndBadArguments) {
    ScratchFolder folder;
    const auto puzzle = (folder / "box.kdp").string();
    const PuzzleHeader header = WritePuzzle(puzzle, 3, 3, 3);
    const auto other = folder / "other.kdp";
    const PuzzleHeader otherHeader = WritePuzzle(other, 4, 3, 3);

    BoxShell shell;
    // The box is left unshuffled, so its save holds a solved position. The space is block 4, which
    // makes blocks 0 and 1, edited below, ordinary blocks.
    ASSERT_TRUE(shell.Create(3, 3, 3, 4));
    const auto solvedSave = (folder / "solved.sve").string();
    SaveGame(solvedSave, header, shell);
    BoxShell larger;
    ASSERT_TRUE(larger.Create(4, 3, 3, 0));
    const auto otherSave = (folder / "other.sve").string();
    SaveGame(otherSave, otherHeader, larger);

    std::vector<std::uint8_t> bytes = test::ReadBytes(solvedSave);
    const auto shortSave = (folder / "short.sve").string();
    // Only the end is cut off, so the wrong length is what the tool has to notice.
    test::WriteBytes(shortSave, {bytes.begin(), bytes.end() - 4});
    // A move count of -1: the game refuses this save, so the tool must too.
    std::vector<std::uint8_t> negative = bytes;
    // Four bytes of 0xFF, read as a signed 32-bit number, give -1.
    std::fill(negative.begin() + 41, negative.begin() + 45, 0xFF);
    const auto negativeSave = (folder / "negative.sve").string();
    test::WriteBytes(negativeSave, negative);
    // Blocks 0 and 1 exchanged, the space at home: the wrong parity.
    std::swap(bytes[49], bytes[53]);
    // Block numbers take four bytes apiece here, so 49 and 53 are the low bytes of the first two.
    // A single exchange is an odd permutation, while slides that bring the space back to its place
    // can only make even ones.
    const auto swappedSave = (folder / "swapped.sve").string();
    test::WriteBytes(swappedSave, bytes);
    // Works on the bytes already swapped, where 49 holds 1 and 53 holds 0, so block 0 disappears
    // from the box. The swapped save has to be written before this.
    bytes[53] = bytes[49]; // block 1 twice
    const auto repeatedSave = (folder / "repeated.sve").string();
    test::WriteBytes(repeatedSave, bytes);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // toolFailure goes with files that cannot be used, toolUsage with a command line that is
    // itself wrong.
    const Case cases[] = {
        {{"solve", puzzle, solvedSave}, toolSuccess, ""},
        {{"solve", puzzle, otherSave}, toolFailure, "not a saved game of this puzzle"},
        {{"solve", puzzle, shortSave}, toolFailure, "damaged (not as long"},
        {{"solve", puzzle, negativeSave}, toolFailure, "damaged (a negative move count"},
        {{"solve", puzzle, repeatedSave}, toolFailure, "damaged (the position holds a block"},
        {{"solve", puzzle, swappedSave}, toolFailure, "This position cannot be solved."},
        {{"solve", puzzle, (folder / "missing.sve").string()}, toolFailure, "cannot be read"},
        {{"solve", (folder / "missing.kdp").string(), solvedSave}, toolFailure, "missing.kdp"},
        {{"solve", puzzle}, toolUsage, "solve takes a puzzle file and a saved game"},
        {{"solve", "--moves", puzzle, solvedSave}, toolUsage, "unknown option --moves"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunSolveTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
        // An empty says is found at position 0, so the successful row passes here whatever err
        // holds.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The one successful row is the box that is already solved, which needs no slides and so
        // prints nothing.
        if (c.exitCode == toolSuccess) {
            EXPECT_EQ(run.out, "");
        }
    }
}

} // namespace
} // namespace kradin
