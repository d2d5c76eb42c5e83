/*
 * Tests replay checking through the tool's verify command, and the replay text and game codes by
 * direct calls. A good replay is built by shuffling a box from a seed, letting the solver finish
 * it and recording the slides with times. The command tests then alter one thing in that replay,
 * or write faulty text by hand, and look for the exit code and the reason given. The last two
 * tests turn values into text and back without running the tool.
 */
#include "cli/puzzle_tool.h"

#include "formats/field_text.h"
#include "formats/puzzle_file.h"
#include "formats/replay_file.h"
#include "game/puzzle/game_code.h"
#include "game/puzzle/solver.h"
#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace kradin {
namespace {

// The verdict on a good replay is looked for in out and the reason for a refusal in err, so the
// streams stay separate.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Calls the tool's entry function directly with string streams as its output, so no process is
// started.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunPuzzleTool(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// The size is fixed at 2x2x2, eight blocks, and only the identity varies, so two puzzles made here
// can differ in nothing but their identity.
PuzzleHeader WritePuzzle(const std::filesystem::path& path, const std::string& id) {
    PuzzleInfo info;
    info.width = 2;
    info.height = 2;
    info.depth = 2;
    info.puzzleId = id;
    test::WriteFlatPuzzle(path, info, test::SidePictures(8, 8));
    const PuzzleReadResult read = ReadPuzzleHeaderForGame(path);
    EXPECT_TRUE(read.ok());
    return read->header;
}

// A game of the puzzle shuffled from the seed and finished by the solver's slides, as the game
// keeps it.
Replay SolvedReplay(const PuzzleHeader& header, std::uint32_t seed) {
    BoxShell shell;
    // The space block is derived from the seed, and the same value is stored in the replay below.
    const std::int32_t space = SeededSpaceBlock(seed, header.blockCount);
    EXPECT_TRUE(ShuffleFromSeed(shell, header, space, Difficulty::Medium, seed));
    const auto solution = SolveBox(shell);
    EXPECT_TRUE(solution.ok());
    // The 1 is the difficulty and has to agree with the Medium used for the shuffle, or the slides
    // would belong to another starting position.
    Replay replay{std::string(FieldText(header.puzzleId)), 1, seed, space, {}};
    std::int64_t milliseconds = 0;
    for (const SolverSlide& slide : *solution) {
        // Times rise as 250, 500, 750 and so on, since a replay whose clock runs back is refused.
        milliseconds += 250;
        replay.slides.push_back(
            {milliseconds, slide.side, static_cast<std::int32_t>(slide.direction)});
    }
    // The caller changes or removes the last slide, so there has to be one.
    EXPECT_FALSE(replay.slides.empty());
    return replay;
}

TEST(VerifyCommand, AFinishedGameIsValidAndOneChangedSlideIsRefusedWithWhy) {
    test::ScratchFolder folder;
    const auto puzzle = folder.path() / "box.kdp";
    const auto other = folder.path() / "other.kdp";
    const PuzzleHeader header = WritePuzzle(puzzle, std::string(32, '4'));
    WritePuzzle(other, std::string(32, '5'));
    const Replay good = SolvedReplay(header, 1767412345u);
    // Shows that the unaltered replay passes, so that a refusal below comes from the change made
    // to it.
    ASSERT_TRUE(CheckReplay(good, header));

    Replay changed = good;
    ReplaySlide& last = changed.slides.back();
    // The remainder keeps the direction within 0 to 3, with 3 turning into 0, so the refusal has
    // to come from playing the slide and not from a value out of range.
    last.direction = (last.direction + 1) % 4;
    Replay cut = good;
    // The slides that remain are still possible ones; they just stop short of the solved box.
    cut.slides.pop_back();
    Replay reseeded = good;
    // The slides and the space block stay as they were, so the slides are now played from a
    // different shuffle.
    reseeded.seed += 1;

    struct Case {
        const char* what;
        Replay replay;
        std::filesystem::path puzzle;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"the game as played", good, puzzle, 0, ""},
        {"its last slide turned", changed, puzzle, 1, "Replay refused"},
        {"its last slide gone", cut, puzzle, 1, "do not solve the box"},
        {"another seed", reseeded, puzzle, 1, "Replay refused"},
        {"another puzzle", good, other, 1, "another puzzle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder.path() / "game.kdr";
        ASSERT_TRUE(WriteReplayFile(path, c.replay));
        const ToolRun run = RunTool({"verify", path.string(), c.puzzle.string()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 0) {
            EXPECT_NE(run.out.find("valid"), std::string::npos);
        } else {
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        }
    }
}

TEST(VerifyCommand, AFileThatIsNoReplayIsRefusedNotCrashedOn) {
    test::ScratchFolder folder;
    const auto puzzle = folder.path() / "box.kdp";
    WritePuzzle(puzzle, std::string(32, '4'));
    const std::string head =
        "kradin replay 1\npuzzle " + std::string(32, '4') + "\ndifficulty 1\nseed 7\nspace 3\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // substr(16) drops the first line, 15 characters and its line end. size() - 2 drops the final
    // 3 and its line end, so space 3 becomes space 999 in a box of eight blocks. Sides run from 0
    // to 5 and directions from 0 to 3, so 6 and 4 are the first values too high, as 4294967296, 2
    // to the power of 32, is for the seed.
    const Case cases[] = {
        {"empty", "", "not a Kradin replay"},
        {"a later version", "kradin replay 2\n" + head.substr(16), "not a Kradin replay"},
        {"a side out of range", head + "slide 10 6 0\n", "line 6"},
        {"a direction out of range", head + "slide 10 0 4\n", "line 6"},
        {"an unknown mark", head + "slide 10 0 1 maybe\n", "line 6"},
        {"a clock running back", head + "slide 10 0 1\nslide 9 0 0\n", "backwards"},
        {"a short identity", "kradin replay 1\npuzzle 123\ndifficulty 1\nseed 7\nspace 3\n",
         "line 2"},
        {"a seed beyond 32 bits",
         "kradin replay 1\npuzzle " + std::string(32, '4') +
             "\ndifficulty 1\nseed 4294967296\nspace 3\n",
         "line 4"},
        {"a space block beyond the box", head.substr(0, head.size() - 2) + "999\n",
         "cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder.path() / "bad.kdr";
        // Binary mode keeps the line ends as written, and the temporary stream closes at the end
        // of the statement, before the tool opens the file.
        std::ofstream(path, std::ios::binary) << c.text;
        const ToolRun run = RunTool({"verify", path.string(), puzzle.string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(ReplayFile, EveryMarkAndValueComesBackAsWritten) {
    // The values include the limits: the largest 32-bit seed, sides 0 and 5, directions 0 and 3.
    // Two slides share the time 1500, so equal times have to be accepted.
    const Replay replay{std::string(32, '9'),
                        3,
                        4294967295u,
                        1351,
                        {{0, 0, 0, ReplayMark::Played},
                         {1500, 5, 3, ReplayMark::Undo},
                         {1500, 2, 1, ReplayMark::Hint}}};
    const std::string text = EncodeReplay(replay);
    const auto read =
        ParseReplay({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(*read, replay);
    // Undo and Hint slides are among the three, so the game does not count as unaided.
    EXPECT_FALSE(read->Unaided());
}

TEST(GameCode, ItsTextNamesTheTagDifficultyAndSeedAndIsReadBackHoweverTyped) {
    const GameCode code{PuzzleTag(std::string(32, '4')), Difficulty::Hard, 4294967295u};
    const std::string text = GameCodeText(code);
    // Sixteen is six characters of tag, a dash, the difficulty letter, a dash and seven characters
    // of seed, and the largest seed has to fit in those seven.
    EXPECT_EQ(text.size(), 16u);
    EXPECT_EQ(text.substr(6, 3), "-H-");
    std::string typed;
    for (const char c : text) {
        if (c != '-') {
            // tolower is defined only for EOF and values an unsigned char can hold, hence the
            // inner cast.
            typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // typed is the same code in lower case without its dashes, 14 characters, so reading may
    // depend on neither.
    for (const std::string& form : {text, typed}) {
        EXPECT_EQ(ParseGameCode(form), code) << form;
    }
    EXPECT_NE(PuzzleTag(std::string(32, '4')), PuzzleTag(std::string(32, '5')));
    // After the empty text come an X in place of the difficulty letter, a seed of seven Zs, and a
    // tag of five characters where six are needed.
    for (const char* bad : {"", "ABCDEF-X-0000000", "ABCDEF-E-ZZZZZZZ", "ABCDE-E-0000000"}) {
        EXPECT_FALSE(ParseGameCode(bad)) << bad;
    }
}

} // namespace
} // namespace kradin
