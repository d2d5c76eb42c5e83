// Every reader of puzzle files on untrusted bytes: none may read beyond them or crash.
#include "formats/puzzle_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kradin::PuzzleReader;
    for (PuzzleReader reader : {PuzzleReader::Game, PuzzleReader::Editor, PuzzleReader::Inspect}) {
        const kradin::PuzzleReadResult result = kradin::ParsePuzzle(data, size, reader);
        if (result.ok()) {
            kradin::InfoFromHeader(result->header);
        }
    }
    return 0;
}
