/*
 * Carries a game from loading through play to its end, all on one GameContext. A puzzle is loaded
 * first; a new, restarted or continued game then goes through PreparePlay, and after that slides
 * pass through MakeSlide, which counts them and keeps them for the replay. The seed ties
 * restarting, game codes and replays together: a continued game has no seed and gets none of the
 * three. The onTrial and helpUsed flags limit what is kept on disk, so they must be right before a
 * game is saved or recorded.
 */
#include "game/play/play_session.h"

#include "formats/field_text.h"
#include "game/play/game_context.h"
#include "game/play/play_help.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace kradin {

namespace {

// Without a display nothing is drawn, so a puzzle cannot be made ready to play; nothing is shown
// either, so there is nothing to tell.
const Failure<> noDisplay{Fault::Unavailable, std::string()};

bool KeepsStatistics(const GameContext& context) {
    return context.preferences.statistics && !context.onTrial;
}

GamePlayed CurrentGame(const GameContext& context, const std::string& day) {
    const PuzzleHeader& header = context.puzzle.currentHeader;
    return {PuzzleIdText(header), context.difficulty, FieldText(header.name), day};
}

// Play time counted for this sitting alone: a game continued at 300 seconds and now at 420 gives
// 120, since the first 300 belong to earlier sittings.
std::int32_t SittingSeconds(const GameContext& context) {
    return WholeSeconds(context.clock.gameSeconds - context.sittingStartSeconds);
}

// Statistics are a record kept for the player's interest: a folder that cannot be written
// keeps them in memory for the next write.
void KeepStatistics(const GameContext& context) {
    static_cast<void>(WriteStatistics(context.gameFolder, context.statistics));
}

void CountNewGame(GameContext& context) {
    if (!KeepsStatistics(context)) {
        return;
    }
    CountGameStarted(context.statistics, CurrentGame(context, DayText(context.calendarTime())));
    KeepStatistics(context);
}

// The clock never runs backwards in a replay, whatever a clock held to its range gives.
std::int64_t LastSlideTime(const LoadedPuzzle& puzzle) {
    return puzzle.slides.empty() ? 0 : puzzle.slides.back().milliseconds;
}

// A new game, or the same one again, starts from its shuffle: no slides, no help, no undo.
void BeginGame(GameContext& context, std::uint32_t seed) {
    // The shell has to be shuffled already, as this only resets what is remembered about the play.
    // The clock and the undo history are reset later, in PreparePlay.
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.seed = seed;
    puzzle.slides.clear();
    puzzle.moveCount = 0;
    puzzle.undoUsed = false;
    context.helpUsed = false;
}

// Play starts on a new game or a restart: from zero, counted as a game started.
Outcome<> PlayFromShuffle(GameContext& context) {
    if (Outcome<> prepared = PreparePlay(context, true); !prepared) {
        return prepared;
    }
    context.sittingStartSeconds = 0.0f;
    // Counted only after the preparation succeeded, so that a game that never came on screen is
    // not in the statistics.
    CountNewGame(context);
    return Done{};
}

std::filesystem::path CurrentSavePath(const GameContext& context) {
    return SaveFilePath(context.gameFolder, context.puzzle.currentFileName, context.difficulty);
}

// One slide of the model, counted, kept for the replay, and what it moved.
SlidesMade MakeSlide(GameContext& context, SpaceSlide slide, ReplayMark mark) {
    // Player slides, hints, undo and redo all come through here. It does not touch the undo
    // history: callers that make a fresh slide record it themselves, while undo and redo must not.
    LoadedPuzzle& puzzle = context.puzzle;
    const std::optional<BlockMove> moved = puzzle.shell.Slide(slide.side, slide.direction);
    if (!moved) {
        return {};
    }
    // Taking a slide back is a slide too, so undoing one after 10 moves gives 11, not 9.
    ++puzzle.moveCount;
    // Without a seed the starting position is unknown and the slides could not be replayed, so
    // none are kept.
    if (puzzle.seed) {
        const auto milliseconds =
            static_cast<std::int64_t>(std::max(0.0f, context.clock.gameSeconds) * 1000.0f);
        // A slide is never stamped earlier than the one before it: with the last at 5000 ms and
        // the clock giving 4000, it is stored as 5000. Once the solver has helped, every later
        // slide is marked as a hint, whatever mark the caller passed.
        puzzle.slides.push_back({std::max(milliseconds, LastSlideTime(puzzle)), slide.side,
                                 static_cast<std::int32_t>(slide.direction),
                                 context.helpUsed ? ReplayMark::Hint : mark});
    }
    const bool whole = puzzle.shell.UpdateWholeSides(puzzle.flags);
    return {whole ? SlideOutcome::Completed : SlideOutcome::Moved, {*moved}};
}

// Makes the slides of an action (taken back or made again) one after the other.
SlidesMade MakeSlides(GameContext& context, const MoveHistory::Action& slides) {
    // The outcome is that of the last slide that moved, so a box that is whole only part way
    // through the action does not count as completed. The moves of all the slides are gathered, so
    // that they can be shown together.
    SlidesMade result;
    for (const SpaceSlide& slide : slides) {
        const SlidesMade made = MakeSlide(context, slide, ReplayMark::Undo);
        if (made.outcome != SlideOutcome::Refused) {
            result.outcome = made.outcome;
            result.moves.insert(result.moves.end(), made.moves.begin(), made.moves.end());
        }
    }
    return result;
}

} // namespace

