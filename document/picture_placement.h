#pragma once

#include "formats/puzzle_file.h"
#include "platform/image/image.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kradin {

// How a side's picture is laid over the side. The picture is mirrored (left and right swapped)
// and turned first; a frame of that turned picture is then cut out and fitted to the side's
// pixel size. The game stretches that over the side, so a frame of the side's own shape shows
// undistorted.
enum class PlacementFit {
    Stretch, // the whole picture, whatever its shape: what the original editor does
    Fill,    // the largest frame of the side's shape, centred: the rest is cropped
    Inside,  // the smallest frame of the side's shape that holds the whole picture, centred
    Frame,   // a frame the author placed
};

// A rectangle in the pixels of the turned picture; it may reach beyond the picture, where bars
// are drawn.
struct PlacementFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlacementFrame&) const = default;
};

using BarColour = std::array<std::uint8_t, 3>;

struct PicturePlacement {
    PlacementFit fit = PlacementFit::Stretch;
    // Where the frame lies when `fit` is Frame.
    PlacementFrame frame;
    // Clockwise quarter turns, 0 to 3.
    int quarterTurns = 0;
    bool mirrored = false;
    // What shows where the frame reaches beyond the picture.
    BarColour barColour{0, 0, 0};
    bool operator==(const PicturePlacement&) const = default;
};

// The shape of a side in cubelets, along the same edges as its picture's pixels.
PixelSize SideShape(PuzzleSide side, const PuzzleInfo& info);

// A picture's size once turned.
PixelSize TurnedSize(PixelSize size, int quarterTurns);
// The picture mirrored, when asked, then turned clockwise; nothing else of it changes.
Picture TurnPicture(const Picture& picture, int quarterTurns, bool mirrored);

// Frames of the turned picture of size `picture` for a side of `shape`: Fill within it, Inside
// around it, both centred (the odd pixel going right and down).
PlacementFrame FillFrame(PixelSize picture, PixelSize shape);
PlacementFrame InsideFrame(PixelSize picture, PixelSize shape);
// The frame a placement cuts from a turned picture of size `picture`.
PlacementFrame FrameOf(const PicturePlacement& placement, PixelSize picture, PixelSize shape);

// The part of the picture under the frame, with bars of `bars` where it reaches beyond the
// picture; alpha is kept where the picture has it and bars are opaque. An empty picture when the
// frame is empty or larger than a picture may be.
Picture CutFrame(const Picture& picture, const PlacementFrame& frame, BarColour bars);

// The picture a side stores: the original placed as `placement` says for a side of `shape`, at
// `size` pixels. A stretch with no turn is exactly FitPictureToSize, so an unplaced picture saves
// as the original editor saves it. Empty when it cannot be made.
Picture PlacedPicture(const Picture& original, const PicturePlacement& placement, PixelSize shape,
                      PixelSize size);

// The frames that lay one picture over several sides, in the picture's own pixels. A panorama
// goes round Front, Right, Back and Left in four equal columns, as one walking round the box
// sees them. A cube map is the cross of four columns and three rows: Left, Front, Right and
// Back across the middle row, Top above Front and Bottom below it. A side the layout leaves out
// has no frame.
std::array<std::optional<PlacementFrame>, SideCount> PanoramaFrames(PixelSize picture);
std::array<std::optional<PlacementFrame>, SideCount> CubeMapFrames(PixelSize picture);

// How one picture is laid over several sides.
enum class PictureLayout {
    EverySide, // the same picture on all six
    Panorama,  // round Front, Right, Back and Left
    CubeMap,   // the cross onto all six
};

// The pictures a layout gives the sides it covers, each cut from `picture` (a copy of it, for
// every side); a side it leaves out has none. Empty pictures when there is too little memory.
std::array<std::optional<Picture>, SideCount> SplitPicture(const Picture& picture,
                                                           PictureLayout layout);

// Box dimensions under which the layout's pieces of a picture of `picture`'s size show on their
// sides undistorted, as near as whole cubelets between 2 and 16 allow: the height kept, width and
// depth following (a cube map's faces are square, so its box is a cube of the held width).
void FollowPictureShape(PuzzleInfo& info, PixelSize picture, PictureLayout layout);

} // namespace kradin
