#pragma once

#include "platform/image/image.h"
#include "platform/result/result.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>

namespace kradin {

// The solved box of a puzzle file as the puzzle list shows it: its Front, Right and Top pictures
// in perspective, `size` pixels square; or why the file gives none (it fails as the game's
// reader fails, or a picture cannot be decoded).
Result<Picture> MakePuzzlePreview(const std::filesystem::path& file, int size);

// What tells one version of a file from another without reading it.
struct FileStamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// Previews made once per puzzle file and kept while the file stays as it was: one is made on a
// thread of its own while the list goes on, and a file changed since its preview was made gets
// a new one. A file that gives no preview is remembered as giving none, until it changes.
class PuzzlePreviews {
public:
    explicit PuzzlePreviews(int size) : size_(size) {}
    ~PuzzlePreviews();
    PuzzlePreviews(const PuzzlePreviews&) = delete;
    PuzzlePreviews& operator=(const PuzzlePreviews&) = delete;

    // The preview of the file as it is now (`stamp`) when it is made; else no picture, and it
    // is being made (once the preview being made of another file, if any, is done).
    struct Preview {
        const Picture* picture = nullptr;
        FileStamp stamp;
    };
    Preview Find(const std::filesystem::path& file);
    // Whether a preview is being made, so that the list looks again for it.
    bool Making() const { return making_.valid(); }
    // Waits for the preview being made, as a test or the end of the run does.
    void Finish();
    int size() const { return size_; }

private:
    struct Made {
        FileStamp stamp;
        std::optional<Picture> picture; // none when the file gives none
    };
    // Keeps the preview being made once it is done; true when none is being made any more.
    bool Collect(bool wait);

    int size_;
    std::map<std::filesystem::path, Made> made_;
    std::filesystem::path makingFile_;
    FileStamp makingStamp_;
    std::future<Result<Picture>> making_;
};

} // namespace kradin
