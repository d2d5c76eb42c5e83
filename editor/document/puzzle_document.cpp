/*
 * Fits, saves and opens a held puzzle, working through the sides one after another on the calling
 * thread. A save checks that each side has a picture, fits them, encodes them, and writes the file
 * last. An open takes the header values and then decodes one record per side.
 */
#include "editor/document/puzzle_document.h"

#include <algorithm>

namespace kradin {

void FitPicturesToSides(PuzzleDocument& document) {
    const PuzzleInfo& info = document.info;
    for (int side = 0; side < sideCount; ++side) {
        auto& picture = document.pictures[static_cast<std::size_t>(side)];
        // A side without a picture is passed over, so the function can also run on a puzzle that
        // is only partly filled.
        if (!picture) {
            continue;
        }
        const PixelSize size = SidePictureSize(static_cast<PuzzleSide>(side), info.resolutionWidth,
                                               info.resolutionHeight, info.resolutionDepth);
        if (picture->width != size.width || picture->height != size.height) {
            // Replaced in place, side by side; a picture that already has its side's size is not
            // resampled.
            picture = FitPictureToSize(*picture, size.width, size.height);
        }
    }
}

bool WritePuzzleDocument(PuzzleDocument& document, const std::filesystem::path& path,
                         std::time_t now, RandomSource& random, std::string& message) {
    const bool everySideHasAPicture =
        std::all_of(document.pictures.begin(), document.pictures.end(),
                    [](const auto& picture) { return picture.has_value(); });
    // Must come before the encoding, which dereferences each side's picture without a test.
    if (!everySideHasAPicture) {
        message = noImageMessage;
        return false;
    }
    FitPicturesToSides(document);
    document.info.compatible = false;
    document.info.versionNumber = currentVersionNumber;

    // The sides are encoded in full before the file is written, so a picture that cannot be
    // encoded stops the save with the file untouched.
    std::array<std::vector<std::uint8_t>, sideCount> encoded;
    for (int side = 0; side < sideCount; ++side) {
        PngResult png = EncodePng(*document.pictures[static_cast<std::size_t>(side)]);
        if (!png) {
            message = cannotSavePuzzleMessage;
            return false;
        }
        encoded[static_cast<std::size_t>(side)] = std::move(*png.bytes);
    }
    // The new identity is made in a copy and reaches the document only once the file is written.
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
    if (read.error == PuzzleReadError::NewerVersion) {
        document.pictures = {};
        message = read.message;
        return false;
    }
    if (!read.ok()) {
        message = cannotOpenPuzzleMessage;
        return false;
    }
    document.info = InfoFromHeader(read.file.header);
    for (int side = 0; side < sideCount; ++side) {
        PictureResult decoded =
            DecodePicture(read.file.sidePictures[static_cast<std::size_t>(side)]);
        // The outcome of a decode is not tested here, so one bad record does not make the open
        // fail.
        document.pictures[static_cast<std::size_t>(side)] = std::move(decoded.picture);
    }
    document.fileName = path;
    return true;
}

} // namespace kradin
