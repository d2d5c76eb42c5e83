// Timings of the puzzle model on the largest box, 16 x 16 x 16 (1352 blocks).

#include "game/puzzle/box_shell.h"
#include "game/puzzle/shuffle.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kradin {
namespace {

constexpr int Size = 16;
constexpr std::time_t ShuffleTime = 1700000000;

// Block numbers of Front cells, which are numbered first, row by row.
constexpr std::int32_t FrontBlock(int row, int column) {
    return row * Size + column;
}

BoxShell CreatedShell(std::int32_t spaceBlock) {
    BoxShell shell;
    shell.Create(Size, Size, Size, spaceBlock);
    return shell;
}

void BM_Create(benchmark::State& state) {
    BoxShell shell;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell.Create(Size, Size, Size, 0));
    }
}
BENCHMARK(BM_Create);

// Impossible: ten slides per block. Each run goes on from the last one's position.
void BM_ShuffleImpossible(benchmark::State& state) {
    BoxShell shell = CreatedShell(0);
    CrtRandom random;
    const std::int32_t slides = ShuffleSlideCount(shell.blockCount(), Difficulty::Impossible);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Shuffle(shell, slides, random, ShuffleTime));
    }
    state.counters["slides"] = slides;
    state.counters["per_slide"] = benchmark::Counter(
        slides, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShuffleImpossible)->Unit(benchmark::kMillisecond);

// One slide, back and forth between two cells of Front: inside the grid (no border copy), or
// between the corner and its neighbour (copies to Top and Left every time).
void SlideBackAndForth(benchmark::State& state, std::int32_t space, SlideDirection there,
                       SlideDirection back, bool updateWholeSides) {
    BoxShell shell = CreatedShell(space);
    PlayFlags flags;
    bool out = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell.Slide(SideFront, out ? there : back));
        if (updateWholeSides) {
            benchmark::DoNotOptimize(shell.UpdateWholeSides(flags));
        }
        out = !out;
    }
}

void BM_SlideInside(benchmark::State& state) {
    SlideBackAndForth(state, FrontBlock(7, 7), SlideDirection::SpaceRight,
                      SlideDirection::SpaceLeft, false);
}
BENCHMARK(BM_SlideInside);

void BM_SlideAtCorner(benchmark::State& state) {
    SlideBackAndForth(state, FrontBlock(0, 0), SlideDirection::SpaceRight,
                      SlideDirection::SpaceLeft, false);
}
BENCHMARK(BM_SlideAtCorner);

void BM_SlideAtCornerThenUpdateWholeSides(benchmark::State& state) {
    SlideBackAndForth(state, FrontBlock(0, 0), SlideDirection::SpaceRight,
                      SlideDirection::SpaceLeft, true);
}
BENCHMARK(BM_SlideAtCornerThenUpdateWholeSides);

void BM_SerializeRestore(benchmark::State& state) {
    BoxShell shell = CreatedShell(0);
    CrtRandom random;
    if (!Shuffle(shell, ShuffleSlideCount(shell.blockCount(), Difficulty::Hard), random,
                 ShuffleTime)) {
        state.SkipWithError("the box could not be shuffled");
        return;
    }
    std::vector<std::int32_t> position;
    for (auto _ : state) {
        shell.Serialize(position);
        benchmark::DoNotOptimize(shell.Restore(position, shell.spaceBlock()));
    }
}
BENCHMARK(BM_SerializeRestore)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kradin
