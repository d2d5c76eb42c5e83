/*
 * Scrambles a box by random slides from its present position, so the result is reached by slides
 * alone, with a length scaled by block count and difficulty.
 */
#include "game/puzzle/shuffle.h"

#include <array>

namespace kradin {
namespace {

constexpr std::array<std::int32_t, 4> SlidesPerBlock = {1, 3, 5, 10};

} // namespace

std::int32_t ShuffleSlideCount(std::int32_t blockCount, Difficulty difficulty) {
    const auto index = static_cast<std::int32_t>(difficulty);
    const bool known = index >= 0 && index < static_cast<std::int32_t>(SlidesPerBlock.size());
    // At Hard, 26 blocks give 26 * 5 = 130 slides; a difficulty of 7 is outside the table and
    // gives 26.
    return blockCount * (known ? SlidesPerBlock[index] : 1);
}

bool Shuffle(BoxShell& shell, std::int32_t count, RandomSource& random, std::time_t now) {
    if (shell.blockCount() == 0) {
        return false;
    }
    random.Seed(static_cast<std::uint32_t>(now));
    // The first draw is thrown away; without this, the same seed would give a different shuffle.
    random.Next();
    while (count > 0) {
        const int side = shell.PickSpaceSide(random);
        // Without a side holding the space every try would be refused, for ever.
        if (side < 0) {
            return false;
        }
        const auto direction = static_cast<SlideDirection>(random.Next() % 4);
        // A refused slide uses up draws but not count, so only accepted ones are counted.
        if (shell.Slide(side, direction)) {
            --count;
        }
    }
    return true;
}

bool ShuffleNewGame(BoxShell& shell, Difficulty difficulty, RandomSource& random, std::time_t now) {
    return Shuffle(shell, ShuffleSlideCount(shell.blockCount(), difficulty), random, now);
}

} // namespace kradin
