// The game's readers of puzzle files on untrusted bytes: the three parsers held in memory, the
// game's loader up to the box it builds, and the catalogue's reading of the headers. None may
// read beyond the file or crash.
#include "formats/puzzle_file.h"
#include "fuzz/fuzz_input.h"
#include "game/play/catalogue.h"
#include "game/puzzle/loaded_puzzle.h"
#include "platform/random/random.h"

#include <cstddef>
#include <cstdint>

namespace {

void LoadForGame(const std::filesystem::path& path) {
    const kradin::PuzzleReadResult read = kradin::ReadPuzzleForGame(path);
    if (read.ok()) {
        kradin::CrtRandom random;
        random.Seed(1);
        (void)kradin::BuildLoadedPuzzle(read->header, path.filename().string(), random);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kradin::PuzzleReader;
    for (PuzzleReader reader : {PuzzleReader::Game, PuzzleReader::Editor, PuzzleReader::Inspect}) {
        const kradin::PuzzleReadResult result = kradin::ParsePuzzle(data, size, reader);
        if (result.ok()) {
            kradin::InfoFromHeader(result->header);
        }
    }

    const std::filesystem::path path = kradin::fuzz::WriteInput(
        data, size, std::filesystem::path(kradin::puzzleFolderName) / "Fuzz.kdp");
    LoadForGame(path);
    (void)kradin::ReadPuzzleHeaderForGame(path);
    (void)kradin::BuildCatalogue(kradin::fuzz::InputFolder());
    return 0;
}
