#pragma once

#include "formats/puzzle_file.h"
#include "platform/result/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kradin {

// The saved game's file: its layout and its checks, kept apart from the game so that every
// program that reads one reads it the same way.

inline constexpr const char* saveCreateError = "Error: Cannot create save file!";
inline constexpr const char* saveOpenError = "Error: Cannot open save file!";
inline constexpr const char* saveDamagedError = "Error: Save file is damaged!";

// The saved-game file: little-endian fields packed one after the other, then the position.
inline constexpr std::size_t savePuzzleIdOffset = 0;
inline constexpr std::size_t savePuzzleIdSize = sizeof(PuzzleHeader::puzzleId);
inline constexpr std::size_t saveBlockCountOffset = 33;
inline constexpr std::size_t saveSpaceBlockOffset = 37;
inline constexpr std::size_t saveMoveCountOffset = 41;
inline constexpr std::size_t saveGameSecondsOffset = 45;
inline constexpr std::size_t saveStateVectorOffset = 49;
static_assert(saveBlockCountOffset == savePuzzleIdOffset + savePuzzleIdSize);

// The length of a saved game of a box of blockCount blocks.
constexpr std::size_t SavedGameSize(std::int32_t blockCount) {
    return saveStateVectorOffset + 4 * static_cast<std::size_t>(blockCount);
}

// A game in progress as a saved game holds it. The difficulty is in the file's name; the view
// is not kept.
struct SavedGame {
    std::array<char, savePuzzleIdSize> puzzleId{}; // all 33 bytes of the header's field
    std::int32_t blockCount = 0;
    std::int32_t spaceBlock = 0;
    std::int32_t moveCount = 0;
    float gameSeconds = 0.0f;
    std::vector<std::int32_t> stateVector; // the block at each home position
};

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game);

enum class SavedGameError {
    CannotOpen,
    WrongBlockCount, // not the loaded box's block count
    WrongSize,       // shorter or longer than its fields say
    BadCounters,     // a negative move count, or a clock that is not a time
    BadPosition,     // a position the box refuses (not a permutation, space out of range)
};

using SavedGameParse = Result<SavedGame, SavedGameError>;

// The failure of that kind, with the player's message: saveOpenError or saveDamagedError.
Failure<SavedGameError> SavedGameFailure(SavedGameError error);

// Reads a saved-game image for a box of blockCount blocks and checks everything but the
// position itself, which BoxShell::Restore checks. Only a complete image of exactly the right
// length passes. Its puzzleId is not compared: a puzzle re-saved in the editor has a new one,
// and its saved games still fit it.
SavedGameParse ParseSavedGame(const std::uint8_t* bytes, std::size_t size, std::int32_t blockCount);

} // namespace kradin
