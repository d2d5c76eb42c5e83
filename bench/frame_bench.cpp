/*
 * Times whole frames of the game's own renderer with Google Benchmark: the empty frame at two
 * window sizes and the puzzle box at three block counts. A shared helper opens a window and then
 * the display built on it, or marks the benchmark as skipped, in which case the caller returns
 * before its timed loop. The box benchmark first writes a puzzle file and loads it back, so the
 * box comes through the game's loading code. Both put the display away before the window and then
 * shut SDL's video down.
 */
#include "formats/puzzle_file.h"
#include "game/play/play_session.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

namespace kradin {
namespace {

struct Screen {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Display> display;
};

// A window and display of that size drawing off screen; nothing, with the reason reported to
// the benchmark, when OpenGL cannot be had.
std::optional<Screen> OpenScreen(benchmark::State& state, int width, int height) {
    // The last argument 0 keeps a driver already set in the environment. SDL reads the variable
    // when its video starts, so this has to come before the window is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = GameWindow::Create({.width = width, .height = height, .vsync = false});
    if (!window) {
        state.SkipWithError(window.message().c_str());
        return std::nullopt;
    }
    const Skin skin = DeriveSkin(DefaultSkinParameters(), width, height);
    auto display = Display::Create(**window, skin, ".");
    if (!display) {
        state.SkipWithError(display.message().c_str());
        return std::nullopt;
    }
    return Screen{std::move(*window), std::move(*display)};
}

// The empty frame of every screen: clear, the background grid, present.
void BM_GridFrame(benchmark::State& state) {
    auto screen =
        OpenScreen(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!screen) {
        return;
    }
    auto& [window, display] = *screen;
    for (auto _ : state) {
        display->BeginFrame();
        display->DrawBackgroundGrid();
        display->EndFrame();
    }
    // Reading a pixel waits for the frames queued so far.
    benchmark::DoNotOptimize(display->device().CaptureBackBuffer());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The display was made on the window, so it goes first.
    display.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// UseRealTime bases the iteration count and the rate on the wall clock; the default, the main
// thread's processor time, would leave out drawing done in a driver's own threads.
BENCHMARK(BM_GridFrame)
    ->Args({800, 600})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole play frame of an n x n x n puzzle: the grid, then every block of the box.
void BM_BoxFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto screen = OpenScreen(state, 800, 600);
    if (!screen) {
        return;
    }
    auto& [window, display] = *screen;
    Picture side{512, 512, false, std::vector<std::uint8_t>(512 * 512 * 4, 200)};
    std::array<std::vector<std::uint8_t>, SideCount> records;
    // One grey picture is encoded once and its PNG record copied to the six sides.
    records.fill(*EncodePng(side));
    PuzzleInfo info;
    info.width = info.height = info.depth = size;
    const std::string path = "/tmp/kradin-bench-" + std::to_string(size) + ".kdp";
    static_cast<void>(WritePuzzleFile(path, info, records));
    LoadedPuzzle puzzle;
    PuzzleRenderer renderer;
    CrtRandom random;
    if (const Outcome<> loaded =
            LoadPuzzle(display->device(), path, "bench.kdp", random, puzzle, renderer);
        !loaded) {
        state.SkipWithError(loaded.message().c_str());
        return;
    }
    static_cast<void>(renderer.UploadPosition(puzzle.shell, puzzle.geometry));
    BoxView view;
    view.world = MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.0f);
    for (auto _ : state) {
        display->BeginFrame();
        display->DrawBackgroundGrid();
        renderer.DrawBox(*display, view, puzzle.spaceBlock(), true);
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
// The argument is the edge length, so 3, 8 and 16 stand for 27, 512 and 4096 cells.
BENCHMARK(BM_BoxFrame)->Arg(3)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kradin
