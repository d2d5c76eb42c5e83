// Saved games as the game continues them. The first three bytes give the loaded box's width,
// height and depth (2 to 16 each), so the block count comes from the input too; the rest is the
// file. A game that is taken must save back to the very bytes it was read from.
#include "fuzz/fuzz_input.h"
#include "game/play/saved_game.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int Side(std::uint8_t byte) {
    return 2 + byte % 15;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    kradin::BoxShell shell;
    if (!shell.Create(Side(data[0]), Side(data[1]), Side(data[2]), 0)) {
        std::abort();
    }
    const std::filesystem::path path = kradin::fuzz::WriteInput(data + 3, size - 3, "Fuzz.svh");
    kradin::PuzzleHeader header{};
    kradin::SavedGame game;
    if (kradin::ReadSavedGame(path, header, shell, game)) {
        const std::vector<std::uint8_t> saved = kradin::EncodeSavedGame(
            kradin::SnapshotGame(header, shell, game.moveCount, game.gameSeconds));
        if (saved.size() != size - 3 || !std::equal(saved.begin(), saved.end(), data + 3)) {
            std::abort();
        }
    }
    return 0;
}
