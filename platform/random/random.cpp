/*
 * Fills byte spans for two entropy sources: one asks the kernel, the other steps a 64-bit state
 * once for every eight bytes.
 */
#include "platform/random/random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace kradin {

bool SystemEntropy::Fill(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno != EINTR) {
            return false;
        }
        // An interrupted call adds nothing and is repeated; a short one goes on where it stopped.
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return true;
}

// Each call starts a fresh word, so two fills of 4 bytes differ from one of 8.
bool SeededEntropy::Fill(std::span<std::uint8_t> bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 8 == 0) {
            state_ += 0x9E3779B97F4A7C15u;
            word = state_;
            word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9u;
            word = (word ^ (word >> 27)) * 0x94D049BB133111EBu;
            word ^= word >> 31;
        }
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * (i % 8)));
    }
    return true;
}

} // namespace kradin
