/*
 * Puts a chosen failure into the system calls of a file write. The constructor installs the object
 * as the write steps in use and the destructor takes it out again, so two must not overlap. A step
 * is recorded in taken_ and then either fails with the fault's errno or goes on to
 * SystemWriteSteps(). KilledAt uses the same object in a forked child, where the fault ends the
 * process instead.
 */
#include "tests/support/failing_write_steps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kradin::test {

const char* WriteStepName(WriteStep step) {
    // Indexed by the enum's value, so the names must stay in the order of WriteStep.
    static constexpr const char* names[] = {
        "open in place", "create temporary", "make folder", "write",
        "short write",   "set mode",         "sync",        "close",
        "rename",        "exchange",         "remove",      "sync folder"};
    return names[static_cast<int>(step)];
}

FailingWriteSteps::FailingWriteSteps(std::optional<WriteFault> fault) : fault_(fault) {
    UseWriteSteps(this);
}

FailingWriteSteps::~FailingWriteSteps() {
    UseWriteSteps(nullptr);
}

bool FailingWriteSteps::Fails(WriteStep step) {
    // Recorded before the count below, so the current call is included: occurrence 0 matches a
    // count of 1, occurrence 2 a count of 3.
    taken_.push_back(step);
    if (!fault_ || injected_ || fault_->step != step ||
        std::count(taken_.begin(), taken_.end(), step) != fault_->occurrence + 1) {
        return false;
    }
    injected_ = true;
    // A short write is left alive here because Write must first put its part on disk; it raises
    // the signal itself.
    if (fault_->error == killProcess && step != WriteStep::ShortWrite) {
        ::raise(SIGKILL);
    }
    errno = fault_->error;
    return true;
}

bool KilledAt(WriteFault fault, const std::function<void()>& write) {
    fault.error = killProcess;
    const pid_t child = ::fork();
    if (child == 0) {
        FailingWriteSteps steps(fault);
        // Reached only in the child. _exit then ends it without running the exit handlers or
        // flushing the buffers it copied from the test program.
        write();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

int FailingWriteSteps::OpenInPlace(const char* path) {
    return Fails(WriteStep::OpenInPlace) ? -1 : SystemWriteSteps().OpenInPlace(path);
}

int FailingWriteSteps::CreateTemporary(char* pattern) {
    return Fails(WriteStep::CreateTemporary) ? -1 : SystemWriteSteps().CreateTemporary(pattern);
}

int FailingWriteSteps::MakeFolder(char* pattern) {
    return Fails(WriteStep::MakeFolder) ? -1 : SystemWriteSteps().MakeFolder(pattern);
}

ssize_t FailingWriteSteps::Write(int fd, const std::uint8_t* bytes, std::size_t size) {
    if (failNextWrite_) {
        failNextWrite_ = false;
        // Recorded by hand: injected_ is already set, so Fails would let this write through.
        taken_.push_back(WriteStep::Write);
        errno = fault_->error;
        return -1;
    }
    // A file of 150 bytes takes three calls, of 64, 64 and 22 bytes.
    size = std::min(size, writeChunk);
    // The step is compared first so that ShortWrite enters taken_ only when such a fault was asked
    // for. A full chunk of 64 bytes then writes 32, and a single byte still writes 1.
    if (fault_ && fault_->step == WriteStep::ShortWrite && Fails(WriteStep::ShortWrite)) {
        // The part goes to disk; the failure comes with the next write.
        const ssize_t written = SystemWriteSteps().Write(fd, bytes, (size + 1) / 2);
        if (fault_->error == killProcess) {
            ::raise(SIGKILL);
        }
        failNextWrite_ = true;
        return written;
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
    return Fails(WriteStep::Close) ? -1 : closed;
}

int FailingWriteSteps::Rename(const char* from, const char* to) {
    return Fails(WriteStep::Rename) ? -1 : SystemWriteSteps().Rename(from, to);
}

int FailingWriteSteps::Exchange(const char* from, const char* to) {
    return Fails(WriteStep::Exchange) ? -1 : SystemWriteSteps().Exchange(from, to);
}

int FailingWriteSteps::Remove(const char* path) {
    return Fails(WriteStep::Remove) ? -1 : SystemWriteSteps().Remove(path);
}

int FailingWriteSteps::SyncFolder(const char* folder) {
    return Fails(WriteStep::SyncFolder) ? -1 : SystemWriteSteps().SyncFolder(folder);
}

} // namespace kradin::test
