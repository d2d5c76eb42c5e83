// scores.kds and saved games: the tables and positions read back must never break the game.
#include "game/play/best_times.h"
#include "game/play/saved_game.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::BestTimes table = kradin::ParseBestTimes(data, size);
    kradin::BestSeconds(table, std::string(32, '1'), kradin::Difficulty::Hard);

    kradin::BoxShell shell;
    shell.Create(3, 3, 3, 0);
    const kradin::SavedGameParse parsed = kradin::ParseSavedGame(data, size, 26);
    if (parsed.ok()) {
        shell.Restore(parsed->stateVector, parsed->spaceBlock);
    }
    return 0;
}
