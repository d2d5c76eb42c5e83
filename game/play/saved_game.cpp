/*
 * Names, writes, reads and deletes the saved games of a puzzle. The path comes from the puzzle's
 * file name and the difficulty, so each difficulty has a file of its own. Writing takes a snapshot
 * of the model, encodes it and replaces the file; reading parses the bytes, restores the model and
 * only then fills in the caller's header and game.
 */
#include "game/play/saved_game.h"

#include "formats/file_io.h"

#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace kradin {

namespace {

// Kept in lower case, as EndsWithAnyCase needs.
constexpr std::string_view puzzleExtension = ".kdp";

// The extension's letters take the case of the letters they replace.
std::string ReplaceInSameCase(std::string_view replaced, std::string_view extension) {
    // Letters are matched by position, so the replaced text must be at least as long as the
    // extension; here both have four characters. Replacing ".KdP" with ".svm" gives ".SvM".
    std::string result(extension);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (std::isupper(static_cast<unsigned char>(replaced[i]))) {
            result[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[i])));
        }
    }
    return result;
}

// Only the name's letters are lowered, so the ending must be given in lower case.
bool EndsWithAnyCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    const std::size_t start = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values, which bytes
        // outside ASCII can be.
        if (std::tolower(static_cast<unsigned char>(name[start + i])) != ending[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

const char* SaveExtension(Difficulty difficulty) {
    static constexpr const char* extensions[] = {".sve", ".svm", ".svh", ".svi"};
    const auto index = static_cast<std::int32_t>(difficulty);
    // A value outside the four difficulties falls back to the first extension.
    return index >= 0 && index < 4 ? extensions[index] : extensions[0];
}

// At the second difficulty "box.kdp" becomes "box.svm", "BOX.KDP" becomes "BOX.SVM", and a name
// without the extension, such as "box", has it added: "box.svm".
std::string SaveFileName(const std::string& puzzleFileName, Difficulty difficulty) {
    const std::string_view extension = SaveExtension(difficulty);
    std::string name = puzzleFileName;
    const std::size_t exact = name.rfind(puzzleExtension);
    if (exact != std::string::npos) {
        return name.replace(exact, puzzleExtension.size(), extension);
    }
    if (EndsWithAnyCase(name, puzzleExtension)) {
        const std::size_t start = name.size() - puzzleExtension.size();
        // The helper returns a string of its own before replace runs, so a view into the name
        // being changed is no danger here.
        return name.replace(start, puzzleExtension.size(),
                            ReplaceInSameCase(std::string_view(name).substr(start), extension));
    }
    return name + std::string(extension);
}

std::filesystem::path SaveFilePath(const std::filesystem::path& gameFolder,
                                   const std::string& puzzleFileName, Difficulty difficulty) {
    return gameFolder / savesFolderName / SaveFileName(puzzleFileName, difficulty);
}

// Holds the position itself, not the shuffle or the slides that led to it.
SavedGame SnapshotGame(const PuzzleHeader& header, const BoxShell& shell, std::int32_t moveCount,
                       float gameSeconds) {
    SavedGame game;
    std::memcpy(game.puzzleId.data(), header.puzzleId, savePuzzleIdSize);
    game.blockCount = shell.blockCount();
    game.spaceBlock = shell.spaceBlock();
    game.moveCount = moveCount;
    game.gameSeconds = gameSeconds;
    shell.Serialize(game.stateVector);
    return game;
}

bool SavedGameExists(const std::filesystem::path& savePath) {
    // Opening it, reading nothing: what "can be opened for reading" means for a regular file.
    return ReadFileBytes(savePath, 0).ok();
}

Outcome<> WriteSavedGame(const std::filesystem::path& savePath, const PuzzleHeader& header,
                         const BoxShell& shell, std::int32_t moveCount, float gameSeconds) {
    // The whole file is built in memory first and handed over in one write.
    const std::vector<std::uint8_t> bytes =
        EncodeSavedGame(SnapshotGame(header, shell, moveCount, gameSeconds));
    if (!WriteFileReplacing(savePath, bytes.data(), bytes.size())) {
        return Failure{Fault::CannotWrite, saveCreateError};
    }
    return Done{};
}

// The shell must already hold the loaded puzzle: its block count sets the size expected of the
// file and is what the parse checks against.
Outcome<SavedGameError> ReadSavedGame(const std::filesystem::path& savePath, PuzzleHeader& header,
                                      BoxShell& shell, SavedGame& game) {
    const std::int32_t blockCount = shell.blockCount();
    // One byte more than a good file holds, to tell a longer file from a good one.
    const auto bytes = ReadFileBytes(savePath, SavedGameSize(blockCount) + 1);
    if (!bytes) {
        return SavedGameFailure(SavedGameError::CannotOpen);
    }
    SavedGameParse parse = ParseSavedGame(bytes->data(), bytes->size(), blockCount);
    if (!parse) {
        return parse.failure();
    }
    // The last step that can refuse; header and game are still untouched if it does.
    if (!shell.Restore(parse->stateVector, parse->spaceBlock)) {
        return SavedGameFailure(SavedGameError::BadPosition);
    }
    // The header takes on the identity the game was saved under.
    std::memcpy(header.puzzleId, parse->puzzleId.data(), savePuzzleIdSize);
    game = std::move(*parse);
    return Done{};
}

void DeleteSavedGame(const std::filesystem::path& savePath) {
    // With an error code remove reports failure instead of throwing, so a missing file or a
    // refused removal passes quietly.
    std::error_code ignored;
    std::filesystem::remove(savePath, ignored);
}

} // namespace kradin
