#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kradin {

// Reads at most `maxBytes` bytes from the start of a file; nullopt when it cannot be opened or
// read. Never allocates more than the file holds.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t maxBytes = SIZE_MAX);

enum class WriteFileError { None, CannotOpen, CannotWrite };

// The system calls a replacing write is made of, each returning what its POSIX call returns
// (-1 with errno set on failure). Every file the programs write goes through them, so a test can
// make any one step fail.
class WriteSteps {
public:
    virtual ~WriteSteps() = default;
    // open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666): whether the file could be written in place.
    virtual int OpenInPlace(const char* path) = 0;
    // mkstemp(pattern): the new file beside the old one.
    virtual int CreateTemporary(char* pattern) = 0;
    virtual ssize_t Write(int fd, const std::uint8_t* bytes, std::size_t size) = 0;
    virtual int SetMode(int fd, mode_t mode) = 0;
    virtual int Sync(int fd) = 0;
    // Releases the descriptor whatever it returns, as close does.
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    // Makes a rename in `folder` durable: open the folder, fsync it, close it.
    virtual int SyncFolder(const char* folder) = 0;
};

// The real system calls.
WriteSteps& SystemWriteSteps();

// The steps every write takes from now on; nullptr puts the system calls back.
void UseWriteSteps(WriteSteps* steps);

// Replaces a file's whole content without ever leaving it half written: the bytes go to a new
// file in the same folder, which is flushed to disk and renamed over the old one only once it is
// complete; the folder is then flushed too, so that the rename outlives a power cut. A failed
// step removes the new file and leaves the old one as it was. A failed flush of the folder alone
// fails nothing: the new content is in place by then. A file that could not be opened for writing
// in place (read-only, a folder, a missing folder) is refused as CannotOpen and left exactly as
// it was.
WriteFileError WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                                  std::size_t size);

struct FileWrite {
    std::filesystem::path path;
    std::span<const std::uint8_t> bytes;
};

// Replaces several files together, each as WriteFileReplacing does; none is renamed into place
// before every one is complete, so a file that cannot be written leaves all of them as they
// were. `failed` is the index of the file that could not be written.
WriteFileError WriteFilesReplacing(std::span<const FileWrite> files, std::size_t& failed);

} // namespace kradin
