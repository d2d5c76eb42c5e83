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
    // TRANSLATORS: a side's name and its picture's pixels, above the blocks it is cut into.
    std::string caption = Filled(Translate("%s %s\n%s blocks"),
                                 {ShownSideName(side), SizeText(pixels), SizeText(blocks)});
    if (!hasPicture) {
        caption += std::string("\n\n") + Translate(noPictureText);
    }
    return caption;
}

std::string SideToolTip(const PictureOrigin& origin) {
    const std::string width = std::to_string(origin.width);
    const std::string height = std::to_string(origin.height);
    switch (origin.kind) {
    case PictureOrigin::Kind::ImageFile:
        return Filled(Translate("%s, %s x %s pixels"), {origin.fileName, width, height});
    case PictureOrigin::Kind::Puzzle:
        return Filled(Translate("Stored in %s, %s x %s pixels"), {origin.fileName, width, height});
    case PictureOrigin::Kind::Clipboard:
        break;
    }
    return Filled(Translate("Pasted from the clipboard, %s x %s pixels"), {width, height});
}

} // namespace kradin
