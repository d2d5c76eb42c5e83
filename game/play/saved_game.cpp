#include "game/play/saved_game.h"

#include "formats/file_io.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace kradin {

static_assert(std::endian::native == std::endian::little,
              "saved games are copied to and from memory as little-endian fields");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

constexpr std::string_view puzzleExtension = ".kdp";

// The extension's letters take the case of the letters they replace.
std::string ReplaceInSameCase(std::string_view replaced, std::string_view extension) {
    std::string result(extension);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (std::isupper(static_cast<unsigned char>(replaced[i]))) {
            result[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[i])));
        }
    }
    return result;
}

bool EndsWithAnyCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) {
        return false;
    }
    const std::size_t start = name.size() - ending.size();
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[start + i])) != ending[i]) {
            return false;
        }
    }
    return true;
}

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

Failure<SavedGameError> SavedGameFailure(SavedGameError error) {
    return Failure{error, SavedGameErrorText(error)};
}

} // namespace

const char* SaveExtension(Difficulty difficulty) {
    static constexpr const char* extensions[] = {".sve", ".svm", ".svh", ".svi"};
    const auto index = static_cast<std::int32_t>(difficulty);
    return index >= 0 && index < 4 ? extensions[index] : extensions[0];
}

std::string SaveFileName(const std::string& puzzleFileName, Difficulty difficulty) {
    const std::string_view extension = SaveExtension(difficulty);
    std::string name = puzzleFileName;
    const std::size_t exact = name.rfind(puzzleExtension);
    if (exact != std::string::npos) {
        return name.replace(exact, puzzleExtension.size(), extension);
    }
    if (EndsWithAnyCase(name, puzzleExtension)) {
        const std::size_t start = name.size() - puzzleExtension.size();
        return name.replace(start, puzzleExtension.size(),
                            ReplaceInSameCase(std::string_view(name).substr(start), extension));
    }
    return name + std::string(extension);
}

std::filesystem::path SaveFilePath(const std::filesystem::path& gameFolder,
                                   const std::string& puzzleFileName, Difficulty difficulty) {
    return gameFolder / savesFolderName / SaveFileName(puzzleFileName, difficulty);
}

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

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game) {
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
    if (size < saveStateVectorOffset) {
        return SavedGameFailure(SavedGameError::WrongSize);
    }
    SavedGame game;
    std::memcpy(game.puzzleId.data(), bytes + savePuzzleIdOffset, savePuzzleIdSize);
    game.blockCount = Get<std::int32_t>(bytes, saveBlockCountOffset);
    game.spaceBlock = Get<std::int32_t>(bytes, saveSpaceBlockOffset);
    game.moveCount = Get<std::int32_t>(bytes, saveMoveCountOffset);
    game.gameSeconds = Get<float>(bytes, saveGameSecondsOffset);
    if (game.blockCount != blockCount || blockCount < 0) {
        return SavedGameFailure(SavedGameError::WrongBlockCount);
    }
    if (size != SavedGameSize(blockCount)) {
        return SavedGameFailure(SavedGameError::WrongSize);
    }
    if (game.moveCount < 0 || !IsPlayTime(game.gameSeconds)) {
        return SavedGameFailure(SavedGameError::BadCounters);
    }
    game.stateVector.resize(blockCount);
    std::memcpy(game.stateVector.data(), bytes + saveStateVectorOffset, 4 * blockCount);
    return game;
}

bool SavedGameExists(const std::filesystem::path& savePath) {
    // Opening it, reading nothing: what "can be opened for reading" means for a regular file.
    return ReadFileBytes(savePath, 0).ok();
}

Outcome<> WriteSavedGame(const std::filesystem::path& savePath, const PuzzleHeader& header,
                         const BoxShell& shell, std::int32_t moveCount, float gameSeconds) {
    const std::vector<std::uint8_t> bytes =
        EncodeSavedGame(SnapshotGame(header, shell, moveCount, gameSeconds));
    if (!WriteFileReplacing(savePath, bytes.data(), bytes.size())) {
        return Failure{Fault::CannotWrite, saveCreateError};
    }
    return Done{};
}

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
    if (!shell.Restore(parse->stateVector, parse->spaceBlock)) {
        return SavedGameFailure(SavedGameError::BadPosition);
    }
    std::memcpy(header.puzzleId, parse->puzzleId.data(), savePuzzleIdSize);
    game = std::move(*parse);
    return Done{};
}

void DeleteSavedGame(const std::filesystem::path& savePath) {
    std::error_code ignored;
    std::filesystem::remove(savePath, ignored);
}

} // namespace kradin
