#pragma once

#include "platform/window/message_box.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kradin::test {

using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// The canonical 44-byte header with the given data size; the format chunk says 22050 Hz mono.
Bytes WavHeader(std::uint32_t dataSize);
Bytes LittleEndian(const Samples& samples);
// A canonical effect file holding exactly `samples`.
Bytes WavFile(const Samples& samples);

// Chooses SDL's audio driver (and the disk driver's output file, written as fast as it can be)
// before SDL starts, and quits SDL at the end so that the next test starts it afresh.
class AudioEnvironment {
public:
    explicit AudioEnvironment(const char* driver, const std::filesystem::path& diskFile = {});
    ~AudioEnvironment();
    AudioEnvironment(const AudioEnvironment&) = delete;
    AudioEnvironment& operator=(const AudioEnvironment&) = delete;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageBoxIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

void PrintTo(const ShownMessage& message, std::ostream* out);

// Records message boxes instead of showing them, for as long as it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<ShownMessage> shown;

private:
    MessageBoxHandler previous_;
};

// The disk driver's output file, read as the audio thread writes it. Waits end at a generous
// deadline so that a fault fails the test instead of hanging it.
class MixedOutput {
public:
    explicit MixedOutput(std::filesystem::path path);

    // Samples written so far.
    std::size_t Size();
    const Samples& samples() const { return samples_; }
    // First position at or after `from` where `pattern` was written.
    std::optional<std::size_t> Find(const Samples& pattern, std::size_t from) const;
    std::optional<std::size_t> WaitFor(const Samples& pattern, std::size_t from);
    bool WaitUntilSize(std::size_t count);

private:
    void ReadNew();

    std::filesystem::path path_;
    Samples samples_;
    std::uintmax_t bytesRead_ = 0;
};

} // namespace kradin::test
