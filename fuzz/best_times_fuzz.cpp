// scores.kds: the table read back must never break the game, and a table it writes must read
// back as it was.
#include "fuzz/fuzz_input.h"
#include "game/play/best_times.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kradin::fuzz::WriteInput(data, size, kradin::bestTimesFileName);
    kradin::BestTimes table = kradin::LoadBestTimes(kradin::fuzz::InputFolder());
    const std::string id(32, '1');
    kradin::BestTimeText(kradin::BestSeconds(table, id, kradin::Difficulty::Hard));
    kradin::UpdateBestTimes(table, id, kradin::Difficulty::Hard, 12, 34.5f);

    const std::vector<std::uint8_t> encoded = kradin::EncodeBestTimes(table);
    if (kradin::EncodeBestTimes(kradin::ParseBestTimes(encoded.data(), encoded.size())) !=
        encoded) {
        std::abort();
    }
    return 0;
}
