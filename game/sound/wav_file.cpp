/*
 * Loads a sound effect by checking a fixed-size header, reading the data bytes behind it and
 * joining them into 16-bit samples. The steps share one stream and must keep their order, since
 * ReadData starts where the header read stopped. A file that cannot be opened or has a wrong
 * header gives a Failure, while short data just gives fewer samples.
 */
#include "game/sound/wav_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace kradin {

namespace {

constexpr std::size_t headerSize = 44;
constexpr std::size_t dataSizeOffset = 40;

struct HeaderTag {
    std::size_t offset;
    const char* text;
};

constexpr std::array<HeaderTag, 4> headerTags{{
    {0, "RIFF"},
    {8, "WAVE"},
    {12, "fmt "},
    {36, "data"},
}};

using Header = std::array<unsigned char, headerSize>;

bool HasCanonicalTags(const Header& header) {
    return std::all_of(headerTags.begin(), headerTags.end(), [&](const HeaderTag& tag) {
        return std::memcmp(header.data() + tag.offset, tag.text, 4) == 0;
    });
}

std::uint32_t DataSize(const Header& header) {
    const unsigned char* bytes = header.data() + dataSizeOffset;
    // Joined lowest byte first, whatever the machine's own byte order: 10 27 00 00 in hex gives
    // 10000. Each byte is widened before its shift so that the top one cannot reach a sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Reads up to `dataSize` bytes in pieces, so that memory follows what the file holds rather
// than what its header claims.
std::vector<unsigned char> ReadData(std::ifstream& file, std::uint32_t dataSize) {
    constexpr std::size_t pieceSize = 64 * 1024;
    std::vector<unsigned char> bytes;
    std::size_t remaining = dataSize;
    while (remaining > 0) {
        const std::size_t piece = std::min(remaining, pieceSize);
        const std::size_t start = bytes.size();
        bytes.resize(start + piece);
        file.read(reinterpret_cast<char*>(bytes.data() + start),
                  static_cast<std::streamsize>(piece));
        const auto got = static_cast<std::size_t>(file.gcount());
        // Cuts the piece to what arrived: with 100000 bytes claimed and 70000 present, the second
        // piece asks for 34464, gets 4464 and ends the loop.
        bytes.resize(start + got);
        if (got < piece) {
            break;
        }
        remaining -= got;
    }
    return bytes;
}

std::vector<std::int16_t> LittleEndianSamples(const std::vector<unsigned char>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast restores the sign: bytes FF FF join to 65535 and become -1.
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return samples;
}

} // namespace

WavSamples LoadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Failure{Fault::CannotOpen, missingWavMessage};
    }
    Header header{};
    file.read(reinterpret_cast<char*>(header.data()), headerSize);
    // The count is tested first, so a file shorter than the header is refused before its tags are
    // compared.
    if (static_cast<std::size_t>(file.gcount()) != headerSize || !HasCanonicalTags(header)) {
        return Failure{Fault::Damaged, improperWavMessage};
    }
    return LittleEndianSamples(ReadData(file, DataSize(header)));
}

} // namespace kradin
