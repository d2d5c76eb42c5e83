// The solver's lengths and times. For each box, 20 Impossible shuffles and 20 positions drawn
// uniformly among the solvable ones: the median and worst solution length, against the lower
// bound L (the blocks' summed distance home) and against the shuffle's length; then the hint's
// and the whole solution's time at 16 x 16 x 16 from an Impossible shuffle. Every solution is
// replayed on the model and must leave the box solved. Prints BUDGET lines for scripts/bench.sh.

#include "game/puzzle/shuffle.h"
#include "game/puzzle/solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace kradin {
namespace {

constexpr int positionsPerKind = 20;
constexpr std::time_t firstShuffleTime = 1700000000;
// A fixed seed makes repeated runs of one build draw the same positions, so their figures can be
// compared.
constexpr std::uint32_t randomSeed = 20270103;

struct Box {
    int width;
    int height;
    int depth;
};
// One generator runs through the boxes in this order, so adding, removing or moving a box changes
// the random positions drawn for those after it.
constexpr Box Boxes[] = {{3, 3, 3}, {5, 4, 3}, {8, 8, 8}, {16, 16, 16}, {2, 16, 2}};

// Only the first character counts: "1" and "10" both shorten the run, while an unset or empty
// variable leaves it at full length.
bool Quick() {
    const char* quick = std::getenv("KRADIN_BENCH_QUICK");
    return quick != nullptr && quick[0] == '1';
}

// A permutation drawn uniformly, two blocks other than the space swapped when its parity
// cannot be solved: uniform among the solvable positions.
void RestoreRandomSolvable(BoxShell& shell, std::mt19937& random) {
    std::vector<std::int32_t> state(shell.blockCount());
    std::iota(state.begin(), state.end(), 0);
    std::shuffle(state.begin(), state.end(), random);
    (void)shell.Restore(state, shell.spaceBlock());
    // The solver judges the position held by the shell, so the permutation has to be restored
    // before this test and again after the swap.
    if (SolverHint(shell).kind() == SolveRefusal::Unsolvable) {
        const auto notSpace = [&](std::int32_t b) { return b != shell.spaceBlock(); };
        const auto a = std::find_if(state.begin(), state.end(), notSpace);
        // The second search starts past the first match and also skips the space. With space block
        // 0, {3, 0, 1, 2} becomes {1, 0, 3, 2}: one exchange flips the parity and the space stays
        // in its cell.
        std::iter_swap(a, std::find_if(a + 1, state.end(), notSpace));
        (void)shell.Restore(state, shell.spaceBlock());
    }
}

// Takes the shell by value, so the replay leaves the caller's position as it was. A refused slide
// ends it at once; with no slides, the examination alone decides.
bool ReplaySolves(BoxShell shell, const std::vector<SolverSlide>& slides) {
    for (const SolverSlide& slide : slides) {
        if (!shell.Slide(slide.side, slide.direction)) {
            return false;
        }
    }
    PlayFlags flags;
    return shell.ExamineAllSides(flags);
}

// Parallel lists with one entry per measured position. They must not be empty when printed, since
// the medians and maxima read an element unconditionally.
struct Figures {
    std::vector<int> lengths;
    std::vector<double> overBound; // length / L
    std::vector<double> overShuffle;
};

// Sorts its own copy, leaving the caller's order alone. For an even count it takes the upper
// middle value: of 20 values the 11th smallest, of 3 the 2nd.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Adds to the figures only after every check has passed, so a failed position leaves the three
// lists equally long. The shuffle length is a yardstick passed in by the caller, also used for
// positions that were not shuffled.
bool Measure(const BoxShell& shell, int shuffleLength, Figures& figures) {
    const auto solution = SolveBox(shell);
    if (!solution || !ReplaySolves(shell, *solution) ||
        static_cast<int>(solution->size()) > SolutionLengthBound(shell)) {
        std::printf("solver failed on a %dx%dx%d position\n", shell.width(), shell.height(),
                    shell.depth());
        return false;
    }
    const int length = static_cast<int>(solution->size());
    figures.lengths.push_back(length);
    // The floor of 1 avoids dividing by zero when the lower bound is 0. A length of 120 against a
    // bound of 40 gives 3.
    figures.overBound.push_back(length / std::max(1.0, double(SolutionLowerBound(shell))));
    figures.overShuffle.push_back(length / double(shuffleLength));
    return true;
}

void Print(const char* kind, const Box& box, const Figures& f) {
    const std::vector<double> lengths(f.lengths.begin(), f.lengths.end());
    std::printf("%-10s %2dx%2dx%2d  length median %7.0f worst %7d   x L median %5.2f worst %5.2f"
                "   x shuffle median %5.2f worst %5.2f\n",
                kind, box.width, box.height, box.depth, Median(lengths),
                *std::max_element(f.lengths.begin(), f.lengths.end()), Median(f.overBound),
                *std::max_element(f.overBound.begin(), f.overBound.end()), Median(f.overShuffle),
                *std::max_element(f.overShuffle.begin(), f.overShuffle.end()));
}

void Budget(const char* name, double figure, double baseline, const char* unit, double ratio) {
    std::printf("BUDGET\t%s\t%.3f\t%.3f\t%s\t%.2f\n", name, figure, baseline, unit, ratio);
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Stops at the first failure with 1, which becomes the exit code; the BUDGET lines appear only
// when every box and every timing has succeeded.
int Run() {
    const int count = Quick() ? 3 : positionsPerKind;
    std::mt19937 random(randomSeed);
    double worstRandomRatio = 0;
    double worstShuffleRatio = 0;
    for (const Box& box : Boxes) {
        Figures shuffled;
        Figures drawn;
        for (int i = 0; i < count; ++i) {
            BoxShell shell;
            shell.Create(box.width, box.height, box.depth,
                         (i * 7) % BlockCount(box.width, box.height, box.depth));
            CrtRandom crt;
            if (!ShuffleNewGame(shell, Difficulty::Impossible, crt, firstShuffleTime + i) ||
                !Measure(shell, ShuffleSlideCount(shell.blockCount(), Difficulty::Impossible),
                         shuffled)) {
                return 1;
            }
            // Overwrites the shuffled position in the same shell, so that one must be measured
            // first. The space block is kept.
            RestoreRandomSolvable(shell, random);
            if (!Measure(shell, ShuffleSlideCount(shell.blockCount(), Difficulty::Impossible),
                         drawn)) {
                return 1;
            }
        }
        Print("impossible", box, shuffled);
        Print("random", box, drawn);
        // The two ratios kept across all boxes come from different kinds: random positions against
        // the lower bound, shuffled ones against the shuffle's length.
        worstRandomRatio = std::max(
            worstRandomRatio, *std::max_element(drawn.overBound.begin(), drawn.overBound.end()));
        worstShuffleRatio =
            std::max(worstShuffleRatio,
                     *std::max_element(shuffled.overShuffle.begin(), shuffled.overShuffle.end()));
    }

    // Times at 16 x 16 x 16: the worst of a few Impossible shuffles.
    double hintTime = 0;
    double solveTime = 0;
    for (int i = 0; i < count; ++i) {
        BoxShell shell;
        // Spreads the space over the blocks, wrapping at this box's block count: i = 14 gives 1358
        // % 1352 = 6. The literal has to change with the dimensions.
        shell.Create(16, 16, 16, (i * 97) % 1352);
        CrtRandom crt;
        // The offset of 100 keeps these shuffle times apart from those used above, as long as the
        // count stays below 100.
        if (!ShuffleNewGame(shell, Difficulty::Impossible, crt, firstShuffleTime + 100 + i)) {
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto hint = SolverHint(shell);
        // Ends the hint's interval and starts the whole solution's, so nothing else should come
        // between the two calls.
        const auto hinted = std::chrono::steady_clock::now();
        const auto solution = SolveBox(shell);
        const auto solved = std::chrono::steady_clock::now();
        // The hint must equal the solution's first slide. The emptiness test comes before front(),
        // which needs an element, so an already solved position would count as a failure here.
        if (!hint || !solution || solution->empty() || !(solution->front() == *hint)) {
            std::printf("hint and solution disagree\n");
            return 1;
        }
        hintTime = std::max(hintTime, Milliseconds(hinted - start));
        solveTime = std::max(solveTime, Milliseconds(solved - hinted));
    }
    std::printf("16x16x16 Impossible: hint worst %.2f ms, whole solution worst %.2f ms\n", hintTime,
                solveTime);
    Budget("solver_hint_16", hintTime, 20, "ms", 1);
    Budget("solver_solve_16", solveTime, 300, "ms", 1);
    Budget("solver_random_length_over_lower_bound", worstRandomRatio, 4, "x", 1);
    Budget("solver_impossible_length_over_shuffle", worstShuffleRatio, 1, "x", 1);
    return 0;
}

} // namespace
} // namespace kradin

int main() {
    return kradin::Run();
}
