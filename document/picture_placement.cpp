/*
 * Decides which rectangle of a picture a puzzle side shows and cuts it out. For one side,
 * `PlacedPicture` turns the picture, gets a frame in the turned picture's pixels from `FrameOf`,
 * cuts it with `CutFrame` and has the piece fitted to the stored size. For several sides,
 * `SplitPicture` takes the frames of a layout and cuts each with the same `CutFrame`. Pixels are
 * four bytes each, stored row by row without gaps, and the index arithmetic throughout depends on
 * that.
 */
#include "document/picture_placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

namespace kradin {
namespace {

// Where a pixel of the turned picture comes from in the original (mirrored before turning).
struct Source {
    int x;
    int y;
};
// Maps backwards, from a place in the result to the original. With a 3 by 2 original and one turn,
// the result is 2 by 3 and its (0, 0) comes from (0, 1), the original's bottom left corner.
// `quarterTurns` must already be 0 to 3, since other values count as no turn.
Source SourceOf(int x, int y, PixelSize original, int quarterTurns, bool mirrored) {
    Source from{x, y};
    switch (quarterTurns) {
    case 1: // clockwise: the original's left column becomes the top row
        from = {y, original.height - 1 - x};
        break;
    case 2:
        from = {original.width - 1 - x, original.height - 1 - y};
        break;
    case 3:
        from = {original.width - 1 - y, x};
        break;
    default:
        break;
    }
    // The mirror comes last here because the mapping runs backwards; in the picture it is
    // therefore applied before the turn.
    if (mirrored) {
        from.x = original.width - 1 - from.x;
    }
    return from;
}

int NormalTurns(int quarterTurns) {
    // The remainder keeps the sign in C++, so 4 is added before the second one: -1 gives 3, and 5
    // gives 1.
    return ((quarterTurns % 4) + 4) % 4;
}

// Cuts `length` into `parts` columns whose edges fall at whole pixels, together covering it
// exactly: no pixel is left out or shared, so neighbouring sides meet without a seam.
int Edge(int length, int parts, int index) {
    // A length of 10 in 4 parts has its edges at 0, 2, 5, 7 and 10, so the widths are 2, 3, 2 and
    // 3. The product is taken in 64 bits so that it cannot overflow.
    return static_cast<int>(static_cast<std::int64_t>(length) * index / parts);
}

// Sizes come from the next cell's edge, not from a plain division, which would lose the remainder.
// A picture with fewer pixels than cells gives some cells a size of 0.
PlacementFrame Cell(PixelSize picture, int columns, int rows, int column, int row) {
    const int x = Edge(picture.width, columns, column);
    const int y = Edge(picture.height, rows, row);
    return {x, y, Edge(picture.width, columns, column + 1) - x,
            Edge(picture.height, rows, row + 1) - y};
}

} // namespace

PixelSize SideShape(PuzzleSide side, const PuzzleInfo& info) {
    // The same edges as the side's pixels, counted in cubelets instead.
    return SidePictureSize(side, info.width, info.height, info.depth);
}

PixelSize TurnedSize(PixelSize size, int quarterTurns) {
    return NormalTurns(quarterTurns) % 2 == 0 ? size : PixelSize{size.height, size.width};
}

Picture TurnPicture(const Picture& picture, int quarterTurns, bool mirrored) {
    const int turns = NormalTurns(quarterTurns);
    if (turns == 0 && !mirrored) {
        return picture;
    }
    const PixelSize original{picture.width, picture.height};
    const PixelSize turned = TurnedSize(original, turns);
    Picture result;
    try {
        // Turning moves pixels without adding any, so the byte count stays the same even when
        // width and height change places.
        result.pixels.resize(picture.pixels.size());
    } catch (const std::bad_alloc&) {
        return {};
    }
    result.width = turned.width;
    result.height = turned.height;
    result.hasAlpha = picture.hasAlpha;
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // The loops run over the result, so each of its pixels is written exactly once.
            const Source from = SourceOf(x, y, original, turns, mirrored);
            const auto* in = &picture.pixels[(static_cast<std::size_t>(from.y) * original.width +
                                              static_cast<std::size_t>(from.x)) *
                                             4];
            std::copy_n(in, 4,
                        &result.pixels[(static_cast<std::size_t>(y) * turned.width +
                                        static_cast<std::size_t>(x)) *
                                       4]);
        }
    }
    return result;
}

