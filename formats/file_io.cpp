/*
 * Reads files and replaces them through a temporary file, so that a reader of the target finds the
 * old content or the new. A replacing write has two phases: Stage writes and flushes a temporary
 * file beside each target, and once all are staged they are renamed over their targets in order
 * and the folders are flushed. The write steps go through Steps(), which looks up one process-wide
 * pointer at every call, so UseWriteSteps must not be called in the middle of a write.
 */
#include "formats/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kradin {

namespace {

class SystemSteps final : public WriteSteps {
public:
    // There is no O_TRUNC, so opening an existing file this way leaves its content alone.
    int OpenInPlace(const char* path) override {
        return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    }
    // mkstemp writes the chosen name over the X's, so `pattern` must be writable and holds the
    // real path afterwards. The file starts with mode 0600, which is why Stage sets the mode
    // itself.
    int CreateTemporary(char* pattern) override { return ::mkstemp(pattern); }
    ssize_t Write(int fd, const std::uint8_t* bytes, std::size_t size) override {
        return ::write(fd, bytes, size);
    }
    int SetMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int Sync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int SyncFolder(const char* folder) override {
        const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        const int synced = ::fsync(fd);
        ::close(fd);
        return synced;
    }
};

// Null stands for the system calls. The object pointed to is not owned here and must outlive its
// use.
WriteSteps* currentSteps = nullptr;

WriteSteps& Steps() {
    return currentSteps != nullptr ? *currentSteps : SystemWriteSteps();
}

// A file being read, closed when it goes.
struct ReadDescriptor {
    explicit ReadDescriptor(int descriptor) : fd(descriptor) {}
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    ~ReadDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int fd;
};

// A file being written, closed through the write steps.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            Steps().Close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor is forgotten before the call, because close releases it even when it reports
    // an error; a second close from the destructor could hit an unrelated file that got the same
    // number. The result matters, as some file systems report a failed write only here.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return Steps().Close(fd) == 0;
    }

private:
    int fd_;
};

// One write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at the
// fifth byte with 6 left. A call interrupted by a signal is repeated from the same place. With a
// size of 0 nothing is called and the result is true.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = Steps().Write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The mode the replacement takes: the old file's, or what a newly created file would get.
mode_t ReplacementMode(const struct stat* existing) {
    if (existing != nullptr) {
        // Keeps the permission bits with setuid, setgid and sticky, and drops the file type that
        // st_mode also holds.
        return existing->st_mode & 07777;
    }
    // The mask can be read only by setting another, so the old one is put back at once. With a
    // mask of 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// True when the file could be opened for writing where it is, as a plain writer would.
bool CanOpenForWriting(const std::filesystem::path& path, bool exists) {
    // A rename needs write permission on the folder but not on the file it replaces, so without
    // this probe a read-only file would be overwritten.
    FileDescriptor probe(Steps().OpenInPlace(path.c_str()));
    if (!probe.valid()) {
        return false;
    }
    const bool closed = probe.Close();
    // The probe itself created the file if there was none; it is removed so that a later failure
    // leaves no empty file behind.
    if (!exists) {
        ::unlink(path.c_str());
    }
    return closed;
}

// A bare name such as "config.ini" has no parent part; "." gives it a folder that can be opened
// and flushed.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Writes the bytes to a new file beside `path`, with the mode the replacement is to have, flushes
// it to disk and names it in `staged`.
WriteFileError Stage(const FileWrite& file, std::string& staged) {
    const std::filesystem::path& path = file.path;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if ((exists && !S_ISREG(existing.st_mode)) || !CanOpenForWriting(path, exists)) {
        return WriteFileError::CannotOpen;
    }

    // "config.ini" gives "./.config.ini.XXXXXX". The temporary file must be in the target's own
    // folder, since rename cannot move a file between file systems.
    std::string pattern = (FolderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor temp(Steps().CreateTemporary(pattern.data()));
    if (!temp.valid()) {
        return WriteFileError::CannotOpen;
    }
    // The order matters: the data is flushed before the caller renames the file, or a power cut
    // could leave the new name on missing content. The first failing step skips the rest, and the
    // destructor then closes the file if Close was not reached.
    const bool complete =
        WriteAll(temp.get(), file.bytes.data(), file.bytes.size()) &&
        Steps().SetMode(temp.get(), ReplacementMode(exists ? &existing : nullptr)) == 0 &&
        Steps().Sync(temp.get()) == 0 && temp.Close();
    if (!complete) {
        ::unlink(pattern.c_str());
        return WriteFileError::CannotWrite;
    }
    staged = std::move(pattern);
    return WriteFileError::None;
}

void RemoveAll(std::span<const std::string> staged) {
    for (const std::string& path : staged) {
        ::unlink(path.c_str());
    }
}

// Flushes each folder a file was renamed into, once.
void SyncFolders(std::span<const FileWrite> files) {
    std::vector<std::filesystem::path> folders;
    for (const FileWrite& file : files) {
        const std::filesystem::path folder = FolderOf(file.path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            // The result is dropped on purpose, as the new content is already in place.
            Steps().SyncFolder(folder.c_str());
        }
    }
}

} // namespace

WriteSteps& SystemWriteSteps() {
    static SystemSteps steps;
    return steps;
}

void UseWriteSteps(WriteSteps* steps) {
    currentSteps = steps;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t maxBytes) {
    const ReadDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that is read below.
    // Folders and devices are refused.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is just a hint for the allocation; the loop reads until the end or `maxBytes`, so a
    // file that grows or shrinks meanwhile is still read correctly.
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    std::uint8_t buffer[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(file.fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

WriteFileError WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes,
                                  std::size_t size) {
    const FileWrite file{path, {bytes, size}};
    std::size_t failed = 0;
    return WriteFilesReplacing({&file, 1}, failed);
}

// `failed` is also the loop counter of both phases, so on success it ends up equal to
// files.size().
WriteFileError WriteFilesReplacing(std::span<const FileWrite> files, std::size_t& failed) {
    std::vector<std::string> staged(files.size());
    for (failed = 0; failed < files.size(); ++failed) {
        const WriteFileError error = Stage(files[failed], staged[failed]);
        if (error != WriteFileError::None) {
            // Removes the files staged earlier; Stage has already removed the temporary file of
            // the one that failed.
            RemoveAll(std::span(staged).first(failed));
            return error;
        }
    }
    for (failed = 0; failed < files.size(); ++failed) {
        if (Steps().Rename(staged[failed].c_str(), files[failed].path.c_str()) != 0) {
            // Starts at the failed file, because those before it were renamed and have no
            // temporary file left.
            RemoveAll(std::span(staged).subspan(failed));
            return WriteFileError::CannotWrite;
        }
    }
    SyncFolders(files);
    return WriteFileError::None;
}

} // namespace kradin
