#include "game/play/gameplay_screen.h"

#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <string>

namespace kradin {

namespace {

constexpr int movesRect = 18;
constexpr int timeRect = 19;
constexpr int statusPanelQuad = 21;
constexpr int sideMapPanelQuad = 22;
constexpr int menuPanelQuad = 23;
constexpr int sideMarkWholeQuad = 30;

} // namespace

void GameplayScreen::HandleCommand(GameCommand command) {
    LoadedPuzzle& puzzle = context.puzzle;
    if (puzzle.flags.recheckAllSides != 0) {
        puzzle.shell.UpdateWholeSides(puzzle.flags);
        puzzle.flags.recheckAllSides = 0;
    }
    command = view_.Filter(command);
    if (IsMoveCommand(command)) {
        SlideBlock(command);
    } else if (IsRotateCommand(command)) {
        view_.Rotate(context, command, [this] { Render(); });
    } else if (command == GameCommand::PauseMenu) {
        owner.Push(ScreenId::PauseMenu);
        PlayEffect(SfxMenuOpen);
    } else if (command == GameCommand::ZoomIn || command == GameCommand::ZoomOut) {
        view_.Zoom(context, command);
    } else if (command != GameCommand::None) {
        PlayEffect(SfxError);
    }
}

void GameplayScreen::SlideBlock(GameCommand command) {
    LoadedPuzzle& puzzle = context.puzzle;
    const auto direction = CommandToSlide(command, context.view.frontSide, context.view.upSide,
                                          context.config.options.moveSpace != 0);
    if (!direction) {
        return;
    }
    const std::int32_t space = puzzle.spaceBlock();
    const std::int32_t moved = puzzle.shell.Slide(context.view.frontSide, *direction);
    if (moved == -1) {
        return;
    }
    ++puzzle.moveCount;
    PlayEffect(SfxPuzzleSlide);
    puzzle.geometry.ApplySlide(space, moved);
    UploadSquare(puzzle, space);
    UploadSquare(puzzle, moved);
    if (puzzle.shell.UpdateWholeSides(puzzle.flags)) {
        Complete();
    }
}

void GameplayScreen::Complete() {
    PlayEffect(SfxPuzzleWin);
    RecordBestTime(context);
    owner.Push(ScreenId::Completion);
}

bool GameplayScreen::Render() {
    AdvanceClock(false);
    if (!BeginFrame()) {
        return false;
    }
    LoadedPuzzle& puzzle = context.puzzle;
    puzzle.geometry.PulseSpace(puzzle.spaceBlock());
    UploadSquare(puzzle, puzzle.spaceBlock());
    DrawBackgroundGrid();
    DrawBox(*context.display, puzzle, context.config.options.showSpace != 0);
    Draw();
    if (Interface* ui = context.ui) {
        ui->DrawLayoutText(context.display->smallFont(),
                           "Time\n" + ClockText(context.clock.gameSeconds), timeRect,
                           TextCenter | TextVCenter, context.display->skin().textColour);
    }
    return EndFrame();
}

GameCommand GameplayScreen::MouseMoved(int centreX, int centreY, int x, int y) {
    return view_.MouseMoved(context, centreX, centreY, x, y);
}

void GameplayScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    const LoadedPuzzle& puzzle = context.puzzle;
    ui->BeginInterfacePass();
    ui->DrawSkinQuad(statusPanelQuad);
    ui->DrawLayoutText(context.display->smallFont(), "Moves\n" + std::to_string(puzzle.moveCount),
                       movesRect, TextCenter | TextVCenter, context.display->skin().textColour);
    ui->DrawSkinQuad(sideMapPanelQuad);
    for (int side = 0; side < SideCount; ++side) {
        const bool whole = puzzle.flags.sideWhole[static_cast<std::size_t>(side)] != 0;
        ui->DrawSkinQuad(sideMarkWholeQuad + 2 * side + (whole ? 0 : 1));
    }
    ui->DrawSkinQuad(menuPanelQuad);
    ui->EndInterfacePass();
}

} // namespace kradin
