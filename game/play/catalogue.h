#pragma once

#include "formats/puzzle_file.h"
#include "platform/i18n/translation.h"
#include "platform/result/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kradin {

// The puzzles found in the puzzle folder at start, with the header each file had then.
struct PuzzleCatalogue {
    std::vector<std::string> catalogueNames;
    std::vector<PuzzleHeader> catalogueHeaders;
    int puzzleCount() const { return static_cast<int>(catalogueNames.size()); }
};

inline constexpr const char* puzzleFolderName = "Puzzles";
inline constexpr const char* noPuzzlesMessage = N_("Error, no puzzle files found!");
inline constexpr const char* unreadableHeaderMessage =
    N_("Error, cannot open puzzle file to retrieve header!");

// The catalogue, or one of the two messages above when the game cannot go on.
using CatalogueResult = Result<PuzzleCatalogue>;

// Lists the ".kdp" files (any case) of `gameFolder`/Puzzles sorted by name, in one pass, and
// reads the first 160 bytes of each. A header cut short is filled with zeros. Nothing in the
// headers is checked here: a file that is no puzzle fails when it is played.
CatalogueResult BuildCatalogue(const std::filesystem::path& gameFolder);

} // namespace kradin