Outcome<> LoadPuzzle(gpu::Device& device, const std::filesystem::path& path,
                     const std::string& fileName, RandomSource& random, LoadedPuzzle& puzzle,
                     PuzzleRenderer& renderer) {
    const PuzzleReadResult read = ReadPuzzleForGame(path);
    if (!read) {
        if (read.kind() == PuzzleReadError::CannotOpen) {
            return Failure{Fault::CannotOpen, cannotOpenPuzzleMessage};
        }
        return Failure{Fault::Damaged, damagedPuzzleFile};
    }
    // The new puzzle and renderer are built on the side and take over only when every step has
    // succeeded. On a failure the caller's puzzle and renderer still hold what they held before.
    PuzzleRenderer madeRenderer;
    if (Outcome<> textures = madeRenderer.CreateTextures(device, read->sidePictures); !textures) {
        return textures;
    }
    std::optional<LoadedPuzzle> made = BuildLoadedPuzzle(read->header, fileName, random);
    if (!made) {
        return Failure{Fault::Damaged, damagedPuzzleFile};
    }
    // The old renderer's pulse is handed on to the new one, so this has to come before the old one
    // is released and replaced.
    if (Outcome<> buffers =
            madeRenderer.CreateBuffers(device, made->shell, made->geometry, renderer.pulse());
        !buffers) {
        return buffers;
    }
    puzzle = std::move(*made);
    renderer.Release(device);
    renderer = std::move(madeRenderer);
    return Done{};
}

Outcome<> LoadCataloguePuzzle(GameContext& context, const std::string& fileName) {
    if (context.display == nullptr || context.puzzleRenderer == nullptr) {
        return noDisplay;
    }
    LoadedPuzzle& puzzle = context.puzzle;
    if (Outcome<> loaded =
            LoadPuzzle(context.display->device(), context.gameFolder / puzzleFolderName / fileName,
                       fileName, context.random, puzzle, *context.puzzleRenderer);
        !loaded) {
        return loaded;
    }
    // Looked up for the difficulty set at this moment, so the difficulty has to be chosen before
    // the puzzle is loaded.
    puzzle.bestSeconds =
        BestSeconds(context.bestTimes, PuzzleIdText(puzzle.currentHeader), context.difficulty);
    return Done{};
}

Outcome<> LoadTrialPuzzle(GameContext& context, const std::filesystem::path& path) {
    if (context.display == nullptr || context.puzzleRenderer == nullptr) {
        return noDisplay;
    }
    if (Outcome<> loaded = LoadPuzzle(context.display->device(), path, path.filename().string(),
                                      context.random, context.puzzle, *context.puzzleRenderer);
        !loaded) {
        return loaded;
    }
    // Set only once the file has loaded. From then on saving, best times, statistics and replays
    // all pass this game by.
    context.onTrial = true;
    // No best time is looked up for a trial game.
    context.puzzle.bestSeconds = -1;
    return Done{};
}

bool HasSavedGame(const GameContext& context) {
    return SavedGameExists(CurrentSavePath(context));
}

Outcome<> StartNewGame(GameContext& context) {
    return StartSeededGame(context, static_cast<std::uint32_t>(context.calendarTime()));
}

