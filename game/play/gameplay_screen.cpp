/*
 * Turns commands, clicks and frame ticks into slides of the puzzle and shows their effect.
 * HandleCommand settles running help and animation, lets the view take its commands and passes the
 * rest to Act. Whatever makes slides hands its result to Show, which updates the renderer, the
 * sound and the animation and ends a solved game through Complete. The None command serves as the
 * tick that moves a played solution on. Keys, clicks, hints and solutions share one animation, so
 * each path decides whether to finish it first or to join it.
 */
#include "game/play/gameplay_screen.h"

#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/hint_mark.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <array>
#include <string>

namespace kradin {

namespace {

// The commands after which the hint still stands: the box turned or zoomed to see it, or its
// tile numbers shown.
bool KeepsHint(GameCommand command) {
    // Hint itself must be in this list: the second press makes the slide held in hint_, which
    // StopHelp would already have cleared. None is here because otherwise the next tick would wipe
    // the hint.
    return command == GameCommand::None || command == GameCommand::Hint ||
           command == GameCommand::ToggleTileNumbers || IsRotateCommand(command) ||
           command == GameCommand::ZoomIn || command == GameCommand::ZoomOut;
}

} // namespace

void GameplayScreen::HandleCommand(GameCommand command) {
    if (command == GameCommand::None) {
        PlaySolution();
    } else if (solving_.Running()) {
        // Any key stops the solution, and does nothing else: the game goes on from there.
        StopHelp();
        return;
    }
    // A command during a slide's animation ends it at once, so that nothing waits or reorders.
    if (command != GameCommand::None) {
        animation_.Finish();
    }
    if (!KeepsHint(command)) {
        StopHelp();
    }
    if (ChangeView(command) || command == GameCommand::None) {
        return;
    }
    if (!Act(command)) {
        PlayEffect(SfxError);
    }
}

void GameplayScreen::StopHelp() {
    hint_.reset();
    hintMark_.Clear();
    solving_.Stop();
}

// The first press asks the solver and marks the box, the second makes the marked slide. With hints
// switched off the key does nothing, without the error sound.
void GameplayScreen::Hint() {
    if (!context.preferences.hints) {
        return;
    }
    if (hint_) {
        // Copied because StopHelp resets hint_, and the mark has to go before the slide changes
        // the box under it.
        const SolverSlide slide = *hint_;
        StopHelp();
        Show(SolverSlideAction(context, slide));
        return;
    }
    const Result<SolverSlide, SolveRefusal> hint = SolverHint(context.puzzle.shell);
    if (!hint) {
        PlayEffect(SfxError);
        return;
    }
    // Seeing a hint is enough to make the game a helped one, even if the player never makes the
    // slide.
    context.helpUsed = true;
    hint_ = *hint;
    hintMark_.Show(context.puzzle.shell, context.puzzle.geometry, hint->side, hint->direction);
}

void GameplayScreen::PlaySolution() {
    if (context.solutionToPlay) {
        StopHelp();
        context.helpUsed = true;
        solving_.Start(std::move(*context.solutionToPlay), SlideAnimation::Clock::now());
        // Moving the vector out leaves the optional engaged, so without this reset every later
        // tick would start the playback again with whatever was left in it.
        context.solutionToPlay.reset();
    }
    const std::span<const SolverSlide> due = solving_.Due(SlideAnimation::Clock::now());
    // Due returns a view into the playback's own vector, which Stop empties, so the slides are
    // copied before they are played.
    const std::vector<SolverSlide> slides(due.begin(), due.end());
    // After a slow frame several slides can be due at once. Each one ends the animation of the
    // slide before it, so they are made in order and only the last is still moving.
    for (const SolverSlide& slide : slides) {
        animation_.Finish();
        Show(SolverSlideAction(context, slide));
        // A slide that solves the puzzle pushes the completion screen, and the rest of the
        // solution must not disturb the finished box.
        if (owner.TopScreen() != ScreenId::Gameplay) {
            solving_.Stop();
            return;
        }
    }
}

// Returning true means the command was understood, not that something moved: a slide with no block
// to move is still accepted, and only unknown commands earn the error sound.
bool GameplayScreen::Act(GameCommand command) {
    if (IsMoveCommand(command)) {
        Show(SlideBlock(context, command));
        return true;
    }
    if (command == GameCommand::Hint) {
        Hint();
        return true;
    }
    if (IsHistoryCommand(command)) {
        // With nothing to take back or make again, nothing happens, not even the error sound.
        Show(command == GameCommand::Undo ? UndoAction(context) : RedoAction(context));
        return true;
    }
    if (command == GameCommand::ToggleTileNumbers) {
        tileNumbersShown_ = !tileNumbersShown_;
        return true;
    }
    if (command == GameCommand::PauseMenu) {
        owner.Push(ScreenId::PauseMenu);
        PlayEffect(SfxMenuOpen);
        return true;
    }
    return false;
}

void GameplayScreen::FocusLost() {
    // Ended here so that no slide is left half way under the pause menu.
    animation_.Finish();
    owner.Push(ScreenId::PauseMenu);
}

// The model has already changed when this is called; it only brings the picture and sound into
// line. Completion comes last, so that the final slide is drawn and heard like the others before
// another screen goes on top.
void GameplayScreen::Show(const SlidesMade& made) {
    if (made.outcome == SlideOutcome::Refused) {
        return;
    }
    if (PuzzleRenderer* renderer = context.puzzleRenderer) {
        renderer->ShowSlides(context.puzzle.spaceBlock(), made.moves);
    }
    PlayEffect(SfxPuzzleSlide);
    Animate(made.moves);
    if (made.outcome == SlideOutcome::Completed) {
        Complete();
    }
}

void GameplayScreen::Clicked(int x, int y) {
    // Stopping the help first also lets a click on the menu panel open the menu during a played
    // solution. HandleCommand would otherwise spend that command on stopping the solution.
    StopHelp();
    if (context.ui != nullptr &&
        context.ui->layout().rects[static_cast<std::size_t>(RectId::MenuPanel)].Contains(x, y)) {
        HandleCommand(GameCommand::PauseMenu);
        return;
    }
    const std::optional<SideCell> cell = FacingCellAt(x, y);
    if (!cell) {
        return;
    }
    const std::vector<GameCommand> commands = CommandsTowardSpace(
        context.puzzle.shell, context.view, context.config.options.moveSpace != 0, *cell);
    if (commands.empty()) {
        PlayEffect(SfxError);
        return;
    }
    SlideTowardSpace(commands);
}

std::optional<SideCell> GameplayScreen::FacingCellAt(int x, int y) const {
    Display* display = context.display;
    if (display == nullptr) {
        return std::nullopt;
    }
    const Matrix worldViewProjection =
        MatrixMultiply(WorldViewMatrix(context.view), display->projection());
    const LoadedPuzzle& puzzle = context.puzzle;
    return PickSideCell(puzzle.shell, puzzle.geometry, context.view.frontSide, worldViewProjection,
                        display->skin().boxViewport, static_cast<float>(x), static_cast<float>(y));
}

void GameplayScreen::SlideTowardSpace(const std::vector<GameCommand>& commands) {
    // BeginAction and EndAction bracket the slides that SlideBlock records, so that one undo takes
    // back the whole click. Leaving the loop early must still reach EndAction, which is why it
    // breaks and does not return.
    MoveHistory& history = context.puzzle.history;
    history.BeginAction();
    animation_.Finish();
    for (const GameCommand command : commands) {
        if (owner.TopScreen() != ScreenId::Gameplay) {
            break;
        }
        // Within the slide under way: the slides of one click move together. A step turn under
        // way takes a slide's place, as it takes a key's.
        if (!ChangeView(command)) {
            // Act is called directly because HandleCommand would finish the animation before each
            // slide, and the blocks of one click would no longer move together.
            Act(command);
        }
    }
    history.EndAction();
}

void GameplayScreen::Complete() {
    PlayEffect(SfxPuzzleWin);
    // The records are made before the push because the completion screen reads lastFinish, which
    // CountFinishedGame fills.
    RecordBestTime(context);
    CountFinishedGame(context);
    // As best times are, a replay that cannot be written is let go: the game itself is won.
    static_cast<void>(KeepReplay(context));
    owner.Push(ScreenId::Completion);
}

void GameplayScreen::Animate(std::span<const BlockMove> moves) {
    // A running animation is joined and keeps its start time; a new one reads the animation length
    // from the preferences, so a changed setting takes effect with the next separate slide.
    if (!animation_.Running()) {
        animation_ = SlideAnimation(context.preferences.slideAnimationMs);
        animation_.Start(SlideAnimation::Clock::now());
    }
    // Each block starts out back at the cell it left.
    const PuzzleGeometry& geometry = context.puzzle.geometry;
    for (const BlockMove& move : moves) {
        animation_.Add(move.block, geometry.Offset(move.to, move.from));
    }
}

void GameplayScreen::DrawScene() {
    PuzzleRenderer* renderer = context.puzzleRenderer;
    if (renderer == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    // The box is drawn first, since the numbers, the space marker and the hint mark go on top of
    // it.
    DrawPlayedBox(animation_.At(SlideAnimation::Clock::now()));
    if (tileNumbersShown_ && context.preferences.tileNumbers) {
        renderer->DrawTileNumbers(*context.display, context.view, puzzle.shell, puzzle.geometry);
    }
    // Over the numbers, so that no arrow is hidden.
    if (context.preferences.spaceMarker) {
        renderer->DrawSpaceMarker(*context.display, context.view, puzzle.shell, puzzle.geometry,
                                  context.config.options.moveSpace != 0);
    }
    hintMark_.Draw(*context.display, context.view);
}

std::optional<BoxScreen::StillPicture> GameplayScreen::StillPictureNow() const {
    // With blocks moving, or a solution about to move them, no picture can stand for the next
    // frame.
    if (animation_.Running() || solving_.Running()) {
        return std::nullopt;
    }
    // The clock goes in as text, so the value changes when the shown second does and not with
    // every fraction of it.
    return StillPicture{context.view, context.puzzle.moveCount, context.puzzle.spaceBlock(),
                        ClockText(context.clock.gameSeconds)};
}

void GameplayScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    // The panels lie side by side and the texts each within its panel, so that the panels go in
    // one draw and the texts in another.
    std::array<QuadId, 3 + SideCount> panels{QuadId::StatusPanel, QuadId::InfoPanel,
                                             QuadId::MenuPanel};
    for (int side = 0; side < SideCount; ++side) {
        const bool whole = puzzle.flags.sideWhole[static_cast<std::size_t>(side)] != 0;
        // Each side has two neighbouring quads, the whole one first. Side 2 takes SideMark + 4
        // when whole and SideMark + 5 when not, and lands in panels[5], after the three fixed
        // panels.
        panels[static_cast<std::size_t>(3 + side)] =
            QuadId::SideMark + (2 * side + (whole ? 0 : 1));
    }
    ui->BeginInterfacePass();
    ui->DrawSkinQuads(panels);
    ui->EndInterfacePass();
    if (context.preferences.sideLabels) {
        ui->DrawSideLabel(context.view.frontSide);
    }
    const std::uint32_t colour = context.display->skin().textColour;
    const std::string moves = std::string(Translate("Moves\n")) + std::to_string(puzzle.moveCount);
    const std::string time =
        std::string(Translate("Time\n")) + ClockText(context.clock.gameSeconds);
    const Display::PlacedText texts[] = {ui->LayoutText(moves, RectId::Moves, colour),
                                         ui->LayoutText(time, RectId::Time, colour)};
    context.display->DrawTexts(context.display->smallFont(), texts, TextCenter | TextVCenter);
}

} // namespace kradin
