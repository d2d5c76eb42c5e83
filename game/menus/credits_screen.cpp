/*
 * Draws the credits as a still picture and goes back on Cancel or a click. Render lays the grid,
 * then the logo through Draw, then the two texts, all between BeginFrame and EndFrame.
 */
#include "game/menus/credits_screen.h"

#include "game/play/game_context.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <cstdint>

namespace kradin {

namespace {

// A fixed colour, not one of the skin's.
constexpr std::uint32_t creditsColour = 0xFF00FF00;

} // namespace

void CreditsScreen::HandlePointer(const PointerEvent& event) {
    if (event.kind == PointerEvent::Kind::Click) {
        HandleCommand(GameCommand::Cancel);
    }
}

void CreditsScreen::HandleCommand(GameCommand command) {
    // No command at all is not a mistake, so it skips the error sound below.
    if (command == GameCommand::None) {
        return;
    }
    if (command == GameCommand::Cancel) {
        owner.Pop();
        PlayEffect(SfxCancel);
        return;
    }
    PlayEffect(SfxError);
}

bool CreditsScreen::Render() {
    if (!BeginFrame()) {
        return false;
    }
    DrawBackgroundGrid();
    // Draw opens and closes its own interface pass, so the texts come after that pass has ended.
    Draw();
    // Without an interface the frame is still ended, with the grid alone.
    if (Interface* ui = context.ui) {
        Font& font = context.display->smallFont();
        ui->DrawLayoutText(font, Translate(creditsNotice), RectId::CreditsNotice, TextWordBreak,
                           creditsColour);
        ui->DrawLayoutText(font, Translate(creditsSupport), RectId::CreditsSupport, TextWordBreak,
                           creditsColour);
    }
    return EndFrame();
}

void CreditsScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    ui->BeginInterfacePass();
    ui->DrawLogo();
    ui->EndInterfacePass();
}

} // namespace kradin
