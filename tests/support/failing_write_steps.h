#pragma once

#include "formats/file_io.h"

#include <functional>
#include <optional>
#include <vector>

namespace kradin::test {

enum class WriteStep {
    OpenInPlace,
    CreateTemporary,
    MakeFolder,
    Write,
    ShortWrite, // a write that takes part of its bytes, then the next one fails
    SetMode,
    Sync,
    Close,
    Rename,
    Exchange,
    Remove,
    SyncFolder,
};

const char* WriteStepName(WriteStep step);

// Given as a fault's error: the process dies there, as under kill -9 (a short write dies after
// its part is written).
constexpr int killProcess = -1;

// One failure: the `occurrence`-th call (from 0) of a step fails with errno `error`.
struct WriteFault {
    WriteStep step;
    int error;
    int occurrence = 0;
};

// Runs `write` in a child process whose steps die at `fault` (its error is ignored) and waits for
// it: true when it died there, false when the write was over before it met that step.
bool KilledAt(WriteFault fault, const std::function<void()>& write);

// The system calls with at most one injected failure, installed as every write's steps for its
// lifetime. Writes take at most writeChunk bytes a call, so a file of any size takes several and
// each of them can be made to fail. Every step taken is recorded.
class FailingWriteSteps final : public WriteSteps {
public:
    static constexpr std::size_t writeChunk = 64;

    explicit FailingWriteSteps(std::optional<WriteFault> fault = std::nullopt);
    ~FailingWriteSteps() override;
    FailingWriteSteps(const FailingWriteSteps&) = delete;
    FailingWriteSteps& operator=(const FailingWriteSteps&) = delete;

    // Whether the fault was met: a write shorter than the file cannot meet every occurrence.
    bool injected() const { return injected_; }
    const std::vector<WriteStep>& taken() const { return taken_; }

    int OpenInPlace(const char* path) override;
    int CreateTemporary(char* pattern) override;
    int MakeFolder(char* pattern) override;
    ssize_t Write(int fd, const std::uint8_t* bytes, std::size_t size) override;
    int SetMode(int fd, mode_t mode) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Exchange(const char* from, const char* to) override;
    int Remove(const char* path) override;
    int SyncFolder(const char* folder) override;

private:
    // Records the step; true (with errno set) when it is the one to fail.
    bool Fails(WriteStep step);

    std::optional<WriteFault> fault_;
    std::vector<WriteStep> taken_;
    int writes_ = 0;
    bool injected_ = false;
    bool failNextWrite_ = false;
};

} // namespace kradin::test
