#pragma once

#include "document/puzzle_document.h"

#include <filesystem>
#include <string>

namespace kradin {

// Opens a puzzle in whichever form it has. A compound file is read in the legacy form: a stream
// "header" with the 160-byte header and streams "side0" to "side5", each an image file of any
// size. Any other file is read as a flat puzzle file (ReadPuzzleDocument).
//
// A compound file without a readable header, or one that fails the version rule, is refused with
// a message and changes nothing, as the flat reader does. Otherwise every header value is taken
// (OpenedPuzzleInfo) and each side stream decoded into its side's picture; a side whose stream is
// missing or does not decode is left without one.
bool ReadLegacyPuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                              std::string& message);

} // namespace kradin
