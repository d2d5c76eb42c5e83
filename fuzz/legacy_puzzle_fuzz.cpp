// The legacy compound form through libgsf: the streams as stored, the editor's opening of either
// form, and kradin-puzzle's look into it.
#include "document/legacy_storage.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/puzzle_tool_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = kradin::fuzz::WriteInput(data, size, "Fuzz.kdp");
    (void)kradin::ReadLegacyStorage(path);
    kradin::PuzzleDocument document;
    (void)kradin::ReadLegacyPuzzleDocument(document, path);
    kradin::fuzz::InspectWithPuzzleTool(path);
    return 0;
}
