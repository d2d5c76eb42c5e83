#include "formats/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kradin {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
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
        return existing->st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// True when the file could be opened for writing where it is, as a plain writer would.
bool CanOpenForWriting(const std::filesystem::path& path, bool exists) {
    FileDescriptor probe(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!probe.valid()) {
        return false;
    }
    probe.Close();
    if (!exists) {
        ::unlink(path.c_str());
    }
    return true;
}

// Writes the bytes to a new file beside `path`, with the mode the replacement is to have, and
// names it in `staged`.
WriteFileError Stage(const FileWrite& file, std::string& staged) {
    const std::filesystem::path& path = file.path;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if ((exists && !S_ISREG(existing.st_mode)) || !CanOpenForWriting(path, exists)) {
        return WriteFileError::CannotOpen;
    }

    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor temp(::mkstemp(pattern.data()));
    if (!temp.valid()) {
        return WriteFileError::CannotOpen;
    }
    const bool complete =
        WriteAll(temp.get(), file.bytes.data(), file.bytes.size()) &&
        ::fchmod(temp.get(), ReplacementMode(exists ? &existing : nullptr)) == 0 &&
        ::fsync(temp.get()) == 0 && temp.Close();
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

} // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t maxBytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    std::uint8_t buffer[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(file.get(), buffer, want);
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

WriteFileError WriteFilesReplacing(std::span<const FileWrite> files, std::size_t& failed) {
    std::vector<std::string> staged(files.size());
    for (failed = 0; failed < files.size(); ++failed) {
        const WriteFileError error = Stage(files[failed], staged[failed]);
        if (error != WriteFileError::None) {
            RemoveAll(std::span(staged).first(failed));
            return error;
        }
    }
    for (failed = 0; failed < files.size(); ++failed) {
        if (std::rename(staged[failed].c_str(), files[failed].path.c_str()) != 0) {
            RemoveAll(std::span(staged).subspan(failed));
            return WriteFileError::CannotWrite;
        }
    }
    return WriteFileError::None;
}

} // namespace kradin
