#include "formats/puzzle_file.h"
#include "game/play/play_session.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kradin {
namespace {

// The empty frame of every screen: clear, the background grid, present.
void BM_GridFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    auto window = GameWindow::Create({.width = width, .height = height, .vsync = false}, error);
    const Skin skin = DeriveSkin(DefaultSkinParameters(), width, height);
    auto display = window ? Display::Create(*window, skin, ".", error) : nullptr;
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        display->BeginFrame();
        display->DrawBackgroundGrid();
        display->EndFrame();
    }
    // Reading a pixel waits for the frames queued so far.
    benchmark::DoNotOptimize(display->device().CaptureBackBuffer());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    display.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_GridFrame)
    ->Args({800, 600})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole play frame of an n x n x n puzzle: the grid, then every block of the box.
void BM_BoxFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int size = static_cast<int>(state.range(0));
    std::string error;
    auto window = GameWindow::Create({.width = 800, .height = 600, .vsync = false}, error);
    const Skin skin = DeriveSkin(DefaultSkinParameters(), 800, 600);
    auto display = window ? Display::Create(*window, skin, ".", error) : nullptr;
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    Picture side{512, 512, false, std::vector<std::uint8_t>(512 * 512 * 4, 200)};
    std::array<std::vector<std::uint8_t>, SideCount> records;
    records.fill(*EncodePng(side).bytes);
    PuzzleInfo info;
    info.width = info.height = info.depth = size;
    const std::string path = "/tmp/kradin-bench-" + std::to_string(size) + ".kdp";
    WritePuzzleFile(path, info, records, error);
    LoadedPuzzle puzzle;
    PuzzleRenderer renderer;
    CrtRandom random;
    if (!LoadPuzzle(display->device(), path, "bench.kdp", random, puzzle, renderer, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.UploadGeometry(puzzle.geometry);
    display->device().SetTransform(gpu::TransformKind::World,
                                   MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.0f));
    for (auto _ : state) {
        display->BeginFrame();
        display->DrawBackgroundGrid();
        renderer.DrawBox(*display, puzzle.spaceBlock(), true);
        display->EndFrame();
    }
    benchmark::DoNotOptimize(display->device().CaptureBackBuffer());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    renderer = PuzzleRenderer{};
    display.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BoxFrame)->Arg(3)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kradin
