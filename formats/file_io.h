#pragma once

#include "platform/result/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kradin {

// Reads at most `maxBytes` bytes from the start of a file; refused ("cannot read PATH") when it
// cannot be opened or read. Never allocates more than the file holds.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                std::size_t maxBytes = SIZE_MAX);

enum class WriteFileError { CannotOpen, CannotWrite };

// The system calls a replacing write is made of, each returning what its POSIX call returns
// (-1 with errno set on failure). Every file the programs write goes through them, so a test can
// make any one step fail.
class WriteSteps {
public:
    virtual ~WriteSteps() = default;
    // open(path, O_WRONLY | O_CLOEXEC): whether a file that is there could be written in place.
    // It never creates one, so that a write that fails or dies leaves no file where none was.
    virtual int OpenInPlace(const char* path) = 0;
    // mkstemp(pattern): the new file beside the old one.
    virtual int CreateTemporary(char* pattern) = 0;
    // mkdtemp(pattern), 0 or -1: a new folder for files written together.
    virtual int MakeFolder(char* pattern) = 0;
    virtual ssize_t Write(int fd, const std::uint8_t* bytes, std::size_t size) = 0;
    virtual int SetMode(int fd, mode_t mode) = 0;
    virtual int Sync(int fd) = 0;
    // Releases the descriptor whatever it returns, as close does.
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    // renameat2(from, to, RENAME_EXCHANGE): the two names swap what they hold in one step.
    virtual int Exchange(const char* from, const char* to) = 0;
    // remove(path): a file, or a folder once it is empty.
    virtual int Remove(const char* path) = 0;
    // Makes a rename in `folder` durable: open the folder, fsync it, close it.
    virtual int SyncFolder(const char* folder) = 0;
};

// The real system calls.
WriteSteps& SystemWriteSteps();

// The steps every write takes from now on; nullptr puts the system calls back.
void UseWriteSteps(WriteSteps* steps);

// Replaces a file's whole content without ever leaving it half written: the bytes go to a new
// hidden file in the same folder, which is flushed to disk and renamed over the old one only once
// it is complete; the folder is then flushed too, so that the rename outlives a power cut. A
// failed step removes the new file and leaves the old one as it was. A failed flush of the folder
// alone fails nothing: the new content is in place by then. A file that could not be opened for
// writing in place (read-only, a folder, a missing folder) is refused as CannotOpen and left
// exactly as it was.
// A symbolic link is followed to the file it names, which is the one replaced (the new file goes
// beside it), and a link that names no file yet makes that file. The hidden files that writes of
// the same file left when they were killed are removed first: only those whose write is over
// (each write holds a lock on its own while it runs).
Outcome<WriteFileError> WriteFileReplacing(const std::filesystem::path& path,
                                           const std::uint8_t* bytes, std::size_t size);

struct FolderFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

// Puts several files into a folder all at once: afterwards the folder holds all of them new or,
// when a step fails, all of them as they were (and no folder when there was none). A missing
// folder is written whole beside where it goes and renamed into place; a folder that holds
// nothing but these files is swapped with such a new one in one step, and the old one removed.
// Into a folder that holds other things too, the files are written in a hidden folder inside it
// first, which, once complete, is marked as the one to finish; then each old file goes into it
// and each new one out of it, undone in turn when a step fails. When a write dies part way there,
// the next write into the folder first finishes its move, so that the folder never stays mixed.
// `failed` is the index of the file that could not be written, or files.size() when the folder
// itself could not be.
Outcome<WriteFileError> WriteFolderFiles(const std::filesystem::path& folder,
                                         std::span<const FolderFile> files, std::size_t& failed);

} // namespace kradin
