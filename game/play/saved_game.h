#pragma once

#include "formats/saved_game_file.h"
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
