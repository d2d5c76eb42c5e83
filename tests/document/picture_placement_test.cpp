/*
 * Checks how a picture is turned, cropped, barred, split and scaled for the sides of a puzzle box,
 * and what a save keeps of it. Tiny pictures carry a label in each pixel's red byte, so a whole
 * result can be compared as a list; larger ones have coloured columns, so a few sampled pixels
 * tell which part was kept. The early tests take the steps alone: turning, working out a frame,
 * cutting it. Later ones run them together through PlacedPicture, and the last write a
 * PuzzleDocument to a scratch folder and decode its Front again.
 */
#include "document/picture_placement.h"
#include "document/puzzle_document.h"

#include "tests/image/fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kradin {
namespace {

// A picture whose pixels are told apart by their red value, given row by row.
Picture Labelled(int width, int height, const std::vector<std::uint8_t>& labels) {
    // Every label becomes four bytes, red first and alpha full, so the list must hold width times
    // height labels for the pixels to match the size.
    std::vector<std::uint8_t> rgba;
    for (const std::uint8_t label : labels) {
        rgba.insert(rgba.end(), {label, 0, 0, 255});
    }
    return test::MakePicture(width, height, rgba, false);
}

// The inverse of Labelled: steps through the pixels four bytes at a time and keeps the red one. An
// empty picture gives an empty list.
std::vector<std::uint8_t> Labels(const Picture& picture) {
    std::vector<std::uint8_t> labels;
    for (std::size_t at = 0; at < picture.pixels.size(); at += 4) {
        labels.push_back(picture.pixels[at]);
    }
    return labels;
}

// Columns of three colours across the picture: red, green, blue, each a third of its width.
Picture ThreeColumns(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing keeps the thirds even in whole numbers: at width 300, x
            // = 99 gives 0, x = 100 gives 1 and x = 200 gives 2. With x / width first, each column
            // would come out as 0.
            const int third = x * 3 / width;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(third == 0 ? 255 : 0),
                                     static_cast<std::uint8_t>(third == 1 ? 255 : 0),
                                     static_cast<std::uint8_t>(third == 2 ? 255 : 0), 255});
        }
    }
    return test::MakePicture(width, height, rgba, false);
}

std::array<int, 3> PixelAt(const Picture& picture, int x, int y) {
    // Rows lie one after another with four bytes to a pixel. The index is not checked, so x and y
    // must lie inside the picture; tests assert the size first where a wrong one could lead
    // outside. Alpha is left out of the result.
    const std::uint8_t* pixel =
        &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {pixel[0], pixel[1], pixel[2]};
}

// Leaves the frame and the bar colour at their defaults; tests that need them set them afterwards.
PicturePlacement Placement(PlacementFit fit, int quarterTurns = 0, bool mirrored = false) {
    PicturePlacement placement;
    placement.fit = fit;
    placement.quarterTurns = quarterTurns;
    placement.mirrored = mirrored;
    return placement;
}

