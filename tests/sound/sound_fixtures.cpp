/*
 * Builds 16-bit WAV images in memory, picks SDL's audio driver through environment variables,
 * captures message boxes and follows the samples the disk driver writes. A test sets the
 * environment before SDL audio starts, plays something, then waits on the output file. Both waits
 * go through ReadNew, which appends what has arrived to one growing sample vector, so positions
 * count from the start of the file and stay valid between calls.
 */
#include "tests/sound/sound_fixtures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

namespace kradin::test {

namespace {

constexpr auto waitDeadline = std::chrono::seconds(30);

void PutUint32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutText(Bytes& bytes, std::size_t offset, const char* text) {
    std::memcpy(bytes.data() + offset, text, 4);
}

} // namespace

// The RIFF size counts what follows its own eight bytes: 36 bytes of header plus the data. The sum
// is unsigned and wraps, so a dataSize of 0xFFFFFFFF stores 35 there, while the data chunk keeps
// the full value.
Bytes WavHeader(std::uint32_t dataSize) {
    Bytes header(44, 0);
    PutText(header, 0, "RIFF");
    PutUint32(header, 4, 36 + dataSize);
    PutText(header, 8, "WAVE");
    PutText(header, 12, "fmt ");
    PutUint32(header, 16, 16);
    header[20] = 1; // PCM
    header[22] = 1; // mono
    PutUint32(header, 24, 22050);
    // Bytes per second: 22050 samples of 2 bytes.
    PutUint32(header, 28, 44100);
    header[32] = 2;
    header[34] = 16;
    PutText(header, 36, "data");
    PutUint32(header, 40, dataSize);
    return header;
}

Bytes LittleEndian(const Samples& samples) {
    Bytes bytes;
    for (const std::int16_t sample : samples) {
        const auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

Bytes WavFile(const Samples& samples) {
    Bytes file = WavHeader(static_cast<std::uint32_t>(samples.size() * 2));
    const Bytes data = LittleEndian(samples);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

AudioEnvironment::AudioEnvironment(const char* driver, const std::filesystem::path& diskFile) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!diskFile.empty()) {
        setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
}

// SDL quits first; the variables then go, so a later SDL start in this process does not inherit
// the driver or file.
AudioEnvironment::~AudioEnvironment() {
    SDL_Quit();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << '"' << message.text << "\" captioned \"" << message.caption << "\" with icon "
         << static_cast<int>(message.icon);
}

// The handler captures this, so the recorder must outlive its installation. `shown` is declared
// before previous_ and therefore exists before the handler can run.
MessageRecorder::MessageRecorder()
    : previous_(SetMessageBoxHandler(
          [this](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
              shown.push_back({text, caption, icon});
          })) {}

MessageRecorder::~MessageRecorder() {
    SetMessageBoxHandler(std::move(previous_));
}

MixedOutput::MixedOutput(std::filesystem::path path) : path_(std::move(path)) {}

void MixedOutput::ReadNew() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        return;
    }
    file.seekg(0, std::ios::end);
    const auto end = static_cast<std::uintmax_t>(file.tellg());
    // Whole samples only: the driver may be in the middle of writing one.
    const std::size_t whole = (end - bytesRead_) / 2;
    const std::size_t start = samples_.size();
    samples_.resize(start + whole);
    file.seekg(static_cast<std::streamoff>(bytesRead_));
    file.read(reinterpret_cast<char*>(samples_.data() + start),
              static_cast<std::streamsize>(whole * 2));
    // Advances by whole samples: with 2 bytes read and 7 in the file, two samples are added, this
    // becomes 6, and the seventh byte waits for its partner.
    bytesRead_ += whole * 2;
}

std::size_t MixedOutput::Size() {
    ReadNew();
    return samples_.size();
}

// Searches only what has already been read; the index returned counts from the start of the
// output, not from `from`.
std::optional<std::size_t> MixedOutput::Find(const Samples& pattern, std::size_t from) const {
    if (from >= samples_.size()) {
        return std::nullopt;
    }
    const auto begin = samples_.begin() + static_cast<std::ptrdiff_t>(from);
    const auto found = std::search(begin, samples_.end(), pattern.begin(), pattern.end());
    if (found == samples_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - samples_.begin());
}

// Each round searches again from `from`, so a pattern that arrives in pieces over several reads is
// still found.
std::optional<std::size_t> MixedOutput::WaitFor(const Samples& pattern, std::size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + waitDeadline;
    while (true) {
        ReadNew();
        if (auto found = Find(pattern, from)) {
            return found;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// `count` is a total since the start of the output, not a number of new samples.
bool MixedOutput::WaitUntilSize(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + waitDeadline;
    while (Size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace kradin::test
