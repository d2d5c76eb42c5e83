/*
 * Tests the solver by replaying its slides on BoxShell and checking that they are accepted, never
 * undo a finished group, and end with the box solved. Positions come from solved boxes, single
 * slides, shuffles, random permutations and, on 2 x 2 x 2, from a full search that also gives the
 * shortest distances. Solution length is held between the solver's own bounds, and the hint must
 * be the solution's first slide. A position is a vector whose entry k is the block at home
 * position k, so a solved box reads 0, 1, 2 and so on. Random cases print their seed for replay.
 */
#include "game/puzzle/solver.h"

#include "game/puzzle/shuffle.h"
#include "tests/puzzle/cubelet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace kradin {
namespace {

// Serialize writes into a caller's vector; returning it by value lets positions serve as map keys
// and be compared directly.
std::vector<std::int32_t> Position(const BoxShell& shell) {
    std::vector<std::int32_t> state;
    shell.Serialize(state);
    return state;
}

// Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
// returns a shell.
BoxShell Created(int width, int height, int depth, std::int32_t spaceBlock) {
    BoxShell shell;
    EXPECT_TRUE(shell.Create(width, height, depth, spaceBlock));
    return shell;
}

// The first slide the box accepts, searched over sides and directions in order.
void SlideOnce(BoxShell& shell) {
    // The result depends only on the box, not on a random draw, so a failing case repeats exactly.
    for (int side = 0; side < SideCount; ++side) {
        for (int d = 0; d < 4; ++d) {
            if (shell.Slide(side, static_cast<SlideDirection>(d))) {
                return;
            }
        }
    }
}

// A permutation drawn uniformly; when its parity cannot be solved, two blocks other than the
// space are swapped.
void RestoreRandomSolvable(BoxShell& shell, std::mt19937& random) {
    std::vector<std::int32_t> state(shell.blockCount());
    std::iota(state.begin(), state.end(), 0);
    std::shuffle(state.begin(), state.end(), random);
    ASSERT_TRUE(shell.Restore(state, shell.spaceBlock()));
    // The solver itself acts as the parity test. One swap turns an odd permutation into an even
    // one or the reverse, so a refused position becomes solvable.
    if (!SolveBox(shell)) {
        const auto notSpace = [&](std::int32_t b) { return b != shell.spaceBlock(); };
        const auto a = std::find_if(state.begin(), state.end(), notSpace);
        // The second search starts after a, so two different entries are swapped. With space 5 and
        // a state beginning 5, 3, 7, blocks 3 and 7 change places and the space stays put.
        std::iter_swap(a, std::find_if(a + 1, state.end(), notSpace));
        ASSERT_TRUE(shell.Restore(state, shell.spaceBlock()));
    }
}

// How many groups of the home order, from the first, are all home; the last region is not
// counted.
std::size_t GroupsHome(const std::vector<std::vector<std::int32_t>>& order,
                       const std::vector<std::int32_t>& position) {
    // Counting stops at the first group with a block out of place, even if later groups are home.
    // An order with a single group always gives 0, because that group is the last region.
    std::size_t home = 0;
    while (home + 1 < order.size() &&
           std::all_of(order[home].begin(), order[home].end(),
                       [&](std::int32_t c) { return position[c] == c; })) {
        ++home;
    }
    return home;
}

// Replays the solution on the model: every slide must be accepted, the groups brought home must
// stay home, and the box must end solved with every side whole.
void ExpectSolves(BoxShell shell, const std::vector<SolverSlide>& solution) {
    // The shell is a copy, so the slides below leave the caller's box alone. The order is taken
    // once, before any slide, and serves for the whole replay.
    const auto order = SolverHomeOrder(shell);
    std::size_t home = GroupsHome(order, Position(shell));
    for (std::size_t i = 0; i < solution.size(); ++i) {
        ASSERT_TRUE(shell.Slide(solution[i].side, solution[i].direction)) << "slide " << i;
        const std::size_t now = GroupsHome(order, Position(shell));
        // Blocks may leave home within the group being worked on, but the count of finished groups
        // must not drop after any single slide.
        ASSERT_GE(now, home) << "slide " << i << " took a group away from home";
        home = now;
    }
    PlayFlags flags;
    EXPECT_TRUE(shell.ExamineAllSides(flags));
    // The space is not counted as a block in place, so a solved box gives one less than the block
    // count.
    EXPECT_EQ(BlocksInPlace(shell), shell.blockCount() - 1);
}

// Ties the solver's entry points together for one position: the full solution, both length bounds
// and the hint must agree. The shell is const, and ExpectSolves receives its own copy.
void ExpectSolvedWithHint(const BoxShell& shell) {
    const auto solution = SolveBox(shell);
    ASSERT_TRUE(solution) << solution.message();
    EXPECT_LE(static_cast<int>(solution->size()), SolutionLengthBound(shell));
    EXPECT_GE(static_cast<int>(solution->size()), SolutionLowerBound(shell));
    const auto hint = SolverHint(shell);
    // With nothing to solve there is no first slide, so the hint has to be a refusal and front()
    // must not be called.
    if (solution->empty()) {
        EXPECT_FALSE(hint);
    } else {
        ASSERT_TRUE(hint) << hint.message();
        EXPECT_EQ(*hint, solution->front());
    }
    ExpectSolves(shell, *solution);
}

enum class Kind { Solved, OneSlide, Easy, Impossible, Random };

struct BoxCase {
    int width;
    int height;
    int depth;
    int positions; // of each shuffled or random kind
};

TEST(PuzzleSolver, SolvesEveryKindOfPositionOnEveryShapeOfBox) {
    const std::uint32_t seed = test::TestSeed();
    SCOPED_TRACE(testing::Message() << "KRADIN_TEST_SEED=" << seed);
    std::mt19937 random(seed);
    // The shapes include thin, long and uneven boxes as well as cubes. The largest ones get fewer
    // positions to keep the run short.
    const BoxCase boxes[] = {
        {2, 2, 2, 4},  {3, 3, 3, 6}, {5, 4, 3, 4}, {2, 16, 2, 3}, {16, 2, 2, 2},
        {2, 3, 16, 2}, {4, 2, 5, 3}, {7, 5, 2, 2}, {6, 6, 6, 1},  {16, 16, 16, 1},
    };
    const Kind kinds[] = {Kind::Solved, Kind::OneSlide, Kind::Easy, Kind::Impossible, Kind::Random};
    for (const BoxCase& box : boxes) {
        const std::int32_t count = BlockCount(box.width, box.height, box.depth);
        for (Kind kind : kinds) {
            // A solved box and a single slide involve no random position, so one round of each is
            // enough; the other kinds repeat box.positions times.
            const bool repeated = kind != Kind::Solved && kind != Kind::OneSlide;
            for (int i = 0; i < (repeated ? box.positions : 1); ++i) {
                // The space block is drawn afresh for every round, so each kind is tried with the
                // space's home at different places.
                const auto space = static_cast<std::int32_t>(random() % count);
                SCOPED_TRACE(testing::Message()
                             << box.width << "x" << box.height << "x" << box.depth << " kind "
                             << static_cast<int>(kind) << " space " << space << " #" << i);
                BoxShell shell = Created(box.width, box.height, box.depth, space);
                CrtRandom crt;
                const auto when = static_cast<std::time_t>(random());
                switch (kind) {
                case Kind::Solved:
                    break;
                case Kind::OneSlide:
                    SlideOnce(shell);
                    break;
                case Kind::Easy:
                    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Easy, crt, when));
                    break;
                case Kind::Impossible:
                    ASSERT_TRUE(ShuffleNewGame(shell, Difficulty::Impossible, crt, when));
                    break;
                case Kind::Random:
                    RestoreRandomSolvable(shell, random);
                    break;
                }
                ExpectSolvedWithHint(shell);
            }
        }
    }
}

