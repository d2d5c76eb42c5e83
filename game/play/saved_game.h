#pragma once

#include "formats/puzzle_file.h"
#include "game/puzzle/box_shell.h"
#include "game/puzzle/shuffle.h"
#include "platform/result/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kradin {

inline constexpr const char* savesFolderName = "Saves";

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

// ".sve", ".svm", ".svh" or ".svi"; a value outside the four counts as Easy.
const char* SaveExtension(Difficulty difficulty);

// The saved game's name for a puzzle file name: the last ".kdp" in it replaced by the
// difficulty's extension (a.kdp.kdp at Easy gives a.kdp.sve). A name with no exact ".kdp" has
// its extension, matched in any case, replaced letter for letter in the same case
// (castle.KDP at Easy gives castle.SVE), so it never shares a saved game with castle.kdp.
// Any other name has the extension added.
std::string SaveFileName(const std::string& puzzleFileName, Difficulty difficulty);

// `gameFolder`/Saves/ and the saved game's name. The game never creates the Saves folder.
std::filesystem::path SaveFilePath(const std::filesystem::path& gameFolder,
                                   const std::string& puzzleFileName, Difficulty difficulty);

// The saved game of the loaded puzzle as it stands now: the header's identity and the box's
// position, space and block count.
SavedGame SnapshotGame(const PuzzleHeader& header, const BoxShell& shell, std::int32_t moveCount,
                       float gameSeconds);

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game);

enum class SavedGameError {
    CannotOpen,
    WrongBlockCount, // not the loaded box's block count
    WrongSize,       // shorter or longer than its fields say
    BadCounters,     // a negative move count, or a clock that is not a time
    BadPosition,     // a position the box refuses (not a permutation, space out of range)
};

using SavedGameParse = Result<SavedGame, SavedGameError>;

// Reads a saved-game image for a box of blockCount blocks and checks everything but the
// position itself, which BoxShell::Restore checks. Only a complete image of exactly the right
// length passes. Its puzzleId is not compared: a puzzle re-saved in the editor has a new one,
// and its saved games still fit it.
SavedGameParse ParseSavedGame(const std::uint8_t* bytes, std::size_t size, std::int32_t blockCount);

// Whether the saved game can be opened for reading.
bool SavedGameExists(const std::filesystem::path& savePath);

// Writes the game in progress, replacing any saved game of the same puzzle and difficulty. The
// new file takes the old one's place only once it is complete, so a failed save never damages
// the saved game already there. A failure says saveCreateError.
Outcome<> WriteSavedGame(const std::filesystem::path& savePath, const PuzzleHeader& header,
                         const BoxShell& shell, std::int32_t moveCount, float gameSeconds);

// Reads the saved game of the loaded puzzle (the header and box it was loaded into), checks it
// whole, and only then installs it: the box takes the saved position, the header the saved
// puzzleId (so the finished game's best time and its next save go under the identity it was
// saved with), and `game` the saved record, whose moveCount and gameSeconds the caller plays on
// from. On failure none of the three changes.
Outcome<SavedGameError> ReadSavedGame(const std::filesystem::path& savePath, PuzzleHeader& header,
                                      BoxShell& shell, SavedGame& game);

// Removes the saved game; a missing file is no error and nothing is reported.
void DeleteSavedGame(const std::filesystem::path& savePath);

} // namespace kradin
