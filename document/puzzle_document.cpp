#include "document/puzzle_document.h"

#include <algorithm>

namespace kradin {

namespace {

// A channel value cut to 5 bits and widened back by repeating its top bits, so full intensity
// stays 255 (the same levels FitPictureToSize gives).
std::uint8_t FiveBitLevel(std::uint8_t value) {
    const unsigned level = value >> 3u;
    return static_cast<std::uint8_t>((level << 3u) | (level >> 2u));
}

} // namespace

PuzzleInfo NewPuzzleInfo() {
    PuzzleInfo info;
    info.width = 2;
    info.height = 2;
    info.depth = 2;
    return info;
}

PuzzleInfo StartPuzzleInfo() {
    PuzzleInfo info = NewPuzzleInfo();
    info.compatible = true;
    return info;
}

void StartNewPuzzle(PuzzleDocument& document) {
    std::string keptId = std::move(document.info.puzzleId);
    document.info = NewPuzzleInfo();
    document.info.puzzleId = std::move(keptId);
    document.pictures = {};
    document.fileName.clear();
}

int ClampResolution(int resolution) {
    return std::clamp(resolution, minResolution, maxResolution);
}

SaveAsPath SaveAsPathFor(const std::string& chosen) {
    if (chosen.find('.') != std::string::npos) {
        return {chosen, false};
    }
    return {chosen + ".kdp", true};
}

Picture MakePreviewPicture(const std::optional<Picture>& picture) {
    Picture preview;
    if (picture) {
        preview = FitPictureToSize(*picture, previewSize, previewSize);
    }
    if (preview.width != previewSize || preview.height != previewSize) {
        preview.width = previewSize;
        preview.height = previewSize;
        preview.pixels.assign(static_cast<std::size_t>(previewSize) * previewSize * 4, 0);
    }
    preview.hasAlpha = false;
    for (std::size_t i = 0; i < preview.pixels.size(); i += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            preview.pixels[i + channel] = FiveBitLevel(preview.pixels[i + channel]);
        }
        preview.pixels[i + 3] = 255;
    }
    return preview;
}

bool LoadSidePicture(PuzzleDocument& document, PuzzleSide side, const std::filesystem::path& path,
                     std::string& message) {
    auto& picture = document.pictures[static_cast<std::size_t>(side)];
    picture.reset();
    PictureResult decoded = DecodePictureFile(path);
    if (!decoded) {
        message = imageLoadMessage;
        return false;
    }
    picture = std::move(*decoded);
    return true;
}

void FitPicturesToSides(PuzzleDocument& document) {
    const PuzzleInfo& info = document.info;
    for (int side = 0; side < SideCount; ++side) {
        auto& picture = document.pictures[static_cast<std::size_t>(side)];
        if (!picture) {
            continue;
        }
        const PixelSize size = SidePictureSize(static_cast<PuzzleSide>(side), info.resolutionWidth,
                                               info.resolutionHeight, info.resolutionDepth);
        if (picture->width != size.width || picture->height != size.height) {
            picture = FitPictureToSize(*picture, size.width, size.height);
        }
    }
}

bool WritePuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                         std::time_t now, RandomSource& random, std::string& message) {
    const bool everySideHasAPicture =
        std::all_of(document.pictures.begin(), document.pictures.end(),
                    [](const auto& picture) { return picture.has_value(); });
    if (!everySideHasAPicture) {
        message = noImageMessage;
        return false;
    }
    FitPicturesToSides(document);
    document.info.compatible = false;
    document.info.versionNumber = currentVersionNumber;

    std::array<std::vector<std::uint8_t>, SideCount> encoded;
    for (int side = 0; side < SideCount; ++side) {
        PngResult png = EncodePng(*document.pictures[static_cast<std::size_t>(side)]);
        if (!png) {
            message = cannotSavePuzzleMessage;
            return false;
        }
        encoded[static_cast<std::size_t>(side)] = std::move(*png);
    }
    PuzzleInfo stored = document.info;
    stored.puzzleId = MakePuzzleId(now, random);
    if (!WritePuzzleFile(path, stored, encoded, message)) {
        return false;
    }
    document.info.puzzleId = stored.puzzleId;
    document.fileName = path;
    return true;
}

bool ReadPuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                        std::string& message) {
    PuzzleReadResult read = ReadPuzzleForEditor(path);
    if (!read && read.error().code == PuzzleReadError::NewerVersion) {
        document.pictures = {};
        message = read.error().message;
        return false;
    }
    if (!read.ok()) {
        message = cannotOpenPuzzleMessage;
        return false;
    }
    document.info = InfoFromHeader(read->header);
    for (int side = 0; side < SideCount; ++side) {
        PictureResult decoded = DecodePicture(read->sidePictures[static_cast<std::size_t>(side)]);
        document.pictures[static_cast<std::size_t>(side)] = std::move(decoded).ToOptional();
    }
    document.fileName = path;
    return true;
}

} // namespace kradin
