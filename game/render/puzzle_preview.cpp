/*
 * Draws a small picture of a puzzle's box and keeps such pictures by file. Find stamps the file,
 * takes in a finished picture through Collect, answers from the map when the stamp still matches,
 * and else starts MakePuzzlePreview on another thread. One picture is made at a time, and the
 * making thread does not touch the map, which is filled by Collect.
 */
#include "game/render/puzzle_preview.h"

#include "formats/puzzle_file.h"
#include "platform/image/box_thumbnail.h"

#include <array>
#include <chrono>
#include <system_error>

namespace kradin {

namespace {

// The sides the preview shows, in the order of its faces.
constexpr std::array<PuzzleSide, BoxThumbnail::FaceCount> previewSides = {SideFront, SideRight,
                                                                          SideTop};

} // namespace

Result<Picture> MakePuzzlePreview(const std::filesystem::path& file, int size) {
    const PuzzleReadResult read = ReadPuzzleSidesForGame(file, previewSides);
    if (!read) {
        const bool missing = read.kind() == PuzzleReadError::CannotOpen;
        return Failure{missing ? Fault::CannotOpen : Fault::Damaged, read.message()};
    }
    const PuzzleHeader& header = read->header;
    BoxThumbnail thumbnail(header.width, header.height, header.depth, size);
    for (std::size_t face = 0; face < previewSides.size(); ++face) {
        const auto side = static_cast<std::size_t>(previewSides[face]);
        // A side larger than a side may be is refused from its header, before it is decoded.
        const PictureResult picture =
            DecodePictureAtMost(read->sidePictures[side], maxSidePicturePixels);
        if (!picture) {
            return picture.failure();
        }
        thumbnail.SetPicture(static_cast<BoxThumbnail::Face>(face), *picture);
    }
    return thumbnail.Draw();
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return FileStamp{written, size};
}

PuzzlePreviews::~PuzzlePreviews() {
    Finish();
}

void PuzzlePreviews::Finish() {
    Collect(true);
}

bool PuzzlePreviews::Collect(bool wait) {
    if (!making_.valid()) {
        return true;
    }
    if (!wait && making_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    // get() leaves the future invalid, which Find and Making take as nothing being made.
    Result<Picture> made = making_.get();
    // A failure is stored without a picture, so Find does not try the unchanged file again.
    made_[makingFile_] = {makingStamp_,
                          made ? std::optional<Picture>(std::move(*made)) : std::nullopt};
    return true;
}

PuzzlePreviews::Preview PuzzlePreviews::Find(const std::filesystem::path& file) {
    // Taken before the file is read: a change during the making leaves an older stamp in the map,
    // and a later Find makes the preview anew.
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!stamp) {
        return {};
    }
    const bool idle = Collect(false);
    if (const auto found = made_.find(file);
        found != made_.end() && found->second.stamp == *stamp) {
        // Points into the map, which keeps its elements in place as others are added; remaking
        // this file's preview replaces the picture.
        return {found->second.picture ? &*found->second.picture : nullptr, *stamp};
    }
    if (idle) {
        makingFile_ = file;
        makingStamp_ = *stamp;
        making_ = std::async(std::launch::async, MakePuzzlePreview, file, size_);
    }
    return {};
}

} // namespace kradin