PlacementFrame FillFrame(PixelSize picture, PixelSize shape) {
    // The divisions below need both edges of the shape to be at least 1; without a usable shape
    // the whole picture is the frame.
    if (shape.width < 1 || shape.height < 1) {
        return {0, 0, picture.width, picture.height};
    }
    // Compared as whole numbers: picture.width / picture.height against the side's shape.
    const std::int64_t across = static_cast<std::int64_t>(picture.width) * shape.height;
    const std::int64_t down = static_cast<std::int64_t>(picture.height) * shape.width;
    PlacementFrame frame{0, 0, picture.width, picture.height};
    // A 401 by 300 picture on a 2 by 2 side gives 802 against 600, so the width becomes 600 / 2 =
    // 300. When the shapes agree, the other branch gives back the full height and nothing is
    // cropped.
    if (across > down) {
        // The division can round down to 0 for a very thin shape, hence the minimum of one pixel.
        frame.width = static_cast<int>(
            std::max<std::int64_t>(1, down / shape.height)); // picture wider: crop left and right
    } else {
        frame.height = static_cast<int>(std::max<std::int64_t>(1, across / shape.width));
    }
    // Adding 1 puts the odd pixel into the left crop: 101 spare columns give x = 51, with 50 cut
    // off on the right.
    frame.x = (picture.width - frame.width + 1) / 2;
    frame.y = (picture.height - frame.height + 1) / 2;
    return frame;
}

PlacementFrame InsideFrame(PixelSize picture, PixelSize shape) {
    if (shape.width < 1 || shape.height < 1) {
        return {0, 0, picture.width, picture.height};
    }
    const std::int64_t across = static_cast<std::int64_t>(picture.width) * shape.height;
    const std::int64_t down = static_cast<std::int64_t>(picture.height) * shape.width;
    PlacementFrame frame{0, 0, picture.width, picture.height};
    // Rounded up, so that the whole picture stays inside.
    if (across > down) {
        frame.height = static_cast<int>((across + shape.width - 1) / shape.width);
    } else {
        frame.width = static_cast<int>((down + shape.height - 1) / shape.height);
    }
    // Zero or negative, as the frame starts outside the picture. For 401 by 300 on a 2 by 2 side
    // the frame is 401 high and y is -50, leaving 50 rows of bar above and 51 below.
    frame.x = -((frame.width - picture.width) / 2);
    frame.y = -((frame.height - picture.height) / 2);
    return frame;
}

PlacementFrame FrameOf(const PicturePlacement& placement, PixelSize picture, PixelSize shape) {
    switch (placement.fit) {
    case PlacementFit::Fill:
        return FillFrame(picture, shape);
    case PlacementFit::Inside:
        return InsideFrame(picture, shape);
    case PlacementFit::Frame:
        // Returned exactly as placed; its size is first checked in `CutFrame`.
        return placement.frame;
    case PlacementFit::Stretch:
        break;
    }
    return {0, 0, picture.width, picture.height};
}

Picture CutFrame(const Picture& picture, const PlacementFrame& frame, BarColour bars) {
    // The frame's size is checked before it sets the size of an allocation. The pixel buffer must
    // match the picture's stated size because the row copies below index it without checks.
    if (!IsAllowedPictureSize(frame.width, frame.height) ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) *
                                     static_cast<std::size_t>(std::max(picture.height, 0)) * 4) {
        return {};
    }
    Picture cut;
    try {
        cut.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    } catch (const std::bad_alloc&) {
        return {};
    }
    cut.width = frame.width;
    cut.height = frame.height;
    cut.hasAlpha = picture.hasAlpha;
    // The whole cut is painted as opaque bar first, so the copy afterwards only has to overwrite
    // the part the picture covers.
    for (std::size_t at = 0; at < cut.pixels.size(); at += 4) {
        std::copy(bars.begin(), bars.end(), &cut.pixels[at]);
        cut.pixels[at + 3] = 255;
    }
    // Only the rows and columns the frame shares with the picture are copied.
    const int left = std::max(frame.x, 0);
    // Added in 64 bits, since the position and width of a placed frame may together exceed an
    // `int`.
    const auto right = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(frame.x) + frame.width, picture.width));
    const int top = std::max(frame.y, 0);
    const auto bottom = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(frame.y) + frame.height, picture.height));
    // With no shared columns the cut is all bars. Going on would turn a negative column count into
    // a huge unsigned one; rows need no such test, as the loop then does not run.
    if (right <= left) {
        return cut;
    }
    for (int y = top; y < bottom; ++y) {
        // Reading starts at the picture's column `left`, writing at `left - frame.x`. A frame at x
        // = -50, 500 wide, over a 400 wide picture copies columns 0 to 399 into columns 50 to 449.
        const auto* in = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + left) * 4];
        auto* out = &cut.pixels[(static_cast<std::size_t>(y - frame.y) * frame.width +
                                 static_cast<std::size_t>(left - frame.x)) *
                                4];
        std::copy_n(in, static_cast<std::size_t>(right - left) * 4, out);
    }
    return cut;
}

