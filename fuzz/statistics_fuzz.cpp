// statistics.txt: whatever the file holds, the table read from it never breaks the game, and a
// table it writes reads back as it was.
#include "fuzz/fuzz_input.h"
#include "game/play/statistics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kradin::fuzz::WriteInput(data, size, kradin::statisticsFileName);
    kradin::Statistics table = kradin::LoadStatistics(kradin::fuzz::InputFolder());
    const std::string id(32, '1');
    kradin::StatisticsLine(kradin::FindStatistics(table, id, kradin::Difficulty::Hard));
    const kradin::GamePlayed game{id, kradin::Difficulty::Hard, "Castle", "2027-01-03"};
    kradin::CountGameStarted(table, game);
    kradin::CountGameFinished(table, game, 12, 34, 34, true);

    const std::string text = kradin::StatisticsText(table);
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (kradin::StatisticsText(kradin::ParseStatistics(bytes)) != text) {
        std::abort();
    }
    return 0;
}
