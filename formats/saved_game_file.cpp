/*
 * Converts a game in progress to and from a packed binary image: 49 bytes of fixed fields, then
 * four bytes for each entry of the position. EncodeSavedGame and ParseSavedGame use the same
 * offsets, and parsing checks in stages so that the position is copied only once the image's
 * length is known to fit. Both work on memory alone and leave the file itself to their callers.
 */
#include "formats/saved_game_file.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace kradin {

static_assert(std::endian::native == std::endian::little,
              "saved games are copied to and from memory as little-endian fields");
// The clock takes the four bytes from 45 up to the position at 49, so a float of another size
// would not fit the layout.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

// Copies bytes because packed fields such as the one at 33 are not aligned for their type. The
// vector must already reach past the field.
template <typename T> void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T> T Get(const std::uint8_t* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// The clock must be a time the game can show and count on from.
bool IsPlayTime(float gameSeconds) {
    // The upper bound is 2^31, so the whole seconds fit a signed 32-bit integer.
    return std::isfinite(gameSeconds) && gameSeconds >= 0.0f && gameSeconds < 2147483648.0f;
}

// The player's message for a failure.
const char* SavedGameErrorText(SavedGameError error) {
    switch (error) {
    case SavedGameError::CannotOpen:
        return saveOpenError;
    case SavedGameError::WrongBlockCount:
    case SavedGameError::WrongSize:
    case SavedGameError::BadCounters:
    case SavedGameError::BadPosition:
        return saveDamagedError;
    }
    return saveDamagedError;
}

} // namespace

Failure<SavedGameError> SavedGameFailure(SavedGameError error) {
    return Failure{error, SavedGameErrorText(error)};
}

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game) {
    // Sized from the position, not from blockCount; the two must agree or ParseSavedGame refuses
    // the image. 27 entries give 49 + 108 = 157 bytes.
    std::vector<std::uint8_t> bytes(saveStateVectorOffset + 4 * game.stateVector.size());
    std::memcpy(bytes.data() + savePuzzleIdOffset, game.puzzleId.data(), savePuzzleIdSize);
    Put(bytes, saveBlockCountOffset, game.blockCount);
    Put(bytes, saveSpaceBlockOffset, game.spaceBlock);
    Put(bytes, saveMoveCountOffset, game.moveCount);
    Put(bytes, saveGameSecondsOffset, game.gameSeconds);
    if (!game.stateVector.empty()) {
        std::memcpy(bytes.data() + saveStateVectorOffset, game.stateVector.data(),
                    4 * game.stateVector.size());
    }
    return bytes;
}

SavedGameParse ParseSavedGame(const std::uint8_t* bytes, std::size_t size,
                              std::int32_t blockCount) {
    // Must come before the reads below, which take all 49 bytes of fixed fields without checking.
    if (size < saveStateVectorOffset) {
        return SavedGameFailure(SavedGameError::WrongSize);
    }
    SavedGame game;
    std::memcpy(game.puzzleId.data(), bytes + savePuzzleIdOffset, savePuzzleIdSize);
    game.blockCount = Get<std::int32_t>(bytes, saveBlockCountOffset);
    game.spaceBlock = Get<std::int32_t>(bytes, saveSpaceBlockOffset);
    game.moveCount = Get<std::int32_t>(bytes, saveMoveCountOffset);
    game.gameSeconds = Get<float>(bytes, saveGameSecondsOffset);
    // A negative count has to be refused before SavedGameSize, where the cast to an unsigned type
    // would turn it into a huge length.
    if (game.blockCount != blockCount || blockCount < 0) {
        return SavedGameFailure(SavedGameError::WrongBlockCount);
    }
    if (size != SavedGameSize(blockCount)) {
        return SavedGameFailure(SavedGameError::WrongSize);
    }
    if (game.moveCount < 0 || !IsPlayTime(game.gameSeconds)) {
        return SavedGameFailure(SavedGameError::BadCounters);
    }
    // The space block and these entries are still unchecked, so they must not serve as indexes
    // until the box has accepted the position.
    game.stateVector.resize(blockCount);
    std::memcpy(game.stateVector.data(), bytes + saveStateVectorOffset, 4 * blockCount);
    return game;
}

} // namespace kradin
