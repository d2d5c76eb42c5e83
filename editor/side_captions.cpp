#include "editor/side_captions.h"
#include "platform/i18n/translation.h"

namespace kradin {
namespace {

std::string SizeText(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

} // namespace

std::string SideCaption(PuzzleSide side, const PuzzleInfo& info, bool hasPicture) {
    // A side is cut into blocks along the same edges of the box as its picture's pixels.
    const PixelSize pixels =
        SidePictureSize(side, info.resolutionWidth, info.resolutionHeight, info.resolutionDepth);
    const PixelSize blocks = SidePictureSize(side, info.width, info.height, info.depth);
    std::string caption =
        std::string(SideName(side)) + " " + SizeText(pixels) + "\n" + SizeText(blocks) + " blocks";
    if (!hasPicture) {
        caption += std::string("\n\n") + Translate(noPictureText);
    }
    return caption;
}

std::string SideToolTip(const PictureOrigin& origin) {
    const std::string size =
        std::to_string(origin.width) + " x " + std::to_string(origin.height) + Translate(" pixels");
    switch (origin.kind) {
    case PictureOrigin::Kind::ImageFile:
        return origin.fileName + ", " + size;
    case PictureOrigin::Kind::Puzzle:
        return Translate("Stored in ") + origin.fileName + ", " + size;
    case PictureOrigin::Kind::Clipboard:
        break;
    }
    return Translate("Pasted from the clipboard, ") + size;
}

} // namespace kradin