TEST(PuzzleSolver, SolvedBoxNeedsNoSlideAndOneSlideIsUndoneByOne) {
    BoxShell shell = Created(5, 4, 3, 7);
    const auto none = SolveBox(shell);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(SolverHint(shell).kind(), SolveRefusal::Solved);
    EXPECT_EQ(SolverHint(shell).message(), "The box is already solved.");
    EXPECT_EQ(BlocksInPlace(shell), shell.blockCount() - 1);
    EXPECT_EQ(SolutionLowerBound(shell), 0);

    SlideOnce(shell);
    // One block and the space have changed places. The space was never counted, so only one more
    // block is missing than on the solved box.
    EXPECT_EQ(BlocksInPlace(shell), shell.blockCount() - 2);
    EXPECT_EQ(SolutionLowerBound(shell), 1);
    const auto one = SolveBox(shell);
    ASSERT_TRUE(one);
    // Length 1 equals the lower bound, so this solution cannot be shortened.
    EXPECT_EQ(one->size(), 1u);
    ExpectSolves(shell, *one);
}

// Swapping two blocks keeps the space home but changes the parity: no slides can mend it, on
// any size, and the refusal comes at once.
TEST(PuzzleSolver, RefusesAPositionOfTheWrongParity) {
    struct Case {
        int width;
        int height;
        int depth;
        std::int32_t space;
    };
    const Case cases[] = {{2, 2, 2, 0}, {3, 3, 3, 13}, {2, 16, 2, 5}, {16, 16, 16, 700}};
    for (const Case& c : cases) {
        BoxShell shell = Created(c.width, c.height, c.depth, c.space);
        std::vector<std::int32_t> state = Position(shell);
        // Picks two blocks that are not the space. For space 0 they are 1 and 2; for 13 they are 0
        // and 1; a space of 1 would give 0 and 2.
        const std::int32_t a = c.space == 0 ? 1 : 0;
        std::swap(state[a], state[a + 1 == c.space ? a + 2 : a + 1]);
        ASSERT_TRUE(shell.Restore(state, c.space));
        const auto solution = SolveBox(shell);
        ASSERT_FALSE(solution) << c.width << "x" << c.height << "x" << c.depth;
        EXPECT_EQ(solution.kind(), SolveRefusal::Unsolvable);
        EXPECT_EQ(solution.message(), unsolvableText);
        // The hint has to give the same reason as the full solution, not report the box as solved.
        EXPECT_EQ(SolverHint(shell).kind(), SolveRefusal::Unsolvable);
        // The two swapped blocks and the uncounted space make up the 3.
        EXPECT_EQ(BlocksInPlace(shell), shell.blockCount() - 3);
    }
}

