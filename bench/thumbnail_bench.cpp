// Timings of kradin-puzzle's thumbnail, as a file manager asks for it: a puzzle of 1024-pixel
// pictures drawn at 256 pixels. The bare baseline is decoding the three pictures that show,
// which every thumbnail must do. Beside it the puzzle list's preview of the same puzzle, and
// what looking for a made preview costs the list at every frame, among 200 puzzles.

#include "cli/puzzle_tool.h"
#include "formats/puzzle_file.h"
#include "game/render/puzzle_preview.h"
#include "platform/image/image.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace kradin {
namespace {

constexpr int resolution = 1024;

// A picture that compresses as a photograph does: smooth shading with a grain over it.
Picture GrainyPicture(int size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-12, 12);
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.pixels.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* pixel =
                picture.pixels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            const int shades[3] = {x * 200 / size, y * 200 / size, (x + y) * 100 / size};
            for (int channel = 0; channel < 3; ++channel) {
                pixel[channel] = static_cast<std::uint8_t>(
                    std::clamp(shades[channel] + 30 + grain(random), 0, 255));
            }
            pixel[3] = 255;
        }
    }
    return picture;
}

// The puzzle, written once into a scratch folder that goes with the process.
struct BenchPuzzle {
    std::filesystem::path folder;
    std::filesystem::path puzzle;
    std::array<std::vector<std::uint8_t>, SideCount> records;

    BenchPuzzle() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kradin-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        puzzle = folder / "large.kdp";
        for (int side = 0; side < SideCount; ++side) {
            records[static_cast<std::size_t>(side)] =
                *EncodePng(GrainyPicture(resolution, static_cast<unsigned>(side)));
        }
        PuzzleInfo info;
        info.width = info.height = info.depth = 16;
        info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = resolution;
        info.puzzleId = std::string(32, '7');
        static_cast<void>(WritePuzzleFile(puzzle, info, records));
    }
    ~BenchPuzzle() { std::filesystem::remove_all(folder); }
};

const BenchPuzzle& Puzzle() {
    static const BenchPuzzle puzzle;
    return puzzle;
}

void BM_Thumbnail1024At256(benchmark::State& state) {
    const BenchPuzzle& bench = Puzzle();
    const std::vector<std::string> args = {"thumbnail", "--size", "256", bench.puzzle.string(),
                                           (bench.folder / "thumbnail.png").string()};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunPuzzleTool(args, out, err) != toolSuccess) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    state.SetLabel("whole command");
}
BENCHMARK(BM_Thumbnail1024At256)->Unit(benchmark::kMillisecond);

void BM_DecodeThreeSides1024(benchmark::State& state) {
    const BenchPuzzle& bench = Puzzle();
    for (auto _ : state) {
        for (const PuzzleSide side : {SideFront, SideRight, SideTop}) {
            benchmark::DoNotOptimize(DecodePicture(bench.records[side]));
        }
    }
    state.SetLabel("bare baseline");
}
BENCHMARK(BM_DecodeThreeSides1024)->Unit(benchmark::kMillisecond);

// The preview's size on Select Puzzle at 800 x 600: two rows of the right column.
constexpr int previewSize = 159;
constexpr int listedPuzzles = 200;

void BM_Preview1024At159(benchmark::State& state) {
    const BenchPuzzle& bench = Puzzle();
    for (auto _ : state) {
        const Result<Picture> preview = MakePuzzlePreview(bench.puzzle, previewSize);
        if (!preview) {
            state.SkipWithError(preview.message().c_str());
            break;
        }
    }
    state.SetLabel("made aside");
}
BENCHMARK(BM_Preview1024At159)->Unit(benchmark::kMillisecond);

// Every puzzle's preview made, then looked for in turn as scrolling through the list does. The
// look does not depend on the pictures, so the listed puzzles are small ones.
void BM_PreviewLookupAmong200(benchmark::State& state) {
    const BenchPuzzle& bench = Puzzle();
    PuzzleInfo info;
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 64;
    info.puzzleId = std::string(32, '8');
    std::array<std::vector<std::uint8_t>, SideCount> records;
    for (int side = 0; side < SideCount; ++side) {
        records[static_cast<std::size_t>(side)] =
            *EncodePng(GrainyPicture(64, static_cast<unsigned>(side)));
    }
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < listedPuzzles; ++i) {
        files.push_back(bench.folder / ("listed" + std::to_string(i) + ".kdp"));
        if (!WritePuzzleFile(files.back(), info, records)) {
            state.SkipWithError("cannot write the listed puzzles");
            return;
        }
    }
    PuzzlePreviews previews(previewSize);
    for (const auto& file : files) {
        previews.Find(file);
        previews.Finish();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(previews.Find(files[next]));
        next = (next + 1) % files.size();
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_PreviewLookupAmong200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kradin
