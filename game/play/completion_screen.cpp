#include "game/play/completion_screen.h"

#include "game/play/play_session.h"
#include "game/play/saved_game.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <string>

namespace kradin {

namespace {

constexpr int statusPanelQuad = 21;
constexpr int infoPanelQuad = 24;
constexpr int menuPanelQuad = 25;
constexpr int captionQuad = 29;
constexpr int movesRect = 18;
constexpr int timeRect = 19;
constexpr int bestTimeRect = 24;
constexpr int difficultyRect = 25;
constexpr int captionRect = 29;
constexpr int blinkFrames = 25;

bool LeavesTheScreen(GameCommand command) {
    return IsMoveCommand(command) || command == GameCommand::Confirm ||
           command == GameCommand::Cancel || command == GameCommand::PauseMenu;
}

} // namespace

void CompletionScreen::HandleCommand(GameCommand command) {
    command = view_.Filter(command);
    if (LeavesTheScreen(command)) {
        DeleteSavedGame(
            SaveFilePath(context.gameFolder, context.puzzle.currentFileName, context.difficulty));
        owner.Pop();
        owner.Pop();
        PlayEffect(SfxConfirm);
    } else if (IsRotateCommand(command)) {
        view_.Rotate(context, command, [this] { Render(); });
    } else if (command == GameCommand::ZoomIn || command == GameCommand::ZoomOut) {
        view_.Zoom(context, command);
    } else if (command != GameCommand::None) {
        PlayEffect(SfxError);
    }
}

bool CompletionScreen::Render() {
    AdvanceClock(true);
    if (!BeginFrame()) {
        return false;
    }
    DrawBackgroundGrid();
    DrawHintBox(*context.display, context.puzzle);
    Draw();
    return EndFrame();
}

GameCommand CompletionScreen::MouseMoved(int centreX, int centreY, int x, int y) {
    return view_.MouseMoved(context, centreX, centreY, x, y);
}

bool CompletionScreen::BlinkShows() {
    if (completedBlink_ == 0) {
        completedBlinkOn_ = true;
    } else if (completedBlink_ == blinkFrames) {
        completedBlinkOn_ = false;
        completedBlink_ = blinkFrames - 1;
        return false;
    } else if (!completedBlinkOn_) {
        --completedBlink_;
        return false;
    }
    ++completedBlink_;
    return true;
}

void CompletionScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Font& font = context.display->smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = context.display->skin().textColour;
    const LoadedPuzzle& puzzle = context.puzzle;
    ui->BeginInterfacePass();
    ui->DrawSkinQuad(statusPanelQuad);
    ui->DrawLayoutText(font, "Moves\n" + std::to_string(puzzle.moveCount), movesRect, centred,
                       colour);
    ui->DrawSkinQuad(infoPanelQuad);
    ui->DrawSkinQuad(menuPanelQuad);
    ui->DrawSkinQuad(captionQuad);
    if (BlinkShows()) {
        ui->DrawLayoutText(font, "Completed\n" + ClockText(context.clock.gameSeconds), timeRect,
                           centred, colour);
    }
    ui->DrawLayoutText(font, BestTimeText(puzzle.bestSeconds), bestTimeRect, centred, colour);
    ui->DrawLayoutText(font, std::string("Difficulty\n") + DifficultyName(context.difficulty),
                       difficultyRect, centred, colour);
    ui->DrawLayoutText(font, "Congratulations, you have completed this puzzle!", captionRect,
                       centred | TextWordBreak, colour);
    ui->EndInterfacePass();
}

} // namespace kradin