// The puzzle must be loaded and the difficulty chosen. The shell is shuffled in place, then the
// play record is reset and the game is prepared and counted.
Outcome<> StartSeededGame(GameContext& context, std::uint32_t seed) {
    LoadedPuzzle& puzzle = context.puzzle;
    // Only a box that was never made from a puzzle file has no space to walk.
    const bool shuffled =
        context.preferences.gameCodes
            ? ShuffleFromSeed(puzzle.shell, puzzle.currentHeader,
                              SeededSpaceBlock(seed, puzzle.shell.blockCount()), context.difficulty,
                              seed)
            : ShuffleNewGame(puzzle.shell, context.difficulty, context.random, seed);
    if (!shuffled) {
        return Failure{Fault::Damaged, damagedPuzzleFile};
    }
    BeginGame(context, seed);
    return PlayFromShuffle(context);
}

Outcome<> RestartGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    if (!puzzle.seed) {
        return Failure{Fault::Refused, std::string(Translate(
                                           "A game continued from a saved game cannot restart."))};
    }
    // The space block is taken from the puzzle in play and not derived from the seed again,
    // because a game started with game codes off did not get it from SeededSpaceBlock.
    if (!ShuffleFromSeed(puzzle.shell, puzzle.currentHeader, puzzle.spaceBlock(),
                         context.difficulty, *puzzle.seed)) {
        return Failure{Fault::Damaged, damagedPuzzleFile};
    }
    BeginGame(context, *puzzle.seed);
    return PlayFromShuffle(context);
}

std::optional<std::string> CurrentGameCode(const GameContext& context) {
    const LoadedPuzzle& puzzle = context.puzzle;
    if (!puzzle.seed) {
        return std::nullopt;
    }
    return GameCodeText(
        {PuzzleTag(PuzzleIdText(puzzle.currentHeader)), context.difficulty, *puzzle.seed});
}

// Looks for the puzzle by comparing tags made from the headers read at start. The first match is
// used, and if it fails to load that failure is returned without trying the others.
Outcome<> StartGameFromCode(GameContext& context, const GameCode& code) {
    const PuzzleCatalogue& catalogue = context.catalogue;
    for (int index = 0; index < catalogue.puzzleCount(); ++index) {
        const auto at = static_cast<std::size_t>(index);
        if (PuzzleTag(PuzzleIdText(catalogue.catalogueHeaders[at])) != code.puzzleTag) {
            continue;
        }
        // Has to come before the load, which looks up the best time for this difficulty.
        context.difficulty = code.difficulty;
        if (Outcome<> loaded = LoadCataloguePuzzle(context, catalogue.catalogueNames[at]);
            !loaded) {
            return loaded;
        }
        return StartSeededGame(context, code.seed);
    }
    return Failure{Fault::CannotOpen, Translate("The puzzle of game code ") + GameCodeText(code) +
                                          Translate(" is not in Puzzles.")};
}

// Together the seed, the space block and the difficulty give the starting position, and the slides
// lead from there to the end. A continued game has no seed and so no replay.
std::optional<Replay> FinishedReplay(const GameContext& context) {
    const LoadedPuzzle& puzzle = context.puzzle;
    if (!puzzle.seed) {
        return std::nullopt;
    }
    return Replay{std::string(PuzzleIdText(puzzle.currentHeader)),
                  static_cast<std::int32_t>(context.difficulty), *puzzle.seed, puzzle.spaceBlock(),
                  puzzle.slides};
}

std::filesystem::path BestReplayPath(const std::filesystem::path& gameFolder,
                                     std::string_view puzzleId, Difficulty difficulty) {
    // One best is kept for each puzzle and difficulty: an id of "abc" on Easy gives
    // "abc-Easy-best" and the extension.
    return gameFolder / replayFolderName /
           (std::string(puzzleId) + "-" + DifficultyName(difficulty) + "-best" + replayExtension);
}

namespace {

// Whether the finished game should take the kept best's place: an unaided game, faster, or as
// fast in fewer slides. A best that cannot be read is replaced.
bool BetterThanKept(const Replay& finished, const std::filesystem::path& bestPath) {
    if (!finished.Unaided()) {
        return false;
    }
    const Result<Replay> kept = ReadReplayFile(bestPath);
    if (!kept) {
        return true;
    }
    // With equal times the slide count decides: 118 slides beat a kept 120. When both are equal
    // the kept replay stays.
    if (finished.Milliseconds() != kept->Milliseconds()) {
        return finished.Milliseconds() < kept->Milliseconds();
    }
    return finished.slides.size() < kept->slides.size();
}

} // namespace