Picture PlacedPicture(const Picture& original, const PicturePlacement& placement, PixelSize shape,
                      PixelSize size) {
    // Judged after normalising, so four quarter turns count as none.
    const bool turned = NormalTurns(placement.quarterTurns) != 0 || placement.mirrored;
    if (placement.fit == PlacementFit::Stretch && !turned) {
        return FitPictureToSize(original, size.width, size.height);
    }
    const Picture upright =
        turned ? TurnPicture(original, placement.quarterTurns, placement.mirrored) : Picture{};
    // A reference, so an unturned original is used in place without copying its pixels.
    const Picture& source = turned ? upright : original;
    const PlacementFrame frame = FrameOf(placement, {source.width, source.height}, shape);
    // A frame that is the whole picture needs no cut, which saves a second full-size buffer.
    if (frame == PlacementFrame{0, 0, source.width, source.height}) {
        return FitPictureToSize(source, size.width, size.height);
    }
    return FitPictureToSize(CutFrame(source, frame, placement.barColour), size.width, size.height);
}

std::array<std::optional<PlacementFrame>, SideCount> PanoramaFrames(PixelSize picture) {
    std::array<std::optional<PlacementFrame>, SideCount> frames;
    // Listed by column from the left, while the result is indexed by side; top and bottom keep no
    // frame.
    constexpr std::array<PuzzleSide, 4> round{SideFront, SideRight, SideBack, SideLeft};
    for (int column = 0; column < 4; ++column) {
        frames[static_cast<std::size_t>(round[static_cast<std::size_t>(column)])] =
            Cell(picture, 4, 1, column, 0);
    }
    return frames;
}

std::array<std::optional<PlacementFrame>, SideCount> CubeMapFrames(PixelSize picture) {
    struct Place {
        PuzzleSide side;
        int column;
        int row;
    };
    // Six of the twelve cells are used. In a 400 by 300 picture each cell is 100 by 100, and the
    // top side's starts at (100, 0).
    constexpr std::array<Place, SideCount> cross{{
        {SideLeft, 0, 1},
        {SideFront, 1, 1},
        {SideRight, 2, 1},
        {SideBack, 3, 1},
        {SideTop, 1, 0},
        {SideBottom, 1, 2},
    }};
    std::array<std::optional<PlacementFrame>, SideCount> frames;
    for (const Place& place : cross) {
        frames[static_cast<std::size_t>(place.side)] = Cell(picture, 4, 3, place.column, place.row);
    }
    return frames;
}

std::array<std::optional<Picture>, SideCount> SplitPicture(const Picture& picture,
                                                           PictureLayout layout) {
    const PixelSize size{picture.width, picture.height};
    std::array<std::optional<PlacementFrame>, SideCount> frames;
    switch (layout) {
    case PictureLayout::Panorama:
        frames = PanoramaFrames(size);
        break;
    case PictureLayout::CubeMap:
        frames = CubeMapFrames(size);
        break;
    case PictureLayout::EverySide:
        frames.fill(PlacementFrame{0, 0, size.width, size.height});
        break;
    }
    std::array<std::optional<Picture>, SideCount> pieces;
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (frames[side]) {
            // The bar colour does not matter, because these frames stay inside the picture. A cut
            // that fails still leaves its side with a picture, but an empty one, unlike a side the
            // layout leaves out.
            pieces[side] = CutFrame(picture, *frames[side], {});
        }
    }
    return pieces;
}

void FollowPictureShape(PuzzleInfo& info, PixelSize picture, PictureLayout layout) {
    if (picture.width < 1 || picture.height < 1) {
        return;
    }
    if (layout == PictureLayout::CubeMap) {
        // The picture's own size plays no part in this case beyond the check above.
        info.height = info.width;
        info.depth = info.width;
        return;
    }
    // The width of one piece over its height, in cubelets of the held height.
    const double across = layout == PictureLayout::Panorama ? picture.width / 4.0 : picture.width;
    // A 4000 by 500 panorama on a box 4 high has pieces 1000 wide, so 4 * 1000 / 500 gives 8
    // cubelets. The result is rounded to the nearest whole number before it is limited to the
    // allowed range.
    const auto cubelets = static_cast<int>(std::lround(info.height * across / picture.height));
    info.width = std::clamp(cubelets, minDimension, maxDimension);
    // A panorama's four columns are equally wide and go to sides that span the width and the depth
    // in turn, so both must be the same.
    info.depth = info.width;
}

} // namespace kradin
