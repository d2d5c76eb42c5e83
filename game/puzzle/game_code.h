#pragma once

#include "formats/puzzle_file.h"
#include "formats/replay_file.h"
#include "game/puzzle/box_shell.h"
#include "game/puzzle/shuffle.h"
#include "platform/result/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kradin {

// A shuffle anyone can play again: the puzzle (by a short tag of its identity), the difficulty
// and the seed the shuffle was drawn from.
struct GameCode {
    std::string puzzleTag; // six capitals or digits
    Difficulty difficulty = Difficulty::Easy;
    std::uint32_t seed = 0;
    bool operator==(const GameCode&) const = default;
};

// Six base-36 digits that tell one puzzle identity from another.
std::string PuzzleTag(std::string_view puzzleId);

// "TAG-D-SEED": the tag, the difficulty's letter (E, M, H, I) and the seed in seven base-36
// digits, such as "3KQ0ZB-M-0TNG1P4".
std::string GameCodeText(const GameCode& code);

// A typed code: capitals or small letters, the dashes and blanks anywhere or not at all.
std::optional<GameCode> ParseGameCode(std::string_view text);

// The space block of a game played from a seed, so that the seed alone gives the whole start.
std::int32_t SeededSpaceBlock(std::uint32_t seed, std::int32_t blockCount);

// The solved box of the header's size with `spaceBlock` as the space, shuffled from `seed` as a
// new game of that difficulty is. False when the size or space block is not the box's.
[[nodiscard]] bool ShuffleFromSeed(BoxShell& shell, const PuzzleHeader& header,
                                   std::int32_t spaceBlock, Difficulty difficulty,
                                   std::uint32_t seed);

enum class ReplayRefusal { OtherPuzzle, BadStart, RefusedSlide, NotSolved };

// Plays the replay on the model of the puzzle from its shuffle: refused, with the reason, when
// it names another puzzle, its start cannot be made, a slide of it cannot be made, or its slides
// do not end in the solved box.
Outcome<ReplayRefusal> CheckReplay(const Replay& replay, const PuzzleHeader& header);

} // namespace kradin
