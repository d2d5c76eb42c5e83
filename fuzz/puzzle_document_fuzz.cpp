// A flat puzzle file opened by the editor's document, every picture record decoded, and looked
// into by kradin-puzzle.
#include "document/puzzle_document.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/puzzle_tool_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = kradin::fuzz::WriteInput(data, size, "Fuzz.kdp");
    kradin::PuzzleDocument document;
    (void)kradin::ReadPuzzleDocument(document, path);
    kradin::fuzz::InspectWithPuzzleTool(path);
    return 0;
}
