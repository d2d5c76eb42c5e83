#pragma once

#include "game/puzzle/box_shell.h"
#include "platform/random/random.h"

#include <cstdint>
#include <ctime>

namespace kradin {

enum class Difficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Impossible = 3 };

// Slides a shuffle makes: blockCount times 1, 3, 5 or 10 by difficulty; any other value counts
// as Easy.
std::int32_t ShuffleSlideCount(std::int32_t blockCount, Difficulty difficulty);

// A random walk of the space of count accepted slides, drawn from random seeded with now (the
// calendar time in whole seconds). False, with nothing moved, when the shell holds no space
// (it was never created).
[[nodiscard]] bool Shuffle(BoxShell& shell, std::int32_t count, RandomSource& random,
                           std::time_t now);

// Shuffles the freshly created shell for the difficulty; the shell then holds the position to
// play. False as Shuffle is. The game hands in std::time(nullptr) as now.
[[nodiscard]] bool ShuffleNewGame(BoxShell& shell, Difficulty difficulty, RandomSource& random,
                                  std::time_t now);

} // namespace kradin
