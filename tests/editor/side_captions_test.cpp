#include "editor/side_captions.h"

#include "document/puzzle_document.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

// Each side names the pixels its picture gets from the resolutions and the blocks it is cut into
// from the dimensions, along the same edges of the box.
TEST(SideCaption, NamesTheSideItsPixelSizeAndItsBlocks) {
    PuzzleInfo info = NewPuzzleInfo();
    info.width = 4;
    info.height = 3;
    info.depth = 2;
    info.resolutionWidth = 512;
    info.resolutionHeight = 256;
    info.resolutionDepth = 128;
    const std::pair<PuzzleSide, const char*> expected[] = {
        {SideFront, "Front 512 x 256\n4 x 3 blocks"},
        {SideRight, "Right 128 x 256\n2 x 3 blocks"},
        {SideBack, "Back 512 x 256\n4 x 3 blocks"},
        {SideLeft, "Left 128 x 256\n2 x 3 blocks"},
        {SideTop, "Top 512 x 128\n4 x 2 blocks"},
        {SideBottom, "Bottom 512 x 128\n4 x 2 blocks"},
    };
    for (const auto& [side, caption] : expected) {
        EXPECT_EQ(SideCaption(side, info, true), caption);
    }
    EXPECT_EQ(SideCaption(SideRight, info, false),
              "Right 128 x 256\n2 x 3 blocks\n\nNo picture:\nclick or drop one");
}

TEST(SideCaption, ToolTipSaysWhereThePictureCameFromAndItsSize) {
    using Kind = PictureOrigin::Kind;
    EXPECT_EQ(SideToolTip({Kind::ImageFile, "front.png", 1000, 500}),
              "front.png, 1000 x 500 pixels");
    EXPECT_EQ(SideToolTip({Kind::Puzzle, "cube.kdp", 512, 512}),
              "Stored in cube.kdp, 512 x 512 pixels");
    EXPECT_EQ(SideToolTip({Kind::Clipboard, "", 64, 32}),
              "Pasted from the clipboard, 64 x 32 pixels");
}

} // namespace
} // namespace kradin
