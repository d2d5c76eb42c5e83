/*
 * Lists the puzzles in the puzzle folder by reading the header of each matching file in name
 * order. Names and headers are stored in step, so one index serves both, and a single file that
 * cannot be read fails the whole catalogue.
 */
#include "game/play/catalogue.h"

#include "formats/file_io.h"

#include <algorithm>
#include <cctype>

namespace kradin {

namespace {

bool HasPuzzleExtension(const std::string& name) {
    constexpr std::string_view extension = ".kdp";
    if (name.size() < extension.size()) {
        return false;
    }
    // Only the file name's side is lowered, so the extension above must stay in lower case. The
    // cast is needed because tolower is undefined for negative char values.
    return std::equal(
        extension.begin(), extension.end(), name.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::vector<std::string> ListPuzzleFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error code replaces exceptions: a folder that cannot be opened gives an empty list,
    // which BuildCatalogue reports as no puzzles.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (HasPuzzleExtension(name)) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified. Sorting by character code puts "Zoo.kdp" before "apple.kdp".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

CatalogueResult BuildCatalogue(const std::filesystem::path& gameFolder) {
    PuzzleCatalogue catalogue;
    const std::filesystem::path folder = gameFolder / puzzleFolderName;
    const std::vector<std::string> names = ListPuzzleFiles(folder);
    if (names.empty()) {
        return Failure{Fault::CannotOpen, noPuzzlesMessage};
    }
    for (const std::string& name : names) {
        const auto bytes = ReadFileBytes(folder / name, puzzleHeaderSize);
        if (!bytes) {
            return Failure{Fault::Damaged, unreadableHeaderMessage};
        }
        // A file shorter than a header (an empty one has no bytes at all) reads as zeros beyond.
        std::uint8_t header[puzzleHeaderSize] = {};
        std::copy(bytes->begin(), bytes->end(), header);
        catalogue.catalogueNames.push_back(name);
        catalogue.catalogueHeaders.push_back(DecodePuzzleHeader(header));
    }
    return catalogue;
}

} // namespace kradin
