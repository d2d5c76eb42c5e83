/*
 * Checks the help mark kept beside a saved game, the pause menu's texts and the timing of a
 * solution played out. The mark is tried first as plain text and then as a file in a scratch
 * folder, where it is written, read back and removed by the path of the save it belongs to. The
 * playback is handed its time points by the test, so no test waits for real time.
 */
#include "game/play/play_help.h"

#include "game/play/saved_game.h"
#include "tests/support/bytes.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kradin {
namespace {

using namespace std::chrono_literals;

// Doubt counts as help. Case, blanks and line endings do not matter, # starts a comment, and
// unknown keys or values are passed over; the game reads as unhelped only if the last help line
// with a value says none.
TEST(PlayHelp, AMarkIsReadForgivinglyAndOnlyHelpNoneClearsIt) {
    struct Case {
        const char* text;
        bool helped;
    };
    const Case cases[] = {
        {"", true}, // a mark that says nothing is still a mark
        {"version = 1\nhelp = used\n", true},
        {"# mine\r\nVERSION = 7\r\nHelp = Solved  # a later version's word\r\n", true},
        {"help = none\n", false},
        {"help=NONE # cleared by hand\r\n", false},
        {"help = none\nhelp = used\n", true}, // the last line of the key counts
        {"help = used\nhelp = none\n", false},
        {"\x01\x02 = \xff\nhelp\n== none\n", true},
        {"# help = none\n", true}, // a comment says nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpMarkSaysHelped(c.text), c.helped) << c.text;
    }
    EXPECT_TRUE(HelpMarkSaysHelped(HelpMarkText()));
    // The newline is part of the search, so a version such as 10 would not match.
    EXPECT_NE(HelpMarkText().find("version = 1\n"), std::string::npos);
}

TEST(PlayHelp, AMarkIsWrittenBesideTheSaveReadBackAndForgotten) {
    test::ScratchFolder folder;
    const std::filesystem::path save = folder / "castle.sve";
    // The ending is added after .sve, not put in its place.
    EXPECT_EQ(HelpMarkPath(save), folder / "castle.sve.help");
    EXPECT_FALSE(SavedGameWasHelped(save)) << "no mark, no help";

    ASSERT_TRUE(MarkSavedGameHelped(save));
    EXPECT_TRUE(SavedGameWasHelped(save));
    const std::vector<std::uint8_t> bytes = test::ReadBytes(HelpMarkPath(save));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), HelpMarkText());
    EXPECT_FALSE(std::filesystem::exists(save)) << "the saved game itself is not touched";

    ForgetHelpMark(save);
    EXPECT_FALSE(std::filesystem::exists(HelpMarkPath(save)));
    ForgetHelpMark(save); // a missing mark is no error

    // A folder that cannot take the mark: the save's own failure.
    const Outcome<> refused = MarkSavedGameHelped(folder / "missing" / "castle.sve");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), saveCreateError);
}

TEST(PlayHelp, TheMarkIsReadNoFurtherThanAMarkCanBe) {
    test::ScratchFolder folder;
    const std::filesystem::path save = folder / "castle.sve";
    // "help = none" beyond the first four kilobytes is not read: the mark stands.
    std::string text(5000, '#');
    // This line starts past byte 5000, beyond the 4096 that are read. What is read is one long
    // comment, which counts as helped; reading the whole file would give the opposite answer.
    text += "\nhelp = none\n";
    test::WriteBytes(HelpMarkPath(save), {text.begin(), text.end()});
    EXPECT_TRUE(SavedGameWasHelped(save));
    // A folder where the mark should be is no mark.
    std::filesystem::remove(HelpMarkPath(save));
    // The file has to go first, as the folder takes its name.
    std::filesystem::create_directory(HelpMarkPath(save));
    EXPECT_FALSE(SavedGameWasHelped(save));
}

TEST(PlayHelp, PauseTextsTellThePlaceAndTheSolversLength) {
    EXPECT_EQ(BlocksInPlaceText(3, 25), "Blocks in place: 3 of 25");
    EXPECT_EQ(BlocksInPlaceText(1537, 1537), "Blocks in place: 1537 of 1537");
    // Only the number of slides matters here, so empty ones will do.
    EXPECT_EQ(MovesToSolveText(std::vector<SolverSlide>(42)), "Moves to solve: about 42");
    // The solver refuses a solved box too, but that refusal is shown as a length of 0; only
    // Unsolvable gives the other wording.
    EXPECT_EQ(MovesToSolveText(Failure{SolveRefusal::Solved, std::string()}),
              "Moves to solve: about 0");
    EXPECT_EQ(MovesToSolveText(Failure{SolveRefusal::Unsolvable, std::string(unsolvableText)}),
              "Moves to solve: none, it cannot be solved");
}

TEST(PlayHelp, ASolutionPlaysAtAPacePeopleFollowAndLongOnesWithinTwoMinutes) {
    using Clock = SolutionPlayback::Clock;
    struct Case {
        std::size_t length;
        Clock::duration interval;
    };
    // The pace is 250 ms until the gaps between slides would exceed 110 s. 441 slides have 440
    // gaps, exactly 110 s; 1001 have 1000, so 110 ms each; 44001 have 44000, so 2.5 ms. A single
    // slide has no gap to divide by.
    const Case cases[] = {
        {1, 250ms}, {20, 250ms}, {441, 250ms}, {1001, 110ms}, {44001, 2500us},
    };
    const Clock::time_point start{};
    for (const Case& c : cases) {
        SolutionPlayback playback;
        playback.Start(std::vector<SolverSlide>(c.length), start);
        EXPECT_EQ(playback.interval(), c.interval) << c.length;
        EXPECT_LE(playback.interval() * static_cast<std::int64_t>(c.length - 1), 110s) << c.length;
    }

    // The first slide at once; then one each interval, a late tick making up for those missed.
    std::vector<SolverSlide> slides(5);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // The side serves as a serial number, to tell which slides were handed out and in what
        // order.
        slides[i].side = static_cast<int>(i);
    }
    SolutionPlayback playback;
    playback.Start(slides, start);
    ASSERT_TRUE(playback.Running());
    std::span<const SolverSlide> due = playback.Due(start);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].side, 0);
    EXPECT_TRUE(playback.Due(start + 249ms).empty());
    due = playback.Due(start + 250ms);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].side, 1);
    // By 800 ms the slides of 0, 250, 500 and 750 ms are due. Two were handed out before, so 2 and
    // 3 come together.
    due = playback.Due(start + 800ms);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].side, 2);
    EXPECT_EQ(due[1].side, 3);
    // Only slide 4 is left, however late the call, and handing it out ends the run.
    due = playback.Due(start + 10s);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].side, 4);
    EXPECT_FALSE(playback.Running());
    EXPECT_TRUE(playback.Due(start + 20s).empty());

    // Stopped, nothing more comes.
    playback.Start(slides, start);
    playback.Stop();
    EXPECT_FALSE(playback.Running());
    EXPECT_TRUE(playback.Due(start + 10s).empty());
}

} // namespace
} // namespace kradin
