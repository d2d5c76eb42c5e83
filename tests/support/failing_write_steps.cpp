/*
 * Stands in for the file-writing system calls, records each step and makes at most one of them
 * fail. Each override asks Fails first, or after the real call in Close, and otherwise passes the
 * work to SystemWriteSteps.
 */
#include "tests/support/failing_write_steps.h"

#include <algorithm>
#include <cerrno>

namespace kradin::test {

const char* WriteStepName(WriteStep step) {
    // Indexed by the enum's value, so the order must match WriteStep.
    static constexpr const char* names[] = {"open in place", "create temporary", "write",
                                            "short write",   "set mode",         "sync",
                                            "close",         "rename",           "sync folder"};
    return names[static_cast<int>(step)];
}

FailingWriteSteps::FailingWriteSteps(std::optional<WriteFault> fault) : fault_(fault) {
    UseWriteSteps(this);
}

FailingWriteSteps::~FailingWriteSteps() {
    UseWriteSteps(nullptr);
}

bool FailingWriteSteps::Fails(WriteStep step) {
    taken_.push_back(step);
    // The current call is already recorded, hence the + 1: occurrence 2 fails when the count
    // reaches 3.
    if (!fault_ || injected_ || fault_->step != step ||
        std::count(taken_.begin(), taken_.end(), step) != fault_->occurrence + 1) {
        return false;
    }
    injected_ = true;
    errno = fault_->error;
    return true;
}

int FailingWriteSteps::OpenInPlace(const char* path) {
    return Fails(WriteStep::OpenInPlace) ? -1 : SystemWriteSteps().OpenInPlace(path);
}

int FailingWriteSteps::CreateTemporary(char* pattern) {
    return Fails(WriteStep::CreateTemporary) ? -1 : SystemWriteSteps().CreateTemporary(pattern);
}

ssize_t FailingWriteSteps::Write(int fd, const std::uint8_t* bytes, std::size_t size) {
    // Set only after an injected short write, so fault_ holds a value here. Fails would not match,
    // as the fault names ShortWrite.
    if (failNextWrite_) {
        failNextWrite_ = false;
        taken_.push_back(WriteStep::Write);
        errno = fault_->error;
        return -1;
    }
    size = std::min(size, writeChunk);
    // The step is compared first so that ShortWrite is recorded only when that is the fault under
    // test.
    if (fault_ && fault_->step == WriteStep::ShortWrite && Fails(WriteStep::ShortWrite)) {
        // The part goes to disk; the failure comes with the next write.
        failNextWrite_ = true;
        // Half, rounded up: 64 bytes become 32, and a single byte never becomes a write of 0.
        return SystemWriteSteps().Write(fd, bytes, (size + 1) / 2);
    }
    return Fails(WriteStep::Write) ? -1 : SystemWriteSteps().Write(fd, bytes, size);
}

int FailingWriteSteps::SetMode(int fd, mode_t mode) {
    return Fails(WriteStep::SetMode) ? -1 : SystemWriteSteps().SetMode(fd, mode);
}

int FailingWriteSteps::Sync(int fd) {
    return Fails(WriteStep::Sync) ? -1 : SystemWriteSteps().Sync(fd);
}

int FailingWriteSteps::Close(int fd) {
    // close releases the descriptor even when it reports a failure.
    const int closed = SystemWriteSteps().Close(fd);
    // Asked after the real close, so the injected errno is the one left standing.
    return Fails(WriteStep::Close) ? -1 : closed;
}

int FailingWriteSteps::Rename(const char* from, const char* to) {
    return Fails(WriteStep::Rename) ? -1 : SystemWriteSteps().Rename(from, to);
}

int FailingWriteSteps::SyncFolder(const char* folder) {
    return Fails(WriteStep::SyncFolder) ? -1 : SystemWriteSteps().SyncFolder(folder);
}

} // namespace kradin::test
