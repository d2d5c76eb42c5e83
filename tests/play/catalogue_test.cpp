/*
 * Builds small game folders on disk and checks what BuildCatalogue reports for them. Each test
 * fills the Puzzles subfolder of its own scratch folder, then compares either the names and
 * headers, which share an index, or the error message.
 */
#include "game/play/catalogue.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

using test::ScratchFolder;
using test::WriteBytes;

std::vector<std::uint8_t> HeaderNamed(const std::string& name) {
    PuzzleInfo info;
    info.name = name;
    const auto header = EncodePuzzleHeader(BuildPuzzleHeader(info));
    return {header.begin(), header.end()};
}

TEST(Catalogue, ListsPuzzleFilesByNameWithTheirHeaders) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "Puzzles");
    WriteBytes(folder / "Puzzles" / "b.kdp", HeaderNamed("Bee"));
    // Written after b.kdp yet expected first, so the order can't come from creation; the
    // upper-case extension must match too.
    WriteBytes(folder / "Puzzles" / "A.KDP", HeaderNamed("Ant"));
    WriteBytes(folder / "Puzzles" / "notes.txt", {1, 2, 3});
    // Four bytes, read little-endian as version 7; the file ends before the width, yet is still
    // listed.
    WriteBytes(folder / "Puzzles" / "short.Kdp", {7, 0, 0, 0});
    const CatalogueResult result = BuildCatalogue(folder.path());
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(result->catalogueNames, (std::vector<std::string>{"A.KDP", "b.kdp", "short.Kdp"}));
    EXPECT_EQ(result->puzzleCount(), 3);
    EXPECT_STREQ(result->catalogueHeaders[0].name, "Ant");
    EXPECT_STREQ(result->catalogueHeaders[1].name, "Bee");
    // The missing bytes of a short header are zero.
    EXPECT_EQ(result->catalogueHeaders[2].versionNumber, 7);
    EXPECT_EQ(result->catalogueHeaders[2].width, 0);
}

TEST(Catalogue, AGameWithoutPuzzlesCannotStart) {
    ScratchFolder folder;
    // No Puzzles folder at all gives the same message as one without puzzle files.
    EXPECT_EQ(BuildCatalogue(folder.path()).message(), "Error, no puzzle files found!");
    std::filesystem::create_directory(folder / "Puzzles");
    WriteBytes(folder / "Puzzles" / "readme.txt", {1});
    EXPECT_EQ(BuildCatalogue(folder.path()).message(), "Error, no puzzle files found!");
    // A directory whose name passes the extension check gets as far as being opened, hence the
    // different error.
    std::filesystem::create_directory(folder / "Puzzles" / "folder.kdp");
    EXPECT_EQ(BuildCatalogue(folder.path()).message(),
              "Error, cannot open puzzle file to retrieve header!");
}

} // namespace
} // namespace kradin
