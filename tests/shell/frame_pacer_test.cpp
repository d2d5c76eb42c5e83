#include "game/shell/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kradin {
namespace {

// A loop over a pacer on a clock of its own: it waits until each frame is due, draws it in the
// time the frame's drawing takes, and shows it.
class PacedLoop {
public:
    explicit PacedLoop(int refreshRate) : pacer(refreshRate, [this] { return now; }) {}

    // Draws `count` frames, each taking `drawing` microseconds, and returns when each began.
    std::vector<std::int64_t> Frames(int count, std::int64_t drawing) {
        std::vector<std::int64_t> starts;
        for (int frame = 0; frame < count; ++frame) {
            now += pacer.MicrosecondsToNextFrame();
            starts.push_back(now);
            now += drawing;
            pacer.FrameShown();
        }
        return starts;
    }

    std::int64_t now = 7'000'000;
    FramePacer pacer;
};

std::vector<std::int64_t> Intervals(const std::vector<std::int64_t>& starts) {
    std::vector<std::int64_t> intervals;
    for (std::size_t at = 1; at < starts.size(); ++at) {
        intervals.push_back(starts[at] - starts[at - 1]);
    }
    return intervals;
}

TEST(ShellPacer, FramesAreDueOnAFixedBeatWhateverTheirDrawingTakes) {
    // 50 Hz: a frame every 20 ms, the first at once.
    for (const std::int64_t drawing : {0, 1'000, 7'300, 19'999}) {
        SCOPED_TRACE(drawing);
        PacedLoop loop(50);
        const std::int64_t start = loop.now;
        const std::vector<std::int64_t> starts = loop.Frames(10, drawing);
        for (std::size_t frame = 0; frame < starts.size(); ++frame) {
            EXPECT_EQ(starts[frame], start + 20'000 * static_cast<std::int64_t>(frame));
        }
    }
}

TEST(ShellPacer, TheWaitIsToTheMicrosecond) {
    PacedLoop loop(50);
    loop.Frames(1, 0);
    loop.now += 12'345;
    EXPECT_EQ(loop.pacer.MicrosecondsToNextFrame(), 7'655);
    loop.now += 7'654;
    EXPECT_EQ(loop.pacer.MicrosecondsToNextFrame(), 1);
    loop.now += 1;
    EXPECT_EQ(loop.pacer.MicrosecondsToNextFrame(), 0);
    loop.now += 50'000;
    EXPECT_EQ(loop.pacer.MicrosecondsToNextFrame(), 0) << "never less than nothing";

    PacedLoop unknownRate(0);
    unknownRate.Frames(1, 0);
    EXPECT_EQ(unknownRate.pacer.MicrosecondsToNextFrame(), 16'666) << "60 Hz when unknown";
}

TEST(ShellPacer, FramesSlowerThanTheRefreshComeAsFastAsTheyAreDrawn) {
    PacedLoop loop(50);
    for (const std::int64_t interval : Intervals(loop.Frames(8, 26'000))) {
        EXPECT_EQ(interval, 26'000);
    }
}

TEST(ShellPacer, AfterAStallTheBeatStartsAgainWithoutHurrying) {
    PacedLoop loop(50);
    loop.Frames(3, 2'000);
    // One frame takes a tenth of a second: five refreshes go by.
    const std::vector<std::int64_t> stalled = loop.Frames(1, 100'000);
    const std::vector<std::int64_t> after = loop.Frames(6, 2'000);
    EXPECT_EQ(after.front(), stalled.front() + 100'000) << "the late frame's successor at once";
    for (const std::int64_t interval : Intervals(after)) {
        EXPECT_EQ(interval, 20'000) << "no frames crowded in to make up for the stall";
    }
    // A frame a little late moves the beat by as much, and no more.
    const std::int64_t late = loop.Frames(1, 23'000).front();
    const std::vector<std::int64_t> next = loop.Frames(3, 2'000);
    EXPECT_EQ(next[0], late + 23'000);
    EXPECT_EQ(next[1], late + 43'000);
    EXPECT_EQ(next[2], late + 63'000);
}

TEST(ShellPacer, APictureChangedIsShownAtOnceAndTheBeatCountsFromIt) {
    PacedLoop loop(50);
    loop.Frames(2, 4'000);
    loop.now += 3'000;
    loop.pacer.ShowNextFrameAtOnce();
    EXPECT_EQ(loop.pacer.MicrosecondsToNextFrame(), 0);
    const std::vector<std::int64_t> starts = loop.Frames(3, 4'000);
    EXPECT_EQ(Intervals(starts), (std::vector<std::int64_t>{20'000, 20'000}));
}

TEST(ShellPacer, RefreshRateAndUnpaced) {
    EXPECT_EQ(PacedLoop(50).pacer.RefreshRate(), 50);
    EXPECT_EQ(PacedLoop(144).pacer.RefreshRate(), 144);
    EXPECT_EQ(PacedLoop(0).pacer.RefreshRate(), 60);
    FramePacer unpaced = FramePacer::Unpaced();
    EXPECT_EQ(unpaced.RefreshRate(), 0);
    unpaced.FrameShown();
    EXPECT_EQ(unpaced.MicrosecondsToNextFrame(), 0);
}

} // namespace
} // namespace kradin
