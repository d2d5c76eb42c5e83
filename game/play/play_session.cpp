#include "game/play/play_session.h"

#include "game/play/game_context.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"

#include <array>
#include <cstdio>
#include <vector>

namespace kradin {

namespace {

std::filesystem::path CurrentSavePath(const GameContext& context) {
    return SaveFilePath(context.gameFolder, context.puzzle.currentFileName, context.difficulty);
}

// One slide of the model, counted, and what it moved.
SlidesMade MakeSlide(LoadedPuzzle& puzzle, SpaceSlide slide) {
    const std::optional<BlockMove> moved = puzzle.shell.Slide(slide.side, slide.direction);
    if (!moved) {
        return {};
    }
    ++puzzle.moveCount;
    const bool whole = puzzle.shell.UpdateWholeSides(puzzle.flags);
    return {whole ? SlideOutcome::Completed : SlideOutcome::Moved, {*moved}};
}

// Makes the slides of an action (taken back or made again) one after the other.
SlidesMade MakeSlides(LoadedPuzzle& puzzle, const MoveHistory::Action& slides) {
    SlidesMade result;
    for (const SpaceSlide& slide : slides) {
        const SlidesMade made = MakeSlide(puzzle, slide);
        if (made.outcome != SlideOutcome::Refused) {
            result.outcome = made.outcome;
            result.moves.insert(result.moves.end(), made.moves.begin(), made.moves.end());
        }
    }
    return result;
}

} // namespace

bool LoadPuzzle(gpu::Device& device, const std::filesystem::path& path, const std::string& fileName,
                RandomSource& random, LoadedPuzzle& puzzle, PuzzleRenderer& renderer,
                std::string& messageText) {
    const PuzzleReadResult read = ReadPuzzleForGame(path);
    if (!read) {
        const bool missing = read.kind() == PuzzleReadError::CannotOpen;
        messageText = missing ? cannotOpenPuzzleFile : damagedPuzzleFile;
        return false;
    }
    PuzzleRenderer madeRenderer;
    if (!madeRenderer.CreateTextures(device, read->sidePictures, messageText)) {
        return false;
    }
    std::optional<LoadedPuzzle> made = BuildLoadedPuzzle(read->header, fileName, random);
    if (!made) {
        messageText = damagedPuzzleFile;
        return false;
    }
    if (!madeRenderer.CreateBuffers(device, made->shell, made->geometry, messageText,
                                    renderer.pulse())) {
        return false;
    }
    puzzle = std::move(*made);
    renderer.Release(device);
    renderer = std::move(madeRenderer);
    return true;
}

bool LoadCataloguePuzzle(GameContext& context, const std::string& fileName) {
    if (context.display == nullptr || context.puzzleRenderer == nullptr) {
        return false;
    }
    LoadedPuzzle& puzzle = context.puzzle;
    if (!LoadPuzzle(context.display->device(), context.gameFolder / puzzleFolderName / fileName,
                    fileName, context.random, puzzle, *context.puzzleRenderer,
                    context.messageText)) {
        return false;
    }
    puzzle.bestSeconds =
        BestSeconds(context.bestTimes, PuzzleIdText(puzzle.currentHeader), context.difficulty);
    return true;
}

bool LoadTrialPuzzle(GameContext& context, const std::filesystem::path& path) {
    if (context.display == nullptr || context.puzzleRenderer == nullptr) {
        return false;
    }
    if (!LoadPuzzle(context.display->device(), path, path.filename().string(), context.random,
                    context.puzzle, *context.puzzleRenderer, context.messageText)) {
        return false;
    }
    context.onTrial = true;
    context.puzzle.bestSeconds = -1;
    return true;
}

bool HasSavedGame(const GameContext& context) {
    return SavedGameExists(CurrentSavePath(context));
}

bool StartNewGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    // Only a box that was never made from a puzzle file has no space to walk.
    if (!ShuffleNewGame(puzzle.shell, context.difficulty, context.random, context.calendarTime())) {
        context.messageText = damagedPuzzleFile;
        return false;
    }
    puzzle.moveCount = 0;
    return PreparePlay(context, true);
}

bool ContinueSavedGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    SavedGame saved;
    if (!ReadSavedGame(CurrentSavePath(context), puzzle.currentHeader, puzzle.shell, saved,
                       context.messageText)) {
        return false;
    }
    puzzle.moveCount = saved.moveCount;
    context.clock.gameSeconds = saved.gameSeconds;
    return PreparePlay(context, false);
}

bool PreparePlay(GameContext& context, bool resetClock) {
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.history.Clear();
    if (context.puzzleRenderer != nullptr &&
        !context.puzzleRenderer->UploadPosition(puzzle.shell, puzzle.geometry)) {
        context.messageText = lockVertexBufferMessage;
        return false;
    }
    if (resetClock) {
        context.clock.gameSeconds = 0.0f;
    }
    // Loading and menu time is not play time.
    context.clock.AdvanceClock(true);
    for (int side = 0; side < SideCount; ++side) {
        if (puzzle.shell.FindSpace(side) != -1) {
            context.view.frontSide = side;
            break;
        }
    }
    context.view.world = MatrixIdentity();
    SetInitialOrientation(context.view, context.view.world);
    puzzle.shell.ExamineAllSides(puzzle.flags);
    return true;
}

SlidesMade SlideBlock(GameContext& context, GameCommand command) {
    LoadedPuzzle& puzzle = context.puzzle;
    const auto direction = CommandToSlide(command, context.view.frontSide, context.view.upSide,
                                          context.config.options.moveSpace != 0);
    if (!direction) {
        return {};
    }
    const SpaceSlide slide{context.view.frontSide, *direction};
    SlidesMade made = MakeSlide(puzzle, slide);
    if (made.outcome != SlideOutcome::Refused) {
        puzzle.history.RecordSlide(slide);
    }
    return made;
}

SlidesMade UndoAction(GameContext& context) {
    return MakeSlides(context.puzzle, context.puzzle.history.TakeBack());
}

SlidesMade RedoAction(GameContext& context) {
    return MakeSlides(context.puzzle, context.puzzle.history.MakeAgain());
}

bool SaveGame(GameContext& context) {
    if (context.onTrial) {
        return true;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    return WriteSavedGame(CurrentSavePath(context), puzzle.currentHeader, puzzle.shell,
                          puzzle.moveCount, context.clock.gameSeconds, context.messageText);
}

void ForgetSavedGame(GameContext& context) {
    if (context.onTrial) {
        return;
    }
    DeleteSavedGame(CurrentSavePath(context));
}

void RecordBestTime(GameContext& context) {
    if (context.onTrial) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    kradin::RecordBestTime(context.bestTimes, context.gameFolder,
                           PuzzleIdText(puzzle.currentHeader), context.difficulty, puzzle.moveCount,
                           context.clock.gameSeconds);
}

const char* DifficultyName(Difficulty difficulty) {
    static constexpr std::array<const char*, 4> names = {"Easy", "Medium", "Hard", "Impossible"};
    const auto index = static_cast<std::size_t>(difficulty);
    return index < names.size() ? names[index] : names[0];
}

std::string ClockText(float gameSeconds) {
    const int hours = static_cast<int>(gameSeconds * 0.00027777778f);
    const int minutes = static_cast<int>(gameSeconds * 0.016666668f) % 60;
    const int seconds = static_cast<int>(gameSeconds) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%i:%02i:%02i", hours, minutes, seconds);
    return text;
}

} // namespace kradin
