// Loading a 16 x 16 x 16 puzzle of six 1024 x 1024 photograph-like pictures, from the choice in
// the puzzle list to the first play frame, against decoding its six PNG records alone, one after
// another on one thread. The two are timed in turn and their medians compared.
// Prints its figure as a BUDGET line for scripts/bench.sh; KRADIN_BENCH_QUICK=1 runs it briefly.
#include "bench/photo_like.h"
#include "formats/puzzle_file.h"
#include "game/play/game_context.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/image/image.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kradin {
namespace {

// Writes a puzzle file into a temporary folder, reads it back for the baseline's records, then
// opens a window and display and times two closures against each other. Both closures report
// success as a bool, which gathers in one flag: once it is false the rounds stop and no figure is
// printed. The window, display, renderer and context are made once and shared by every round, so
// their creation is not in the figure.
constexpr int boxSize = 16;
constexpr int pictureSize = 1024;
const char* const puzzleName = "bench.kdp";

// Each side a different photograph-like picture, fitted from a larger one as the editor fits
// photographs, so that the records hold what authors' puzzles hold.
bool WriteBenchPuzzle(const std::filesystem::path& path) {
    constexpr int sourceSize = 1400;
    std::array<std::vector<std::uint8_t>, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        const std::vector<std::uint8_t> rgb =
            bench::MakePhotoRgb(sourceSize, sourceSize, static_cast<unsigned>(side + 1));
        Picture photo{sourceSize, sourceSize, false, {}};
        // Three bytes a pixel become four: 1400 x 1400 x 3 = 5,880,000 bytes in, 7,840,000 out,
        // reserved at once so that the inserts never reallocate.
        photo.pixels.reserve(rgb.size() / 3 * 4);
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            photo.pixels.insert(photo.pixels.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
        }
        PngResult png = EncodePng(FitPictureToSize(photo, pictureSize, pictureSize));
        if (!png) {
            std::fprintf(stderr, "cannot encode a picture: %s\n", png.message().c_str());
            return false;
        }
        records[static_cast<std::size_t>(side)] = std::move(*png);
    }
    PuzzleInfo info;
    info.width = info.height = info.depth = boxSize;
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = pictureSize;
    info.puzzleId = std::string(32, '5');
    if (const Outcome<> written = WritePuzzleFile(path, info, records); !written) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), written.message().c_str());
        return false;
    }
    return true;
}

// The call stands before the && so that `run` is carried out even when `ok` is already false; a
// failure stays in `ok`, and a later success cannot clear it.
double MillisecondsOf(const std::function<bool()>& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = run() && ok;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes a copy, so the caller's order survives the sort. `values` must not be empty. With an odd
// count the middle element is the exact median: index 7 of 15, index 1 of 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Run() {
    const bool quick = std::getenv("KRADIN_BENCH_QUICK") != nullptr &&
                       std::string(std::getenv("KRADIN_BENCH_QUICK")) == "1";
    const int rounds = quick ? 3 : 15;

    // The process id keeps benches running at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kradin-load-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / puzzleFolderName);
    // Has to be called before each return from here on, as nothing else deletes the folder.
    const auto removeFolder = [&] { std::filesystem::remove_all(folder); };
    if (!WriteBenchPuzzle(folder / puzzleFolderName / puzzleName)) {
        removeFolder();
        return 1;
    }
    // Held until the end, so the baseline decodes records already in memory and its time includes
    // no file reading.
    const PuzzleReadResult read = ReadPuzzleForGame(folder / puzzleFolderName / puzzleName);
    if (!read) {
        std::fprintf(stderr, "cannot read the bench puzzle back\n");
        removeFolder();
        return 1;
    }

    // The final 0 leaves a driver the caller has set in place. This must come before the window is
    // created, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    constexpr int width = 800;
    constexpr int height = 600;
    // With vsync on, waiting for the display's refresh could be counted as loading time.
    auto window = GameWindow::Create({.width = width, .height = height, .vsync = false});
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", window.message().c_str());
        removeFolder();
        return 1;
    }
    auto display = Display::Create(**window, DeriveSkin(DefaultSkinParameters(), width, height),
                                   folder.string());
    if (!display) {
        std::fprintf(stderr, "no display: %s\n", display.message().c_str());
        removeFolder();
        return 1;
    }

    PuzzleRenderer renderer;
    GameContext context;
    context.gameFolder = folder;
    context.display = display->get();
    context.puzzleRenderer = &renderer;
    context.clock.Start(static_cast<std::int64_t>(SDL_GetPerformanceFrequency()),
                        [] { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); });

    const auto decodeAlone = [&] {
        bool decoded = true;
        for (const auto& record : read->sidePictures) {
            // Decoding comes before the && so that one failed record does not skip the others and
            // shorten the baseline.
            decoded = DecodePicture(record).ok() && decoded;
        }
        return decoded;
    };
    // What choosing the puzzle in the list does, then the first frame of play, waited for.
    const auto loadToFirstFrame = [&] {
        Outcome<> started = LoadCataloguePuzzle(context, puzzleName);
        if (started) {
            started = StartNewGame(context);
        }
        if (!started) {
            std::fprintf(stderr, "load failed: %s\n", started.message().c_str());
            return false;
        }
        Display& screen = *context.display;
        screen.BeginFrame();
        screen.DrawBackgroundGrid();
        renderer.DrawBox(screen, context.view, context.puzzle.spaceBlock(), true);
        screen.EndFrame();
        // Reading the picture back makes the timing include the finished drawing, not just the
        // commands handed over; the width check turns it into a success value.
        return screen.device().CaptureBackBuffer().width == width;
    };

    // A first round, not counted, compiles the drawing's shaders and warms the caches.
    bool ok = decodeAlone() && loadToFirstFrame();
    std::vector<double> baseline;
    std::vector<double> figure;
    // The two alternate within each round, so a gradual change in the machine's speed falls on
    // both medians alike.
    for (int round = 0; round < rounds && ok; ++round) {
        baseline.push_back(MillisecondsOf(decodeAlone, ok));
        figure.push_back(MillisecondsOf(loadToFirstFrame, ok));
    }
    // Taken down in reverse order of dependence: what the renderer holds, the display made on the
    // window, the window, then SDL's video.
    renderer = PuzzleRenderer{};
    display->reset();
    window->reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    removeFolder();
    if (!ok) {
        return 1;
    }
    std::printf("decoding the six records alone: median %.1f ms of %d\n", Median(baseline), rounds);
    std::printf("choice to first play frame: median %.1f ms of %d\n", Median(figure), rounds);
    // The tab-separated fields follow the order of PrintBudget in bench/play_bench.cpp: name,
    // figure, baseline, unit, allowed.
    std::printf("BUDGET\tload: 16^3 puzzle of six 1024^2 pictures to first frame\t%.2f\t%.2f\tms\t"
                "1.3\n",
                Median(figure), Median(baseline));
    return 0;
}

} // namespace
} // namespace kradin

int main() {
    return kradin::Run();
}
