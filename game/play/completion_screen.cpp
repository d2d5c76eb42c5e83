/*
 * Shows a solved game and then leaves it: view commands still turn the box, and a leaving command
 * drops the saved game and takes two screens off the stack. Drawing reads what the finished game
 * left in the context, namely the clock, whether the solver helped and the statistics result, so
 * these must be set before this screen is pushed. The time blinks by counting interface draws, not
 * by a clock.
 */
#include "game/play/completion_screen.h"

#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

namespace kradin {

namespace {

constexpr int blinkFrames = 25;

bool LeavesTheScreen(GameCommand command) {
    return IsMoveCommand(command) || command == GameCommand::Confirm ||
           command == GameCommand::Cancel || command == GameCommand::PauseMenu;
}

} // namespace

const char* CompletionCaption(bool helped) {
    return Translate(helped ? solvedWithHelpCaption
                            : N_("Congratulations, you have completed this puzzle!"));
}

void CompletionScreen::HandleCommand(GameCommand command) {
    if (ChangeView(command) || command == GameCommand::None) {
        return;
    }
    if (!Act(command)) {
        PlayEffect(SfxError);
    }
}

bool CompletionScreen::Act(GameCommand command) {
    if (!LeavesTheScreen(command)) {
        return false;
    }
    // The save path is built from the puzzle and difficulty in the context, so the save is
    // forgotten while both still describe the finished game. The two pops take off this screen and
    // the gameplay screen that pushed it.
    ForgetSavedGame(context);
    owner.Pop();
    owner.Pop();
    PlayEffect(SfxConfirm);
    return true;
}

void CompletionScreen::Clicked(int, int) {
    HandleCommand(GameCommand::Confirm);
}

void CompletionScreen::DrawScene() {
    if (PuzzleRenderer* renderer = context.puzzleRenderer) {
        renderer->DrawHintBox(*context.display, context.view);
    }
}

// The counter runs down while the time is hidden and up while it shows. From 25 the first call
// hides and sets 24, the next 24 hide down to 0, then 25 calls show as it climbs back to 25.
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

std::string CompletionScreen::CaptionText() const {
    std::string caption = CompletionCaption(context.helpUsed);
    // CountFinishedGame makes the same test before it fills lastFinish; without it the added line
    // would describe an empty result.
    if (context.preferences.statistics && !context.onTrial) {
        caption += "\n" + FinishLine(context.lastFinish);
    }
    return caption;
}

void CompletionScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Font& font = context.display->smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = context.display->skin().textColour;
    ui->BeginInterfacePass();
    DrawMovesPanel(*ui);
    ui->DrawSkinQuad(QuadId::InfoPanelAlternative);
    ui->DrawSkinQuad(QuadId::MenuPanelAlternative);
    ui->DrawSkinQuad(QuadId::Caption);
    if (BlinkShows()) {
        ui->DrawLayoutText(font, Translate("Completed\n") + ClockText(context.clock.gameSeconds),
                           RectId::Time, centred, colour);
    }
    DrawBestTimeAndDifficulty(*ui);
    ui->DrawLayoutText(font, CaptionText(), RectId::Caption, centred | TextWordBreak, colour);
    ui->EndInterfacePass();
}

} // namespace kradin
