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

bool Write(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (WriteFileReplacing(path, bytes.data(), bytes.size()) != WriteFileError::None) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WritePicture(const fs::path& path, const Picture& picture, std::string& error) {
    const PngResult png = EncodePng(picture);
    if (!png) {
        error = path.string() + ": " + png.message();
        return false;
    }
    return Write(path, *png, error);
}

bool MakeFolder(const fs::path& path, std::string& error) {
    std::error_code code;
    fs::create_directories(path, code);
    if (code) {
        error = "cannot make the folder " + path.string() + ": " + code.message();
        return false;
    }
    return true;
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

// Paints and writes the six sides of one puzzle; an empty string when all went well.
std::string WritePuzzleSides(const BundledPuzzle& puzzle, const fs::path& fontPath,
                             const fs::path& folder) {
    std::string error;
    // A FreeType face serves one thread only, so every job opens its own.
    const std::optional<FontFace> font = FontFace::Open(fontPath, error);
    if (!font || !MakeFolder(folder, error)) {
        return error;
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
        if (!WritePicture(path, puzzle.paint(request), error)) {
            return error;
        }
    }
    return {};
}

// Writes the interface pictures and the sounds; an empty string when all went well.
std::string WriteInterface(const fs::path& fontPath, const fs::path& out) {
    std::string error;
    const std::optional<FontFace> font = FontFace::Open(fontPath, error);
    if (!font || !MakeFolder(out / "Sounds", error) ||
        !WritePicture(out / "skin.png", MakeSkin(), error) ||
        !WritePicture(out / "logo.png", MakeLogo(*font), error)) {
        return error;
    }
    for (const SoundEffectRecipe& effect : soundEffects) {
        if (!Write(out / "Sounds" / effect.fileName, EncodeWave(effect.synthesise()), error)) {
            return error;
        }
    }
    return {};
}

// Runs the jobs on two threads; each writes files of its own, so the order does not matter.
// Returns the first error in job order, or an empty string.
std::string RunJobs(const std::vector<std::function<std::string()>>& jobs) {
    std::vector<std::string> errors(jobs.size());
    std::atomic<std::size_t> next = 0;
    const auto worker = [&] {
        for (std::size_t job = next++; job < jobs.size(); job = next++) {
            errors[job] = jobs[job]();
        }
    };
    std::thread helper(worker);
    worker();
    helper.join();
    for (const std::string& error : errors) {
        if (!error.empty()) {
            return error;
        }
    }
    return {};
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

bool MakeAssets(const fs::path& fontPath, const fs::path& out, std::string& error) {
    std::vector<std::function<std::string()>> jobs;
    // The largest puzzles first, so that the two threads finish together.
    for (auto puzzle = bundledPuzzles.rbegin(); puzzle != bundledPuzzles.rend(); ++puzzle) {
        jobs.push_back([&puzzle = *puzzle, &fontPath, &out] {
            return WritePuzzleSides(puzzle, fontPath, out / "puzzle-sides" / Stem(puzzle));
        });
    }
    jobs.push_back([&fontPath, &out] { return WriteInterface(fontPath, out); });
    error = RunJobs(jobs);
    return error.empty() && Write(out / "puzzles.tsv", PuzzleList(), error);
}

// The programs' icon, or the puzzle file's, at one size in pixels or scalable.
bool MakeIcon(bool fileIcon, std::string_view size, const fs::path& out, std::string& error) {
    if (size == "scalable") {
        const std::string svg = fileIcon ? ScalablePuzzleFileIcon() : ScalableAppIcon();
        return Write(out, std::vector<std::uint8_t>(svg.begin(), svg.end()), error);
    }
    int pixels = 0;
    const auto [end, problem] = std::from_chars(size.data(), size.data() + size.size(), pixels);
    if (problem != std::errc() || end != size.data() + size.size() || pixels < 1 || pixels > 1024) {
        error = "the icon size must be 1..1024 pixels or \"scalable\", not " + std::string(size);
        return false;
    }
    return WritePicture(out, fileIcon ? PuzzleFileIcon(pixels) : AppIcon(pixels), error);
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
    std::string error;
    const bool made = icon ? MakeIcon(args[0] == "--file-icon", args[1], fs::path(args[2]), error)
                           : MakeAssets(fs::path(args[1]), fs::path(args[2]), error);
    if (!made) {
        std::fprintf(stderr, "kradin-make-assets: %s\n", error.c_str());
        return exitFailure;
    }
    return exitSuccess;
}