TEST(PuzzleSolver, LowerBoundSumsEachBlocksDistanceHome) {
    // 3 x 3 x 3 with the space at the centre of Front (block 4), whose cells are home
    // positions 0..8 row by row.
    BoxShell shell = Created(3, 3, 3, 4);
    // On a solved box entry k is block k, so swapping two entries swaps the blocks at those two
    // home positions.
    std::vector<std::int32_t> state = Position(shell);
    std::swap(state[0], state[1]); // neighbours on Front: one step each
    ASSERT_TRUE(shell.Restore(state, 4));
    // The distances add up to 1 + 1 = 2 although a lone swap cannot be solved: the bound looks at
    // distances only and does not test parity.
    EXPECT_EQ(SolutionLowerBound(shell), 2);
    // Front's top-left corner against Front's bottom-right corner: four steps each way.
    state = Position(Created(3, 3, 3, 4));
    std::swap(state[0], state[8]);
    ASSERT_TRUE(shell.Restore(state, 4));
    // From corner to corner is two columns and two rows, so 4 + 4 = 8.
    EXPECT_EQ(SolutionLowerBound(shell), 8);
}

// Every position of the 2 x 2 x 2 box, by a breadth-first search over the model's own slides
// from the solved box: each reachable one is solved in exactly its distance, and each of the
// others is refused.
TEST(PuzzleSolver, SolvesEveryTwoByTwoByTwoPositionInFewestSlides) {
    for (std::int32_t space : {0, 5}) {
        BoxShell shell = Created(2, 2, 2, space);
        // Maps each position found to its distance in slides from the solved box. Slides can be
        // reversed, so this is also the fewest slides needed to solve it.
        std::map<std::vector<std::int32_t>, int> distance{{Position(shell), 0}};
        std::vector<std::vector<std::int32_t>> queue{Position(shell)};
        // The vector is a queue that grows while it is read. An index stays valid when push_back
        // reallocates, and from is a copy for the same reason.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::vector<std::int32_t> from = queue[head];
            for (int side = 0; side < SideCount; ++side) {
                for (int d = 0; d < 4; ++d) {
                    // Restored before every try, because an accepted slide has changed the box.
                    ASSERT_TRUE(shell.Restore(from, space));
                    // emplace keeps an existing entry. Breadth-first order reaches a position by a
                    // shortest path first, so the stored distance is the smallest and each
                    // position is queued once.
                    if (shell.Slide(side, static_cast<SlideDirection>(d)) &&
                        distance.emplace(Position(shell), distance[from] + 1).second) {
                        queue.push_back(Position(shell));
                    }
                }
            }
        }
        // Eight blocks, the space included, have 8! = 40320 arrangements, and exactly half can be
        // reached by slides.
        ASSERT_EQ(distance.size(), 20160u);

        std::vector<std::int32_t> state(8);
        std::iota(state.begin(), state.end(), 0);
        int refused = 0;
        // The state starts in ascending order, so next_permutation visits all 40320 arrangements
        // before it returns false.
        do {
            ASSERT_TRUE(shell.Restore(state, space));
            const auto solution = SolveBox(shell);
            const auto found = distance.find(state);
            if (found == distance.end()) {
                ASSERT_FALSE(solution);
                ++refused;
                // In a do-while loop, continue jumps to the condition, so next_permutation still
                // moves on to the next arrangement.
                continue;
            }
            ASSERT_TRUE(solution);
            // Equality rather than a bound: on this box the solver has to be optimal, not merely
            // correct.
            ASSERT_EQ(static_cast<int>(solution->size()), found->second);
            // Slides go to a copy, so shell still holds the position under test.
            BoxShell replay = shell;
            for (const SolverSlide& slide : *solution) {
                ASSERT_TRUE(replay.Slide(slide.side, slide.direction));
            }
            PlayFlags flags;
            ASSERT_TRUE(replay.ExamineAllSides(flags));
        } while (std::next_permutation(state.begin(), state.end()));
        // The other half of the 40320 arrangements.
        EXPECT_EQ(refused, 20160);
    }
}

