/*
 * Plays a kept game back on the box. WatchReplay reads and checks the file, sets the context's
 * puzzle to the shuffled start and leaves the replay in context.replayToWatch before it pushes the
 * screen. The screen takes it up at its next command, advance or draw, whichever comes first. From
 * then on idle commands measure the time passed, and Advance makes the slides now due on the
 * shared puzzle model and sets the clock, which Draw then shows.
 */
#include "game/play/replay_screen.h"

#include "formats/field_text.h"
#include "game/play/play_session.h"
#include "game/puzzle/game_code.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>

namespace kradin {

namespace {

// Doubling from 1 reaches this exactly: 1, 2, 4, 8, 16.
constexpr int fastestSpeed = 16;

// The catalogue's file of the puzzle with this identity; none when it is not in Puzzles/.
std::optional<std::size_t> CataloguePuzzle(const PuzzleCatalogue& catalogue,
                                           std::string_view puzzleId) {
    // The first match wins if two files carry the same identity.
    for (std::size_t index = 0; index < catalogue.catalogueHeaders.size(); ++index) {
        if (FieldText(catalogue.catalogueHeaders[index].puzzleId) == puzzleId) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace

// The checks run from the file to the catalogue to the slides, and nothing in the context changes
// until all three have passed.
Outcome<> WatchReplay(GameContext& context, ScreenStack& stack, const std::filesystem::path& file) {
    Result<Replay> replay = ReadReplayFile(file);
    if (!replay) {
        return replay.failure();
    }
    const std::optional<std::size_t> index = CataloguePuzzle(context.catalogue, replay->puzzleId);
    if (!index) {
        return Failure{Fault::CannotOpen,
                       std::string(Translate("Replay refused: its puzzle is not in Puzzles."))};
    }
    const PuzzleHeader& header = context.catalogue.catalogueHeaders[*index];
    if (const Outcome<ReplayRefusal> checked = CheckReplay(*replay, header); !checked) {
        return Failure{Fault::Refused, checked.message()};
    }
    // Set before loading, because the puzzle is loaded with its best time at the chosen difficulty
    // and the shuffle below uses it too.
    context.difficulty = static_cast<Difficulty>(replay->difficulty);
    if (Outcome<> loaded = LoadCataloguePuzzle(context, context.catalogue.catalogueNames[*index]);
        !loaded) {
        return loaded;
    }
    LoadedPuzzle& puzzle = context.puzzle;
    // The file in Puzzles/ may have changed since the list was read.
    if (!ShuffleFromSeed(puzzle.shell, puzzle.currentHeader, replay->spaceBlock, context.difficulty,
                         replay->seed)) {
        return Failure{Fault::Refused,
                       std::string(Translate("Replay refused: its puzzle has changed."))};
    }
    // Advance counts the moves again from here as it makes the slides.
    puzzle.moveCount = 0;
    // Watching is no game of the player's: nothing of it is kept.
    puzzle.seed.reset();
    puzzle.slides.clear();
    // Must follow the shuffle: it places the squares and turns the box from the position the model
    // holds now.
    if (Outcome<> ready = PreparePlay(context, true); !ready) {
        return ready;
    }
    // Handed over only once nothing more can fail, and before the push, so that the screen finds
    // it waiting.
    context.replayToWatch = std::move(*replay);
    stack.Push(ScreenId::Replay);
    return Done{};
}

// Does nothing unless a replay is waiting, so every entry point can call it first.
void ReplayScreen::TakeNewReplay() {
    if (!context.replayToWatch) {
        return;
    }
    replay_ = std::move(context.replayToWatch);
    // A moved-from optional still holds a value; without this reset the next call would take up an
    // emptied replay.
    context.replayToWatch.reset();
    next_ = 0;
    atMilliseconds_ = 0;
    speed_ = 1;
    // The first idle command then only sets the mark, so time from before this replay is not
    // played.
    lastTick_.reset();
}

// GameCommand::None serves as the tick that drives playback. Other commands leave lastTick_ alone,
// so the time around them is counted at the next tick. A command that neither the view nor Act
// takes gets the error sound.
void ReplayScreen::HandleCommand(GameCommand command) {
    TakeNewReplay();
    if (command == GameCommand::None) {
        const auto now = std::chrono::steady_clock::now();
        if (lastTick_) {
            Advance(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastTick_).count());
        }
        lastTick_ = now;
        return;
    }
    if (ChangeView(command)) {
        return;
    }
    if (!Act(command)) {
        PlayEffect(SfxError);
    }
}

bool ReplayScreen::Act(GameCommand command) {
    switch (command) {
    case GameCommand::Confirm:
    case GameCommand::MoveRight:
        // At the top speed another press changes nothing but still counts as handled.
        speed_ = std::min(speed_ * 2, fastestSpeed);
        PlayEffect(SfxMenuSlide);
        return true;
    case GameCommand::Cancel:
    case GameCommand::PauseMenu:
        // Without a replay Advance returns at once and Finished is false.
        replay_.reset();
        owner.Pop();
        PlayEffect(SfxCancel);
        return true;
    default:
        return false;
    }
}

void ReplayScreen::Advance(std::int64_t milliseconds) {
    TakeNewReplay();
    if (!replay_) {
        return;
    }
    // At speed 4, a tick of 50 ms plays 200 ms of the replay.
    atMilliseconds_ += milliseconds * speed_;
    LoadedPuzzle& puzzle = context.puzzle;
    std::vector<BlockMove> moves;
    // next_ keeps its place between calls, and the loop stops at the first slide not yet due. A
    // fast tick may make several slides, which are shown together with one sound.
    for (; next_ < replay_->slides.size() && replay_->slides[next_].milliseconds <= atMilliseconds_;
         ++next_) {
        const ReplaySlide& slide = replay_->slides[next_];
        if (const auto moved =
                puzzle.shell.Slide(slide.side, static_cast<SlideDirection>(slide.direction))) {
            moves.push_back(*moved);
            ++puzzle.moveCount;
        }
    }
    // Set even when no slide is due, so the clock runs between slides. The cap stops it at the
    // replay's length: with a length of 61500, reaching 62000 still shows 61.5 seconds.
    context.clock.gameSeconds =
        static_cast<float>(std::min(atMilliseconds_, replay_->Milliseconds())) / 1000.0f;
    if (moves.empty()) {
        return;
    }
    puzzle.shell.UpdateWholeSides(puzzle.flags);
    // A move was made, so next_ is at least 1; the box faces the side of the latest slide due.
    FaceSide(replay_->slides[next_ - 1].side);
    if (PuzzleRenderer* renderer = context.puzzleRenderer) {
        renderer->ShowSlides(puzzle.spaceBlock(), moves);
    }
    // Calls after the last slide make no moves and return earlier, so the win sound plays once.
    PlayEffect(Finished() ? SfxPuzzleWin : SfxPuzzleSlide);
}

void ReplayScreen::FaceSide(int side) {
    BoxView& view = context.view;
    // Leaves the box as the viewer has turned it while the slides stay on the side in front.
    if (view.frontSide == side) {
        return;
    }
    // Upright, as play starts with the side of the space: the slides are seen where they are
    // made.
    view.frontSide = side;
    view.world = MatrixIdentity();
    SetInitialOrientation(view, view.world);
}

void ReplayScreen::DrawScene() {
    DrawPlayedBox({});
}

void ReplayScreen::Draw() {
    TakeNewReplay();
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    Font& font = context.display->smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = context.display->skin().textColour;
    ui->BeginInterfacePass();
    DrawMovesPanel(*ui);
    ui->DrawSkinQuad(QuadId::InfoPanel);
    for (int side = 0; side < SideCount; ++side) {
        const bool whole = puzzle.flags.sideWhole[static_cast<std::size_t>(side)] != 0;
        // Each side has two neighbouring quads, whole first: side 3 uses offset 6 when whole and 7
        // when not.
        ui->DrawSkinQuad(QuadId::SideMark + (2 * side + (whole ? 0 : 1)));
    }
    ui->DrawSkinQuad(QuadId::MenuPanel);
    ui->DrawSkinQuad(QuadId::Caption);
    ui->EndInterfacePass();
    ui->DrawLayoutText(font, Translate("Replay\n") + ClockText(context.clock.gameSeconds),
                       RectId::Time, centred, colour);
    const std::string state =
        Finished() ? std::string(Translate("Replay finished: the box is solved\nEsc: back"))
                   : Filled(Translate("Replay at %s times its pace\nEnter: faster, Esc: stop"),
                            {std::to_string(speed_)});
    ui->DrawLayoutText(font, state, RectId::Caption, centred, colour);
}

} // namespace kradin
