/*
 * Turns the start of a shuffled game into a short typed code and back, rebuilds that start from
 * its seed, and checks a replay by playing it through. The code carries a tag, a difficulty and a
 * seed but no sizes, so rebuilding also needs the puzzle's header. CheckReplay shuffles a fresh
 * shell through ShuffleFromSeed, applies the recorded slides to it in order, and examines the
 * sides last.
 */
#include "game/puzzle/game_code.h"

#include "formats/field_text.h"

#include <algorithm>
#include <array>

namespace kradin {

namespace {

constexpr std::string_view digits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view difficultyLetters = "EMHI";
constexpr std::size_t tagDigits = 6;
// 36^7 holds every 32-bit seed.
constexpr std::size_t seedDigits = 7;

// Fills from the right, one remainder at a time, so small values get leading zeros: 37 in width 7
// becomes 0000011. Higher digits that do not fit the width are dropped, so callers choose a width
// that holds their range.
std::string Base36(std::uint64_t value, std::size_t width) {
    std::string text(width, '0');
    for (std::size_t at = width; at > 0; --at) {
        text[at - 1] = digits36[value % 36];
        value /= 36;
    }
    return text;
}

// Knows capitals only, so typed text goes through Capital first. The value of the at most seven
// digits passed here fits easily in 64 bits.
std::optional<std::uint64_t> FromBase36(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = digits36.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        value = value * 36 + digit;
    }
    return value;
}

char Capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string PuzzleTag(std::string_view puzzleId) {
    // FNV-1a: the identities differ in their digits anywhere, so every byte counts.
    std::uint32_t hash = 2166136261u;
    for (const char c : puzzleId) {
        // The unsigned cast gives bytes above 127 the same hash whether char is signed or not, and
        // the product wraps modulo 2^32.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return Base36(hash % 2176782336u, tagDigits); // 36^6
}

std::string GameCodeText(const GameCode& code) {
    const auto difficulty = static_cast<std::size_t>(code.difficulty);
    return code.puzzleTag + '-' + difficultyLetters[difficulty % difficultyLetters.size()] + '-' +
           Base36(code.seed, seedDigits);
}

std::optional<GameCode> ParseGameCode(std::string_view text) {
    std::string packed;
    for (const char c : text) {
        if (c != '-' && c != ' ' && c != '\t') {
            packed += Capital(c);
        }
    }
    if (packed.size() != tagDigits + 1 + seedDigits) {
        return std::nullopt;
    }
    const auto difficulty = difficultyLetters.find(packed[tagDigits]);
    const auto seed = FromBase36(std::string_view(packed).substr(tagDigits + 1));
    // Seven digits can exceed 32 bits: 1Z141Z3 is the largest seed taken, and 1Z141Z4 is refused
    // instead of being cut short by the cast below.
    if (!FromBase36(std::string_view(packed).substr(0, tagDigits)) ||
        difficulty == std::string_view::npos || !seed || *seed > UINT32_MAX) {
        return std::nullopt;
    }
    return GameCode{packed.substr(0, tagDigits), static_cast<Difficulty>(difficulty),
                    static_cast<std::uint32_t>(*seed)};
}

std::int32_t SeededSpaceBlock(std::uint32_t seed, std::int32_t blockCount) {
    // The first draw after the seed, the one the shuffle throws away.
    CrtRandom random;
    random.Seed(seed);
    // A count of zero gives block 0, since a remainder by zero is undefined.
    return blockCount > 0 ? random.Next() % blockCount : 0;
}

bool ShuffleFromSeed(BoxShell& shell, const PuzzleHeader& header, std::int32_t spaceBlock,
                     Difficulty difficulty, std::uint32_t seed) {
    // Create comes last, so a header that fails the earlier checks leaves the shell as it was.
    if (!BoxSizeInRange(header.width, header.height, header.depth) ||
        header.blockCount != BlockCount(header.width, header.height, header.depth) ||
        !shell.Create(header.width, header.height, header.depth, spaceBlock)) {
        return false;
    }
    CrtRandom random;
    return ShuffleNewGame(shell, difficulty, random, static_cast<std::time_t>(seed));
}

Outcome<ReplayRefusal> CheckReplay(const Replay& replay, const PuzzleHeader& header) {
    if (replay.puzzleId != FieldText(header.puzzleId)) {
        return Failure{ReplayRefusal::OtherPuzzle,
                       std::string("Replay refused: it is a game of another puzzle")};
    }
    BoxShell shell;
    if (!ShuffleFromSeed(shell, header, replay.spaceBlock,
                         static_cast<Difficulty>(replay.difficulty), replay.seed)) {
        return Failure{ReplayRefusal::BadStart,
                       std::string("Replay refused: its shuffle cannot be made on this puzzle")};
    }
    for (std::size_t index = 0; index < replay.slides.size(); ++index) {
        const ReplaySlide& slide = replay.slides[index];
        if (!shell.Slide(slide.side, static_cast<SlideDirection>(slide.direction))) {
            return Failure{ReplayRefusal::RefusedSlide, "Replay refused: slide " +
                                                            std::to_string(index + 1) +
                                                            " cannot be made"};
        }
    }
    PlayFlags flags;
    // UpdateWholeSides would look at touched sides only. The test runs once, after the last slide,
    // so a box solved midway and then disturbed is refused.
    if (!shell.ExamineAllSides(flags)) {
        return Failure{ReplayRefusal::NotSolved,
                       std::string("Replay refused: its slides do not solve the box")};
    }
    return Done{};
}

} // namespace kradin