Outcome<> KeepReplay(GameContext& context) {
    const std::optional<Replay> replay = FinishedReplay(context);
    // Nothing to keep is a success and not a failure, so callers hear only of writes that went
    // wrong.
    if (!context.preferences.replays || context.onTrial || !replay) {
        return Done{};
    }
    const std::filesystem::path folder = context.gameFolder / replayFolderName;
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the write that follows
    // fails and reports it.
    std::filesystem::create_directories(folder, error);
    // The calendar time keeps games of the same puzzle and difficulty apart, so earlier replays
    // stay beside the new one.
    const std::string name = replay->puzzleId + "-" + DifficultyName(context.difficulty) + "-" +
                             std::to_string(context.calendarTime()) + replayExtension;
    if (Outcome<> kept = WriteReplayFile(folder / name, *replay); !kept) {
        return kept;
    }
    const std::filesystem::path best =
        BestReplayPath(context.gameFolder, replay->puzzleId, context.difficulty);
    if (BetterThanKept(*replay, best)) {
        return WriteReplayFile(best, *replay);
    }
    return Done{};
}

// The puzzle must already be loaded and the difficulty set, since both name the save file and the
// header is handed to the reader. The game is not counted as a new one.
Outcome<> ContinueSavedGame(GameContext& context) {
    LoadedPuzzle& puzzle = context.puzzle;
    SavedGame saved;
    const Outcome<SavedGameError> read =
        ReadSavedGame(CurrentSavePath(context), puzzle.currentHeader, puzzle.shell, saved);
    if (!read) {
        // Only a file that cannot be opened is reported as such; every other read error counts as
        // a damaged save.
        const bool missing = read.kind() == SavedGameError::CannotOpen;
        return Failure{missing ? Fault::CannotOpen : Fault::Damaged, read.message()};
    }
    puzzle.moveCount = saved.moveCount;
    // The shuffle of a saved game is not known: it has no code and keeps no replay.
    puzzle.seed.reset();
    puzzle.slides.clear();
    puzzle.undoUsed = false;
    context.clock.gameSeconds = saved.gameSeconds;
    context.helpUsed = SavedGameWasHelped(CurrentSavePath(context));
    // The sitting starts at the saved time, so that the seconds played before are not added to the
    // statistics a second time.
    context.sittingStartSeconds = saved.gameSeconds;
    // False keeps the clock just restored from the save; true would start it from zero.
    return PreparePlay(context, false);
}

// The last step before play, for shuffled and continued games alike. It expects the shell in its
// starting position, and it clears the history because old slides would not fit that position.
Outcome<> PreparePlay(GameContext& context, bool resetClock) {
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.history.Clear();
    if (context.puzzleRenderer != nullptr) {
        if (Outcome<> uploaded =
                context.puzzleRenderer->UploadPosition(puzzle.shell, puzzle.geometry);
            !uploaded) {
            return uploaded;
        }
    }
    if (resetClock) {
        context.clock.gameSeconds = 0.0f;
    }
    // Loading and menu time is not play time.
    context.clock.AdvanceClock(true);
    // Turns the first side that holds the space towards the viewer, so that the player begins
    // where a block can move. FindSpace gives -1 for a side without it.
    for (int side = 0; side < SideCount; ++side) {
        if (puzzle.shell.FindSpace(side) != -1) {
            context.view.frontSide = side;
            break;
        }
    }
    context.view.world = MatrixIdentity();
    // The orientation is worked out from the front side and the fresh identity matrix, so both are
    // set before this call.
    SetInitialOrientation(context.view, context.view.world);
    // Sets the flags for every side once, as the position did not come from a slide; after this
    // each slide updates them through UpdateWholeSides.
    puzzle.shell.ExamineAllSides(puzzle.flags);
    return Done{};
}

SlidesMade SlideBlock(GameContext& context, GameCommand command) {
    LoadedPuzzle& puzzle = context.puzzle;
    // The same key can mean different slides as the box turns, so the direction depends on the
    // front side, the side facing up and the moveSpace option.
    const auto direction = CommandToSlide(command, context.view.frontSide, context.view.upSide,
                                          context.config.options.moveSpace != 0);
    if (!direction) {
        return {};
    }
    const SpaceSlide slide{context.view.frontSide, *direction};
    SlidesMade made = MakeSlide(context, slide, ReplayMark::Played);
    // A refused slide changed nothing, and recording it would give undo a step that never
    // happened.
    if (made.outcome != SlideOutcome::Refused) {
        puzzle.history.RecordSlide(slide);
    }
    return made;
}

SlidesMade SolverSlideAction(GameContext& context, SolverSlide slide) {
    LoadedPuzzle& puzzle = context.puzzle;
    const SpaceSlide made{slide.side, slide.direction};
    // The game is helped from this slide on, and the slide is kept as the hint's.
    context.helpUsed = true;
    SlidesMade result = MakeSlide(context, made, ReplayMark::Hint);
    if (result.outcome != SlideOutcome::Refused) {
        // Recorded like a slide of the player's, so that undo can take a hint or a step of the
        // solution back.
        puzzle.history.RecordSlide(made);
    }
    return result;
}

