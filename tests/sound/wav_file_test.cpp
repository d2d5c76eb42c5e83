/*
 * Checks which effect files LoadWav accepts and what samples it gets from them. Small helpers
 * build each file in memory by taking a canonical one and cutting it, patching it or giving it a
 * false data size. The single test writes each variant to disk, loads it, and compares either the
 * samples or the message.
 */
#include "game/sound/wav_file.h"

#include "tests/sound/sound_fixtures.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace kradin {
namespace {

using test::Bytes;
using test::Samples;
using test::WavHeader;

// Stored low byte first as 01 00, FE FF, 34 12, so swapped bytes or a lost sign would show.
const Samples threeSamples{1, -2, 0x1234};

// A header claiming `dataSize` bytes, followed by `data`.
Bytes File(std::uint32_t dataSize, const Bytes& data) {
    // The claimed size is not matched to the data, which lets a case claim too much or too little.
    Bytes file = WavHeader(dataSize);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

Bytes ThreeSampleFile() {
    return test::WavFile(threeSamples);
}

Bytes FirstBytes(Bytes bytes, std::size_t count) {
    bytes.resize(count);
    return bytes;
}

Bytes WithText(Bytes file, std::size_t offset, const char* text) {
    // Copies exactly four characters without the terminator, so the file must reach at least to
    // offset + 4.
    std::memcpy(file.data() + offset, text, 4);
    return file;
}

// 44100 Hz stereo in the format chunk: the samples are still taken as they stand.
Bytes StereoFormatFile() {
    Bytes file = ThreeSampleFile();
    file[22] = 2;
    // 0xAC44 is 44100, low byte first. The rate's two upper bytes are already 0, as 22050 fits in
    // two bytes.
    file[24] = 0x44;
    file[25] = 0xAC;
    return file;
}

// A "LIST" chunk between the format chunk and "data", as some recorders write.
Bytes ExtraChunkFile() {
    // The first 36 bytes end just before the "data" tag. The 12-byte LIST chunk moves that tag to
    // offset 48, and the file is refused.
    Bytes file = FirstBytes(WavHeader(6), 36);
    const Bytes list{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    const Bytes data{'d', 'a', 't', 'a', 6, 0, 0, 0, 1, 0, 0xFE, 0xFF, 0x34, 0x12};
    file.insert(file.end(), list.begin(), list.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

struct WavCase {
    const char* name;
    std::optional<Bytes> file; // none: the file does not exist
    Samples samples;           // when loaded
    const char* message;       // null when loaded
};

TEST(SoundWavFile, LoadsCanonicalFilesAndRefusesOthers) {
    const Bytes data = test::LittleEndian(threeSamples);
    // Two whole samples and half of the third. With a claimed size of 1000 only these 5 bytes can
    // be read, and the odd last one is dropped, leaving {1, -2}.
    const Bytes fiveBytes(data.begin(), data.begin() + 5);
    const WavCase cases[] = {
        {"canonical file", ThreeSampleFile(), threeSamples, nullptr},
        {"format chunk not examined", StereoFormatFile(), threeSamples, nullptr},
        {"no samples", File(0, {}), {}, nullptr},
        {"bytes behind the data are not samples", File(2, data), {1}, nullptr},
        {"data size beyond the file", File(1000, data), threeSamples, nullptr},
        {"absurd data size", File(0xFFFFFFFF, data), threeSamples, nullptr},
        {"odd data size", File(5, data), {1, -2}, nullptr},
        {"file ends on an odd byte", File(1000, fiveBytes), {1, -2}, nullptr},
        {"missing file", std::nullopt, {}, missingWavMessage},
        {"extra chunk before data", ExtraChunkFile(), {}, improperWavMessage},
        {"no RIFF", WithText(ThreeSampleFile(), 0, "RIFX"), {}, improperWavMessage},
        {"no WAVE", WithText(ThreeSampleFile(), 8, "AVI "), {}, improperWavMessage},
        {"no fmt", WithText(ThreeSampleFile(), 12, "FMT "), {}, improperWavMessage},
        {"no data", WithText(ThreeSampleFile(), 36, "fact"), {}, improperWavMessage},
        {"short header", FirstBytes(WavHeader(0), 43), {}, improperWavMessage},
        {"empty file", Bytes{}, {}, improperWavMessage},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no earlier effect.wav is there when the missing file is
        // tried.
        test::ScratchFolder folder;
        const auto path = folder / "effect.wav";
        // No value leaves the file absent, while an empty Bytes still creates a file of zero
        // length; the two expect different messages.
        if (c.file) {
            test::WriteBytes(path, *c.file);
        }
        const WavSamples wav = LoadWav(path);
        if (c.message == nullptr) {
            // Stops here on a failed load, because the next line reads the samples through wav.
            ASSERT_TRUE(wav.ok());
            EXPECT_EQ(*wav, c.samples);
        } else {
            EXPECT_FALSE(wav.ok());
            EXPECT_EQ(wav.message(), c.message);
        }
    }
}

} // namespace
} // namespace kradin
