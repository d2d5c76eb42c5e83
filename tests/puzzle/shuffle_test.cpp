/*
 * Checks how a new game is shuffled: the number of slides for a difficulty, the way random draws
 * become slides, and the repeatability of a seed. RecordingRandom wraps the real generator so that
 * a shuffle can be replayed by hand on a second box. Positions are compared in serialized form,
 * and a shell must have been created before it can be shuffled.
 */
#include "game/puzzle/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace kradin {
namespace {

// The run-time generator, with every draw written down.
class RecordingRandom final : public RandomSource {
public:
    void Seed(std::uint32_t seed) override {
        inner_.Seed(seed);
        seeds.push_back(seed);
    }
    // Stores the value before returning it, so draws keeps the exact order in which the shuffle
    // consumed them.
    int Next() override {
        draws.push_back(inner_.Next());
        return draws.back();
    }
    std::vector<std::uint32_t> seeds;
    std::vector<int> draws;

private:
    CrtRandom inner_;
};

std::vector<std::int32_t> Position(const BoxShell& shell) {
    std::vector<std::int32_t> state;
    shell.Serialize(state);
    return state;
}

TEST(PuzzleShuffle, SlideCountFollowsTheDifficulty) {
    struct Case {
        std::int32_t blockCount;
        Difficulty difficulty;
        std::int32_t slides;
    };
    // The factors are 1, 3, 5 and 10 times the block count, so 26 blocks on Medium give 78. Values
    // outside the enum, 4 and -1 here, fall back to a factor of 1.
    const Case cases[] = {
        {26, Difficulty::Easy, 26},
        {26, Difficulty::Medium, 78},
        {26, Difficulty::Hard, 130},
        {26, Difficulty::Impossible, 260},
        {1352, Difficulty::Impossible, 13520},
        {8, static_cast<Difficulty>(4), 8},
        {8, static_cast<Difficulty>(-1), 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShuffleSlideCount(c.blockCount, c.difficulty), c.slides)
            << "difficulty " << static_cast<int>(c.difficulty);
    }
}

// Easy on 2 x 2 x 2: replays the recorded draws on a second box by the rule (seed, one
// discarded draw, then a side and a direction per try, refused tries not counted) and finds
// exactly 8 accepted slides, the last draw being the eighth.
TEST(PuzzleShuffle, EasyOnTwoByTwoByTwoMakesEightAcceptedSlides) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(2, 2, 2, 5));
    RecordingRandom random;
    const std::time_t now = 1700000000;
    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Easy, random, now));
    // The generator must be seeded exactly once, with the time cast to 32 bits.
    EXPECT_EQ(random.seeds, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(now)}));

    BoxShell replay;
    ASSERT_TRUE(replay.Create(2, 2, 2, 5));
    // One discarded draw plus two per try makes the total odd, whatever number of tries was
    // refused.
    ASSERT_EQ(random.draws.size() % 2, 1u);
    int accepted = 0;
    int refused = 0;
    // Starts at 1 to skip the discarded draw; each pass reads the pair k and k + 1.
    for (std::size_t k = 1; k + 1 < random.draws.size(); k += 2) {
        // Checked before each try, so any draws made after the eighth accepted slide would fail
        // here.
        EXPECT_LT(accepted, 8);
        int side = -1;
        // The draw only picks where the search begins: a remainder of 4 tries sides 4, 5, 0, 1, 2,
        // 3 and stops at the first that shows the space.
        for (int step = 0; step < SideCount && side < 0; ++step) {
            const int candidate = (random.draws[k] % 6 + step) % 6;
            side = replay.FindSpace(candidate) != -1 ? candidate : -1;
        }
        const auto direction = static_cast<SlideDirection>(random.draws[k + 1] % 4);
        // A refused try leaves the box as it was but has still used up its two draws.
        if (replay.Slide(side, direction)) {
            ++accepted;
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(accepted, 8);
    EXPECT_GT(refused, 0) << "this seed should include refused tries";
    EXPECT_EQ(Position(shell), Position(replay));
}

TEST(PuzzleShuffle, TheSameSecondGivesTheSamePosition) {
    const std::time_t now = 1234567890;
    BoxShell shell;
    CrtRandom random;
    ASSERT_TRUE(shell.Create(4, 3, 5, 17));
    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Hard, random, now));
    const std::vector<std::int32_t> first = Position(shell);
    // The generator has moved on, yet reseeding from the same time repeats the walk.
    ASSERT_TRUE(shell.Create(4, 3, 5, 17));
    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Hard, random, now));
    EXPECT_EQ(Position(shell), first);

    ASSERT_TRUE(shell.Create(4, 3, 5, 17));
    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Hard, random, now + 1));
    // Holds for these two neighbouring seeds; different seeds in general could still end in equal
    // positions.
    EXPECT_NE(Position(shell), first);
}

TEST(PuzzleShuffle, TheShuffledPositionIsAPermutationThatRestoresTheGrids) {
    BoxShell shell;
    CrtRandom random;
    ASSERT_TRUE(shell.Create(3, 3, 3, 13));
    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Impossible, random, 42));
    const std::vector<std::int32_t> state = Position(shell);

    // Sorting must give 0 to 25 without a gap or repeat, so the slides only rearranged the blocks.
    std::vector<std::int32_t> sorted = state;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        ASSERT_EQ(sorted[k], static_cast<std::int32_t>(k));
    }
    BoxShell restored;
    ASSERT_TRUE(restored.Create(3, 3, 3, 13));
    ASSERT_TRUE(restored.Restore(state, 13));
    for (int side = 0; side < SideCount; ++side) {
        // The serialized state lists each cubelet once, while edge and corner cubelets show on
        // several sides; equal cells prove that Restore fills in all of those views.
        EXPECT_EQ(restored.grid(side).cells, shell.grid(side).cells) << "side " << side;
    }
}

// The shell is never created, so both the plain shuffle and the new-game shuffle must report
// failure.
TEST(PuzzleShuffle, AShellWithoutASpaceIsNotShuffled) {
    BoxShell never;
    CrtRandom random;
    EXPECT_FALSE(Shuffle(never, 10, random, 0));
    EXPECT_FALSE(ShuffleNewGame(never, Difficulty::Easy, random, 0));
}

} // namespace
} // namespace kradin