TEST(PuzzleSolver, HomeOrderCoversEveryCubeletOnceAndEndsAroundTheSpace) {
    const BoxCase boxes[] = {{2, 2, 2, 0}, {3, 3, 3, 0}, {2, 16, 2, 0}, {16, 16, 16, 0}};
    for (const BoxCase& box : boxes) {
        // Tries the first and the last block as the space, so the order has to end in quite
        // different places on the same box.
        for (std::int32_t space : {0, BlockCount(box.width, box.height, box.depth) - 1}) {
            const BoxShell shell = Created(box.width, box.height, box.depth, space);
            const auto order = SolverHomeOrder(shell);
            std::vector<int> seen(shell.blockCount(), 0);
            for (const auto& group : order) {
                // A group holds at most six cubelets, except that a box handled as one single
                // group may have eight, as 2 x 2 x 2 does.
                EXPECT_LE(group.size(), order.size() == 1 ? 8u : 6u);
                for (std::int32_t c : group) {
                    ++seen[c];
                }
            }
            // A count of 0 would mean a cubelet no group brings home, and 2 one that belongs to
            // two groups.
            EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
            const auto& last = order.back();
            // The space's home must be in the last group; otherwise finishing an earlier group
            // would need the space parked there while later ones are still being solved.
            EXPECT_NE(std::find(last.begin(), last.end(), space), last.end());
        }
    }
}

} // namespace
} // namespace kradin
