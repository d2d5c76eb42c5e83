// kradin-make-assets --font FONT OUTDIR: writes the game folder's data, made from code alone:
//   OUTDIR/skin.png, OUTDIR/logo.png, OUTDIR/Sounds/*.wav,
//   OUTDIR/puzzle-sides/<puzzle>/{front,right,back,left,top,bottom}.png and
//   OUTDIR/puzzles.tsv, one line a bundled puzzle for kradin-puzzle pack:
//   file, WxHxD, RWxRHxRD, name, description (tab separated).
// kradin-make-assets --icon SIZE OUT: writes the programs' icon for the desktop, SIZE pixels
//   square as PNG, or as SVG when SIZE is "scalable"; the very picture the windows carry.
// kradin-make-assets --file-icon SIZE OUT: the same for the icon of a puzzle file.
// The output is the same, byte for byte, at every run.

#include "assets/bundled_puzzles.h"
#include "assets/logo.h"
#include "assets/skin.h"
#include "assets/sounds.h"
#include "formats/file_io.h"
#include "platform/icon/app_icon.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace kradin;
using namespace kradin::assets;
namespace fs = std::filesystem;

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

Outcome<> Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) {
        return Failure{Fault::CannotWrite, "cannot write " + path.string()};
    }
    return Done{};
}

Outcome<> WritePicture(const fs::path& path, const Picture& picture) {
    const PngResult png = EncodePng(picture);
    if (!png) {
        return Failure{png.kind(), path.string() + ": " + png.message()};
    }
    return Write(path, *png);
}

Outcome<> MakeFolder(const fs::path& path) {
    std::error_code code;
    fs::create_directories(path, code);
    if (code) {
        return Failure{Fault::CannotWrite,
                       "cannot make the folder " + path.string() + ": " + code.message()};
    }
    return Done{};
}

std::string LowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Stem(const BundledPuzzle& puzzle) {
    return fs::path(puzzle.fileName).stem().string();
}

// Paints and writes the six sides of one puzzle.
Outcome<> WritePuzzleSides(const BundledPuzzle& puzzle, const fs::path& fontPath,
                           const fs::path& folder) {
    // A FreeType face serves one thread only, so every job opens its own.
    const Result<FontFace> font = FontFace::Open(fontPath);
    if (!font) {
        return font.failure();
    }
    if (Outcome<> made = MakeFolder(folder); !made) {
        return made;
    }
    for (int index = 0; index < SideCount; ++index) {
        const auto side = static_cast<PuzzleSide>(index);
        const PixelSize size = SidePictureSize(side, puzzle.resolutionWidth,
                                               puzzle.resolutionHeight, puzzle.resolutionDepth);
        const SideRequest request{side,
                                  size.width,
                                  size.height,
                                  puzzle.resolutionWidth,
                                  puzzle.resolutionHeight,
                                  puzzle.resolutionDepth,
                                  *font};
        const fs::path path = folder / (LowerCase(SideName(side)) + ".png");
        if (Outcome<> written = WritePicture(path, puzzle.paint(request)); !written) {
            return written;
        }
    }
    return Done{};
}

// Writes the interface pictures and the sounds.
Outcome<> WriteInterface(const fs::path& fontPath, const fs::path& out) {
    const Result<FontFace> font = FontFace::Open(fontPath);
    if (!font) {
        return font.failure();
    }
    Outcome<> written = MakeFolder(out / "Sounds");
    if (written) {
        written = WritePicture(out / "skin.png", MakeSkin());
    }
    if (written) {
        written = WritePicture(out / "logo.png", MakeLogo(*font));
    }
    for (const SoundEffectRecipe& effect : soundEffects) {
        if (!written) {
            break;
        }
        written = Write(out / "Sounds" / effect.fileName, EncodeWave(effect.synthesise()));
    }
    return written;
}

