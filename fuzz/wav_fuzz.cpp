// The sound effects' WAV files: whatever the header claims, the effect holds what the file has.
#include "fuzz/fuzz_input.h"
#include "game/sound/wav_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::WavSamples samples =
        kradin::LoadWav(kradin::fuzz::WriteInput(data, size, "Fuzz.wav"));
    if (samples.ok() && samples->size() * 2 > size) {
        std::abort();
    }
    return 0;
}
