#include "game/render/display.h"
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

} // namespace
} // namespace kradin
