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
// missing or does not decode is left without one, and named in what it gives.
OpenedDocument ReadLegacyPuzzleDocument(PuzzleDocument& document,
                                        const std::filesystem::path& path);

// Whether the file begins with the signature of a compound file, the legacy form.
bool IsCompoundFile(const std::filesystem::path& path);

// The legacy form as stored: the stream "header" and the bytes of the streams "side0" to "side5"
// (none for a stream that is missing or empty). Refused, with a reason that names the form, when
// the compound file cannot be read or holds no whole header; the header's values are not checked.
PuzzleReadResult ReadLegacyStorage(const std::filesystem::path& path);

} // namespace kradin
