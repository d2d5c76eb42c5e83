/*
 * Checks that puzzle previews are made aside, kept, and made again only when their file changes.
 * Find returns what is there and starts the work if needed, Making tells whether work is pending,
 * and Finish completes it; Made loops over these three. The tests write small puzzle files to a
 * scratch folder and recognise a preview by the red of its Front face.
 */
#include "game/render/puzzle_preview.h"

#include "tests/support/puzzle_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kradin {
namespace {

constexpr int previewSize = 64;

PuzzleInfo BoxInfo() {
    PuzzleInfo info;
    info.puzzleId = std::string(32, '7');
    info.resolutionWidth = info.resolutionHeight = info.resolutionDepth = 32;
    return info;
}

// A box whose Front is one colour and whose other sides another.
void WriteBox(const std::filesystem::path& path, std::uint8_t frontRed) {
    // Only Front has red in it, so a red value in the preview can come from no other side.
    std::array<Picture, SideCount> sides;
    for (int side = 0; side < SideCount; ++side) {
        sides[static_cast<std::size_t>(side)] = side == SideFront
                                                    ? test::SolidPicture(32, 32, frontRed, 0, 0)
                                                    : test::SolidPicture(32, 32, 0, 0, 200);
    }
    test::WriteFlatPuzzle(path, BoxInfo(), sides);
}

// The red of the pixel a little left of the preview's middle and below it: the Front face.
int FrontRed(const Picture& preview) {
    // For a size of 64 this is pixel 25, 38. A pixel takes four bytes with red first, so the index
    // is (38 * 64 + 25) * 4 = 9828.
    const int x = previewSize * 2 / 5;
    const int y = previewSize * 3 / 5;
    return preview.pixels[(static_cast<std::size_t>(y) * previewSize + x) * 4];
}

// Looks for the preview until it has been made.
PuzzlePreviews::Preview Made(PuzzlePreviews& previews, const std::filesystem::path& file) {
    PuzzlePreviews::Preview preview = previews.Find(file);
    // The loop also ends when nothing is being made, which is how a file that gives no preview
    // comes back with a null picture. Two tries bound it.
    for (int tries = 0; preview.picture == nullptr && previews.Making() && tries < 2; ++tries) {
        previews.Finish();
        preview = previews.Find(file);
    }
    return preview;
}

TEST(PuzzlePreviews, MadeOnceAsideAndMadeAgainWhenTheFileChanges) {
    test::ScratchFolder folder;
    const std::filesystem::path file = folder / "box.kdp";
    WriteBox(file, 220);
    PuzzlePreviews previews(previewSize);
    EXPECT_EQ(previews.Find(file).picture, nullptr) << "the first look starts it";
    EXPECT_TRUE(previews.Making());

    const PuzzlePreviews::Preview first = Made(previews, file);
    ASSERT_NE(first.picture, nullptr);
    EXPECT_EQ(first.picture->width, previewSize);
    EXPECT_EQ(FrontRed(*first.picture), 220);
    // Comparing the pointers shows that the very same picture is handed out, not an equal one made
    // anew.
    EXPECT_EQ(previews.Find(file).picture, first.picture) << "kept, not made again";
    EXPECT_FALSE(previews.Making());

    WriteBox(file, 90);
    // Both writes can fall within the file system's time resolution, so the time is pushed on by
    // two seconds to make the change visible.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(2));
    const PuzzlePreviews::Preview second = Made(previews, file);
    ASSERT_NE(second.picture, nullptr);
    EXPECT_FALSE(second.stamp == first.stamp);
    EXPECT_EQ(FrontRed(*second.picture), 90);
}

TEST(PuzzlePreviews, AFileThatGivesNoneIsRememberedAsGivingNoneAndAGoneOneIsNotLookedAt) {
    test::ScratchFolder folder;
    const std::filesystem::path file = folder / "broken.kdp";
    // Forty equal bytes do not form a puzzle, but the file exists, so an attempt is made.
    test::WriteBytes(file, test::Bytes(40, 0x5A));
    PuzzlePreviews previews(previewSize);
    EXPECT_EQ(Made(previews, file).picture, nullptr);
    // The second look must give the remembered failure without starting new work, which the next
    // check confirms.
    EXPECT_EQ(previews.Find(file).picture, nullptr);
    EXPECT_FALSE(previews.Making()) << "not made again while the file stays as it was";

    // A path without a file gives no picture and must not start any work either.
    EXPECT_EQ(previews.Find(folder / "gone.kdp").picture, nullptr);
    EXPECT_FALSE(previews.Making());
    EXPECT_FALSE(MakePuzzlePreview(file, previewSize));
}

} // namespace
} // namespace kradin
