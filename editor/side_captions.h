#pragma once

#include "formats/puzzle_file.h"

#include "platform/i18n/translation.h"

#include <string>

namespace kradin {

// What a side's button in the net says of its side: the side's name and the pixel size its
// picture is fitted to when saved, the blocks of the box the picture is cut into, and, for a side
// without a picture, how to give it one.
std::string SideCaption(PuzzleSide side, const PuzzleInfo& info, bool hasPicture);

// Broken after its colon: the face of a button is narrower than the line.
inline constexpr const char* noPictureText = N_("No picture:\nclick or drop one");

// Where a side's picture came from, with the picture's own size as it came.
struct PictureOrigin {
    enum class Kind { ImageFile, Puzzle, Clipboard };
    Kind kind = Kind::ImageFile;
    std::string fileName; // the image file's or the puzzle's name, without its folder
    int width = 0;
    int height = 0;
};

// The tooltip of a side with a picture: "front.png, 1000 x 500 pixels".
std::string SideToolTip(const PictureOrigin& origin);

} // namespace kradin