TEST(PicturePlacement, TurnsClockwiseAndMirrorsBeforeTurning) {
    // a b
    // c d
    // e f
    const Picture original = Labelled(2, 3, {'a', 'b', 'c', 'd', 'e', 'f'});
    // A clockwise turn reads the left column from the bottom up as its first row: e c a, then f d
    // b. Mirrored first, the rows are ba, dc, fe, and the same turn gives fdb, eca; mirroring
    // after the turn would give ace, bdf instead. Turns wrap round at four either way, so -1
    // equals 3 and 5 equals 1.
    struct Case {
        int turns;
        bool mirrored;
        int width;
        std::string labels;
    };
    const Case cases[] = {
        {0, false, 2, "abcdef"},  {1, false, 3, "ecafdb"}, {2, false, 2, "fedcba"},
        {3, false, 3, "bdface"},  {0, true, 2, "badcfe"},  {1, true, 3, "fdbeca"},
        {-1, false, 3, "bdface"}, {5, false, 3, "ecafdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turns << (c.mirrored ? " mirrored" : ""));
        const Picture turned = TurnPicture(original, c.turns, c.mirrored);
        EXPECT_EQ(turned.width, c.width);
        EXPECT_EQ(turned.height, 6 / c.width);
        const auto labels = Labels(turned);
        EXPECT_EQ(std::string(labels.begin(), labels.end()), c.labels);
        // TurnedSize takes no mirroring, since that never changes a size. It has to agree with the
        // picture TurnPicture really makes.
        EXPECT_EQ((PixelSize{turned.width, turned.height}), TurnedSize({2, 3}, c.turns));
    }
}

TEST(PicturePlacement, FillCropsToTheSidesShapeAndInsideHoldsTheWholePicture) {
    // Frames are x, y, width and height in the picture's pixels, and may reach outside it. For 800
    // x 800 on 2 x 16, Fill keeps the full height and takes 800 * 2 / 16 = 100 columns from (800 -
    // 100) / 2 = 350. Inside keeps the full width and needs 800 * 16 / 2 = 6400 rows, from (800 -
    // 6400) / 2 = -2800. Half pixels round up, below zero too: 0.5 becomes 1 and -3999.5 becomes
    // -3999.
    struct Case {
        PixelSize picture;
        PixelSize shape;
        PlacementFrame fill;
        PlacementFrame inside;
    };
    const Case cases[] = {
        // A square picture on a 2 x 16 side: a centred strip, or the picture amid tall bars.
        {{800, 800}, {2, 16}, {350, 0, 100, 800}, {0, -2800, 800, 6400}},
        {{1000, 500}, {1, 1}, {250, 0, 500, 500}, {0, -250, 1000, 1000}},
        {{500, 1000}, {1, 1}, {0, 250, 500, 500}, {-250, 0, 1000, 1000}},
        // The side's own shape: the whole picture either way.
        {{300, 200}, {3, 2}, {0, 0, 300, 200}, {0, 0, 300, 200}},
        // The odd pixel goes right and down.
        {{101, 100}, {1, 1}, {1, 0, 100, 100}, {0, 0, 101, 101}},
        // A picture far thinner than its side still gives a frame of at least a pixel.
        {{1, 1000}, {16, 2}, {0, 500, 1, 1}, {-3999, 0, 8000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << " x " << c.picture.height << " on "
                                        << c.shape.width << " x " << c.shape.height);
        EXPECT_EQ(FillFrame(c.picture, c.shape), c.fill);
        EXPECT_EQ(InsideFrame(c.picture, c.shape), c.inside);
        EXPECT_EQ(FrameOf(Placement(PlacementFit::Fill), c.picture, c.shape), c.fill);
        EXPECT_EQ(FrameOf(Placement(PlacementFit::Inside), c.picture, c.shape), c.inside);
        // A default placement takes the whole picture whatever the side's shape, which is what
        // stretches it.
        EXPECT_EQ(FrameOf({}, c.picture, c.shape),
                  (PlacementFrame{0, 0, c.picture.width, c.picture.height}));
    }
}

TEST(PicturePlacement, CutFrameCopiesWhatItCoversAndPutsBarsBeyondThePicture) {
    const Picture original = Labelled(2, 2, {10, 20, 30, 40});
    // The frame covers columns -1 to 2 and rows 1 to 2. Its first row is a bar, 30, 40 and a bar;
    // its second lies below the picture and is all bars.
    const Picture cut = CutFrame(original, {-1, 1, 4, 2}, {7, 8, 9});
    ASSERT_EQ(cut.width, 4);
    ASSERT_EQ(cut.height, 2);
    EXPECT_EQ(Labels(cut), (std::vector<std::uint8_t>{7, 30, 40, 7, 7, 7, 7, 7}));
    EXPECT_EQ(PixelAt(cut, 0, 0), (std::array<int, 3>{7, 8, 9}));
    EXPECT_EQ(PixelAt(cut, 1, 0), (std::array<int, 3>{30, 0, 0}));
    // A frame wholly off the picture is all bars; an empty or oversized one gives nothing.
    EXPECT_EQ(Labels(CutFrame(original, {5, 5, 1, 1}, {7, 8, 9})), (std::vector<std::uint8_t>{7}));
    // Zero width, negative height and a size of 40 billion bytes are each answered with an empty
    // picture.
    for (const PlacementFrame frame : {PlacementFrame{0, 0, 0, 2}, PlacementFrame{0, 0, 2, -1},
                                       PlacementFrame{0, 0, 100'000, 100'000}}) {
        EXPECT_TRUE(CutFrame(original, frame, {}).pixels.empty());
    }
}

TEST(PicturePlacement, PlacedPictureOfASquarePictureOnATallSide) {
    const Picture photo = ThreeColumns(300, 300);
    const PixelSize shape{2, 16};
    // The pixel size is square although the side is tall, so the crop has to come from the shape.
    // Worked out from 64 x 64, the Fill frame would be the whole photo, with red at x = 0.
    const PixelSize size{64, 64};
    // Fill keeps the middle third's green alone, stretched across the side's pixels.
    const Picture filled = PlacedPicture(photo, Placement(PlacementFit::Fill), shape, size);
    ASSERT_EQ(filled.width, 64);
    for (const int x : {0, 31, 63}) {
        EXPECT_EQ(PixelAt(filled, x, 32), (std::array<int, 3>{0, 255, 0})) << x;
    }
    // Inside shows the whole picture in the middle eighth, bars of the chosen colour round it.
    PicturePlacement white = Placement(PlacementFit::Inside);
    white.barColour = {255, 255, 255};
    // The frame is 300 * 16 / 2 = 2400 rows high and the photo fills 300 of them, so it takes 8 of
    // the 64 rows, 28 to 35. Row 32 therefore hits the photo, rows 0 and 63 the bars.
    const Picture inside = PlacedPicture(photo, white, shape, size);
    EXPECT_EQ(PixelAt(inside, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelAt(inside, 0, 63), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelAt(inside, 2, 32), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelAt(inside, 61, 32), (std::array<int, 3>{0, 0, 255}));
    // A stretch is the original editor's fit, pixel for pixel.
    EXPECT_EQ(PlacedPicture(photo, {}, shape, size).pixels, FitPictureToSize(photo, 64, 64).pixels);
    // Mirrored, then turned a quarter clockwise, the columns become rows: the mirrored
    // picture's left column, blue, on top.
    const Picture turned =
        PlacedPicture(photo, Placement(PlacementFit::Stretch, 1, true), shape, size);
    // Turned first and mirrored afterwards, red would be on top, so these two pixels also fix the
    // order.
    EXPECT_EQ(PixelAt(turned, 32, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(PixelAt(turned, 32, 63), (std::array<int, 3>{255, 0, 0}));
    // A frame the author placed over the right third.
    PicturePlacement rightThird = Placement(PlacementFit::Frame);
    rightThird.frame = {200, 0, 100, 300};
    const Picture framed = PlacedPicture(photo, rightThird, shape, size);
    EXPECT_EQ(PixelAt(framed, 0, 0), (std::array<int, 3>{0, 0, 255}));
}

TEST(PicturePlacement, PanoramaAndCubeMapCoverThePictureWithoutGapOrOverlap) {
    for (const PixelSize picture : {PixelSize{4000, 1000}, PixelSize{1001, 7}, PixelSize{4, 3}}) {
        SCOPED_TRACE(testing::Message() << picture.width << " x " << picture.height);
        const auto panorama = PanoramaFrames(picture);
        EXPECT_FALSE(panorama[SideTop]);
        EXPECT_FALSE(panorama[SideBottom]);
        // Round the box in the picture's order: each side starts where the one before ends.
        int x = 0;
        for (const PuzzleSide side : {SideFront, SideRight, SideBack, SideLeft}) {
            const PlacementFrame frame = *panorama[static_cast<std::size_t>(side)];
            EXPECT_EQ(frame.x, x) << SideName(side);
            EXPECT_EQ(frame.y, 0);
            EXPECT_EQ(frame.height, picture.height);
            // A width that does not divide by four is shared out a pixel at a time: 1001 gives
            // three sides of 250 and one of 251. Which side gets the extra pixel is left open.
            EXPECT_GE(frame.width, picture.width / 4);
            EXPECT_LE(frame.width, picture.width / 4 + 1);
            x += frame.width;
        }
        EXPECT_EQ(x, picture.width);
    }

    // A cross is four cells wide and three high, here 100 pixels each. Top and Bottom sit above
    // and below Front, in the second column.
    const auto cross = CubeMapFrames({400, 300});
    const std::pair<PuzzleSide, PlacementFrame> expected[] = {
        {SideLeft, {0, 100, 100, 100}},    {SideFront, {100, 100, 100, 100}},
        {SideRight, {200, 100, 100, 100}}, {SideBack, {300, 100, 100, 100}},
        {SideTop, {100, 0, 100, 100}},     {SideBottom, {100, 200, 100, 100}},
    };
    for (const auto& [side, frame] : expected) {
        EXPECT_EQ(cross[static_cast<std::size_t>(side)], frame) << SideName(side);
    }
}

TEST(PicturePlacement, SplitPictureCutsEachSidesPieceAndLeavesTheRestAlone) {
    // Four columns a pixel wide over two rows of a cross: each pixel labelled by its place.
    std::vector<std::uint8_t> labels;
    // A label is row * 4 + column + 1, so Front, in row 1 and column 1, is 6. The cells 1, 3, 4,
    // 9, 11 and 12 belong to no side.
    for (std::uint8_t label = 1; label <= 12; ++label) {
        labels.push_back(label);
    }
    const Picture cross = Labelled(4, 3, labels);
    const auto cube = SplitPicture(cross, PictureLayout::CubeMap);
    const std::pair<PuzzleSide, std::uint8_t> expected[] = {
        {SideTop, 2},   {SideLeft, 5}, {SideFront, 6},
        {SideRight, 7}, {SideBack, 8}, {SideBottom, 10},
    };
    for (const auto& [side, label] : expected) {
        ASSERT_TRUE(cube[static_cast<std::size_t>(side)]) << SideName(side);
        EXPECT_EQ(Labels(*cube[static_cast<std::size_t>(side)]), std::vector<std::uint8_t>{label})
            << SideName(side);
    }

    const auto round = SplitPicture(Labelled(4, 1, {1, 2, 3, 4}), PictureLayout::Panorama);
    EXPECT_EQ(Labels(*round[SideFront]), std::vector<std::uint8_t>{1});
    EXPECT_EQ(Labels(*round[SideRight]), std::vector<std::uint8_t>{2});
    EXPECT_EQ(Labels(*round[SideBack]), std::vector<std::uint8_t>{3});
    EXPECT_EQ(Labels(*round[SideLeft]), std::vector<std::uint8_t>{4});
    // A panorama has no piece for these sides, and they come back empty rather than as blank
    // pictures.
    EXPECT_FALSE(round[SideTop]);
    EXPECT_FALSE(round[SideBottom]);

    for (const auto& piece : SplitPicture(cross, PictureLayout::EverySide)) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(Labels(*piece), labels);
    }
}

TEST(PicturePlacement, DimensionsFollowThePicturesShapeWithinWhatTheGamePlays) {
    // With the height kept at 4, the width is 4 times a piece's width over its height: 8000 x 1000
    // has quarters of 2000 x 1000, hence 8. Results are held between 2 and 16: a quarter of 250 x
    // 1000 would give 1, one of 25000 x 100 would give 1000.
    struct Case {
        PixelSize picture;
        PictureLayout layout;
        int width, height, depth;
    };
    const Case cases[] = {
        // A 4:1 panorama: each quarter square, so the box is as wide and deep as it is high.
        {{4000, 1000}, PictureLayout::Panorama, 4, 4, 4},
        {{8000, 1000}, PictureLayout::Panorama, 8, 4, 8},
        {{1000, 1000}, PictureLayout::Panorama, 2, 4, 2},
        {{100'000, 100}, PictureLayout::Panorama, 16, 4, 16},
        {{1500, 1000}, PictureLayout::EverySide, 6, 4, 6},
        {{400, 300}, PictureLayout::CubeMap, 3, 3, 3},
    };
    for (const Case& c : cases) {
        PuzzleInfo info = NewPuzzleInfo();
        // Width and height start out different so that the result shows which one was kept. The
        // cube map ends at 3 on every edge, so there the height of 4 gives way.
        info.width = 3;
        info.height = 4;
        FollowPictureShape(info, c.picture, c.layout);
        EXPECT_EQ((std::array{info.width, info.height, info.depth}),
                  (std::array{c.width, c.height, c.depth}))
            << c.picture.width << " x " << c.picture.height;
    }
}

TEST(PicturePlacement, SideShapeFollowsTheBoxDimensionsAlongTheSidesEdges) {
    PuzzleInfo info;
    // Three different numbers, so that a mixed-up edge shows.
    info.width = 2;
    info.height = 16;
    info.depth = 5;
    EXPECT_EQ(SideShape(SideFront, info), (PixelSize{2, 16}));
    EXPECT_EQ(SideShape(SideRight, info), (PixelSize{5, 16}));
    EXPECT_EQ(SideShape(SideTop, info), (PixelSize{2, 5}));
}

// A puzzle whose Front is a detailed picture much larger than its side.
PuzzleDocument DetailedPuzzle(bool keepsOriginals) {
    PuzzleDocument document;
    document.info = NewPuzzleInfo();
    document.info.resolutionWidth = 128;
    document.info.resolutionHeight = 128;
    document.keepsOriginals = keepsOriginals;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            // Checks 3 pixels wide and 5 high are finer than the 8 x 8 pixels that shrink into one
            // at 128. That detail is lost for good in the small picture, which the sharpness test
            // depends on.
            const auto level = static_cast<std::uint8_t>(((x / 3 + y / 5) % 2) * 255);
            rgba.insert(rgba.end(), {level, static_cast<std::uint8_t>(x % 256), 0, 255});
        }
    }
    for (auto& picture : document.pictures) {
        picture = test::MakePicture(1024, 1024, rgba, false);
    }
    return document;
}

// ASSERT macros do not compile in a function that returns a value, hence EXPECT here. A picture
// that fails to decode comes back empty, for the caller's own checks to catch.
Picture SavedFront(const std::filesystem::path& path) {
    PuzzleReadResult read = ReadPuzzleForEditor(path);
    EXPECT_TRUE(read.ok());
    PictureResult decoded = DecodePicture(read->sidePictures[SideFront]);
    EXPECT_TRUE(decoded);
    return decoded ? *decoded : Picture{};
}

TEST(PicturePlacement, KeptOriginalsMakeASaveAtAHigherResolutionAsSharpAsAFirstOne) {
    test::ScratchFolder folder;
    SeededEntropy entropy(1);
    const auto id = NewPuzzleId(0, entropy);

    PuzzleDocument kept = DetailedPuzzle(true);
    // Copied before the save, because WritePuzzleDocument may replace the pictures of the document
    // it is given.
    const Picture original = *kept.pictures[SideFront];
    ASSERT_TRUE(WritePuzzleDocument(kept, folder / "small.kdp", id));
    EXPECT_EQ(kept.pictures[SideFront]->pixels, original.pixels);
    EXPECT_EQ(SavedFront(folder / "small.kdp").width, 128);
    kept.info.resolutionWidth = 512;
    kept.info.resolutionHeight = 512;
    ASSERT_TRUE(WritePuzzleDocument(kept, folder / "again.kdp", id));

    PuzzleDocument first = DetailedPuzzle(true);
    first.info.resolutionWidth = 512;
    first.info.resolutionHeight = 512;
    ASSERT_TRUE(WritePuzzleDocument(first, folder / "first.kdp", id));
    const Picture again = SavedFront(folder / "again.kdp");
    ASSERT_EQ(again.width, 512);
    // Both files were scaled straight from 1024 to 512, so not a pixel may differ. Had the first
    // save left its 128 pixel picture in the document, this would fail.
    EXPECT_EQ(again.pixels, SavedFront(folder / "first.kdp").pixels);

    // Without kept originals the second save enlarges the small picture of the first.
    PuzzleDocument replaced = DetailedPuzzle(false);
    ASSERT_TRUE(WritePuzzleDocument(replaced, folder / "small.kdp", id));
    EXPECT_EQ(replaced.pictures[SideFront]->width, 128);
    replaced.info.resolutionWidth = 512;
    replaced.info.resolutionHeight = 512;
    ASSERT_TRUE(WritePuzzleDocument(replaced, folder / "blurred.kdp", id));
    // Here the path was 1024 to 128 to 512, and enlarging cannot bring the fine checks back.
    EXPECT_NE(SavedFront(folder / "blurred.kdp").pixels, again.pixels);
}

TEST(PicturePlacement, SaveStoresThePlacedPictureAndAnUnplacedOneAsTheOriginalEditorDoes) {
    test::ScratchFolder folder;
    SeededEntropy entropy(1);
    PuzzleDocument document = DetailedPuzzle(false);
    // The width stays as NewPuzzleInfo sets it. Fill then keeps width / 16 of the photo's 300
    // columns, which is green alone only up to a width of 5, about 94 columns; a wider default
    // would let red and blue in at the edges.
    document.info.height = 16;
    document.pictures[SideFront] = ThreeColumns(300, 300);
    document.placements[SideFront] = Placement(PlacementFit::Fill);
    ASSERT_TRUE(WritePuzzleDocument(document, folder / "tall.kdp", NewPuzzleId(0, entropy)));
    const Picture front = SavedFront(folder / "tall.kdp");
    // The outermost columns are sampled because a stretched photo would show red at 0 and blue at
    // 127.
    EXPECT_EQ(PixelAt(front, 0, 64), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(PixelAt(front, 127, 64), (std::array<int, 3>{0, 255, 0}));
    // Fitted as placed: the held picture now is the side's, with no placement left to repeat.
    EXPECT_EQ(document.pictures[SideFront]->width, 128);
    // A placement left behind would crop the already cropped picture again at the next save.
    EXPECT_FALSE(document.placements[SideFront]);
}

} // namespace
} // namespace kradin