SlidesMade UndoAction(GameContext& context) {
    SlidesMade made = MakeSlides(context, context.puzzle.history.TakeBack());
    // With nothing to take back the game still counts as played without undo.
    if (made.outcome != SlideOutcome::Refused) {
        context.puzzle.undoUsed = true;
    }
    return made;
}

SlidesMade RedoAction(GameContext& context) {
    return MakeSlides(context, context.puzzle.history.MakeAgain());
}

Outcome<> SaveGame(GameContext& context) {
    if (context.onTrial) {
        return Done{};
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    const std::filesystem::path savePath = CurrentSavePath(context);
    // A helped game's mark goes first: whatever fails after it, no helped position is ever on
    // disk without its mark.
    if (context.helpUsed) {
        if (Outcome<> marked = MarkSavedGameHelped(savePath); !marked) {
            return marked;
        }
    }
    if (Outcome<> saved = WriteSavedGame(savePath, puzzle.currentHeader, puzzle.shell,
                                         puzzle.moveCount, context.clock.gameSeconds);
        !saved) {
        return saved;
    }
    // An old mark is removed only after the unhelped position has been written. If that write
    // fails, the helped save that may still be there keeps its mark.
    if (!context.helpUsed) {
        ForgetHelpMark(savePath);
    }
    return Done{};
}

void ForgetSavedGame(GameContext& context) {
    if (context.onTrial) {
        return;
    }
    DeleteSavedGame(CurrentSavePath(context));
    ForgetHelpMark(CurrentSavePath(context));
}

void RecordBestTime(GameContext& context) {
    // Only the solver's help costs the best time; a game with undo can still set one. UsedHelp,
    // which the statistics ask, is stricter and counts undo as well.
    if (context.onTrial || context.helpUsed) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    kradin::RecordBestTime(context.bestTimes, context.gameFolder,
                           PuzzleIdText(puzzle.currentHeader), context.difficulty, puzzle.moveCount,
                           context.clock.gameSeconds);
}

bool UsedHelp(const GameContext& context) {
    return context.puzzle.undoUsed || context.helpUsed;
}

void CountFinishedGame(GameContext& context) {
    // Cleared before the test, so that the completion screen cannot show the result of an earlier
    // game.
    context.lastFinish = {};
    if (!KeepsStatistics(context)) {
        return;
    }
    // The whole game time and the sitting's time are passed separately: a game continued at 300
    // seconds and finished at 420 took 420 but adds 120 to the time played.
    context.lastFinish =
        CountGameFinished(context.statistics, CurrentGame(context, DayText(context.calendarTime())),
                          context.puzzle.moveCount, WholeSeconds(context.clock.gameSeconds),
                          SittingSeconds(context), !UsedHelp(context));
    KeepStatistics(context);
}

void CountSittingLeft(GameContext& context) {
    if (!KeepsStatistics(context)) {
        return;
    }
    CountTimePlayed(context.statistics, CurrentGame(context, DayText(context.calendarTime())),
                    SittingSeconds(context));
    // Moving the start forward keeps seconds from being counted twice: leaving at 100 adds 100,
    // and finishing later at 130 adds only 30.
    context.sittingStartSeconds = context.clock.gameSeconds;
    KeepStatistics(context);
}

// The names are marked for translation but returned untranslated, which keeps replay file names
// the same in every language; text for the player has to go through Translate. A value outside the
// four gives Easy.
const char* DifficultyName(Difficulty difficulty) {
    static constexpr std::array<const char*, 4> names = {N_("Easy"), N_("Medium"), N_("Hard"),
                                                         N_("Impossible")};
    const auto index = static_cast<std::size_t>(difficulty);
    return index < names.size() ? names[index] : names[0];
}

std::string ClockText(float gameSeconds) {
    // The factors are 1/3600 and 1/60, and the casts drop fractions. For 3725 seconds this gives 1
    // hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05". Hours are not wrapped at 24.
    const int hours = static_cast<int>(gameSeconds * 0.00027777778f);
    const int minutes = static_cast<int>(gameSeconds * 0.016666668f) % 60;
    const int seconds = static_cast<int>(gameSeconds) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%i:%02i:%02i", hours, minutes, seconds);
    return text;
}

} // namespace kradin
