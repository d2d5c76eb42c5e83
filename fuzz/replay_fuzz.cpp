// A replay file as the game and kradin-puzzle read it: whatever is read writes back to text that
// reads as the same replay, and checking it on a small box never fails but by a refusal.
#include "formats/replay_file.h"
#include "game/puzzle/game_code.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A 2 x 2 x 2 puzzle whose identity is the one the seeds of the corpus name.
kradin::PuzzleHeader SmallBox() {
    kradin::PuzzleHeader header{};
    header.width = header.height = header.depth = 2;
    header.blockCount = kradin::BlockCount(2, 2, 2);
    std::memset(header.puzzleId, '4', kradin::puzzleIdLength);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kradin::Result<kradin::Replay> read = kradin::ParseReplay({data, size});
    if (!read) {
        return 0;
    }
    const std::string text = kradin::EncodeReplay(*read);
    const auto again =
        kradin::ParseReplay({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    Require(again.ok() && *again == *read);
    static_cast<void>(kradin::CheckReplay(*read, SmallBox()));
    return 0;
}