// Runs the jobs on two threads; each writes files of its own, so the order does not matter.
// Gives the first failure in job order.
Outcome<> RunJobs(const std::vector<std::function<Outcome<>()>>& jobs) {
    std::vector<Outcome<>> outcomes(jobs.size(), Done{});
    std::atomic<std::size_t> next = 0;
    const auto worker = [&] {
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            outcomes[job] = jobs[job]();
        }
    };
    std::thread helper(worker);
    worker();
    helper.join();
    for (const Outcome<>& outcome : outcomes) {
        if (!outcome) {
            return outcome;
        }
    }
    return Done{};
}

std::string Dimensions(int a, int b, int c) {
    return std::to_string(a) + "x" + std::to_string(b) + "x" + std::to_string(c);
}

std::vector<std::uint8_t> PuzzleList() {
    std::string text;
    for (const BundledPuzzle& puzzle : bundledPuzzles) {
        text +=
            std::string(puzzle.fileName) + "\t" +
            Dimensions(puzzle.width, puzzle.height, puzzle.depth) + "\t" +
            Dimensions(puzzle.resolutionWidth, puzzle.resolutionHeight, puzzle.resolutionDepth) +
            "\t" + puzzle.name + "\t" + puzzle.description + "\n";
    }
    return {text.begin(), text.end()};
}

Outcome<> MakeAssets(const fs::path& fontPath, const fs::path& out) {
    std::vector<std::function<Outcome<>()>> jobs;
    // The largest puzzles first, so that the two threads finish together.
    for (auto puzzle = bundledPuzzles.rbegin(); puzzle != bundledPuzzles.rend(); ++puzzle) {
        jobs.push_back([&puzzle = *puzzle, &fontPath, &out] {
            return WritePuzzleSides(puzzle, fontPath, out / "puzzle-sides" / Stem(puzzle));
        });
    }
    jobs.push_back([&fontPath, &out] { return WriteInterface(fontPath, out); });
    if (Outcome<> made = RunJobs(jobs); !made) {
        return made;
    }
    return Write(out / "puzzles.tsv", PuzzleList());
}

// The programs' icon, or the puzzle file's, at one size in pixels or scalable.
Outcome<> MakeIcon(bool fileIcon, std::string_view size, const fs::path& out) {
    if (size == "scalable") {
        const std::string svg = fileIcon ? ScalablePuzzleFileIcon() : ScalableAppIcon();
        return Write(out, std::vector<std::uint8_t>(svg.begin(), svg.end()));
    }
    int pixels = 0;
    const auto [end, problem] = std::from_chars(size.data(), size.data() + size.size(), pixels);
    if (problem != std::errc() || end != size.data() + size.size() || pixels < 1 || pixels > 1024) {
        return Failure{Fault::Refused,
                       "the icon size must be 1..1024 pixels or \"scalable\", not " +
                           std::string(size)};
    }
    return WritePicture(out, fileIcon ? PuzzleFileIcon(pixels) : AppIcon(pixels));
}

void PrintUsage(std::FILE* stream) {
    std::fputs("Usage: kradin-make-assets --font FONT OUTDIR\n"
               "       kradin-make-assets --icon | --file-icon SIZE OUT\n"
               "The first writes skin.png, logo.png, Sounds/, puzzle-sides/ and puzzles.tsv into\n"
               "OUTDIR; FONT is the title font (an OpenType or TrueType file). The second writes\n"
               "the programs' icon (or the puzzle file's), SIZE pixels square as PNG, or as SVG\n"
               "when SIZE is scalable.\n",
               stream);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool icon = args.size() == 3 && (args[0] == "--icon" || args[0] == "--file-icon");
    if (args.size() != 3 || (args[0] != "--font" && !icon)) {
        PrintUsage(stderr);
        return exitUsage;
    }
    const Outcome<> made = icon ? MakeIcon(args[0] == "--file-icon", args[1], fs::path(args[2]))
                                : MakeAssets(fs::path(args[1]), fs::path(args[2]));
    if (!made) {
        std::fprintf(stderr, "kradin-make-assets: %s\n", made.message().c_str());
        return exitFailure;
    }
    return exitSuccess;
}
