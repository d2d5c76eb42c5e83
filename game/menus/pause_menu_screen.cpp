#include "game/menus/pause_menu_screen.h"

#include "formats/field_text.h"
#include "game/menus/menu_rules.h"
#include "game/play/play_session.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/render/puzzle_renderer.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <array>
#include <string>

namespace kradin {

namespace {

constexpr std::array<const char*, 3> pauseItems = {"Options", "Save/Exit", "Return"};
constexpr int lastItem = 2;
} // namespace

void PauseMenuScreen::HandleCommand(GameCommand command) {
    if (ChangeView(command) || command == GameCommand::None) {
        return;
    }
    if (!Act(command)) {
        PlayEffect(SfxError);
    }
}

bool PauseMenuScreen::Act(GameCommand command) {
    // The pause key leaves the pause menu as Cancel does.
    if (command == GameCommand::PauseMenu) {
        command = GameCommand::Cancel;
    }
    const MenuAnswer answer = AnswerMenuCommand(selected_, lastItem, command);
    if (answer == MenuAnswer::Refused) {
        return false;
    }
    if (answer == MenuAnswer::Confirmed) {
        Confirm();
    } else if (answer == MenuAnswer::Cancelled) {
        owner.Pop();
    }
    PlayEffect(MenuAnswerEffect(answer));
    return true;
}

std::optional<int> PauseMenuScreen::ItemAt(int x, int y) const {
    if (context.ui == nullptr) {
        return std::nullopt;
    }
    return RectAt(context.ui->layout(), RectId::MenuButton, lastItem + 1, x, y);
}

void PauseMenuScreen::Clicked(int x, int y) {
    if (const auto item = ItemAt(x, y)) {
        selected_ = *item;
        HandleCommand(GameCommand::Confirm);
    }
}

bool PauseMenuScreen::PointerHovered(int x, int y) {
    if (!HoverSelects(ItemAt(x, y), selected_)) {
        return false;
    }
    PlayEffect(SfxMenuSlide);
    return true;
}

void PauseMenuScreen::Confirm() {
    switch (selected_) {
    case 0:
        owner.Push(ScreenId::OptionsMenu);
        break;
    case 1:
        owner.Push(ScreenId::SaveExitPrompt);
        break;
    default:
        owner.Pop();
        break;
    }
}

void PauseMenuScreen::DrawScene() {
    PuzzleRenderer* renderer = context.puzzleRenderer;
    if (renderer != nullptr && context.config.options.showHint != 0) {
        renderer->DrawHintBox(*context.display, context.view);
    }
}

void PauseMenuScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Display& display = *context.display;
    Font& font = display.smallFont();
    const unsigned centred = TextCenter | TextVCenter;
    const std::uint32_t colour = display.skin().textColour;
    ui->BeginInterfacePass();
    DrawMovesPanel(*ui);
    ui->DrawLayoutText(font, "(Paused)\n" + ClockText(context.clock.gameSeconds), RectId::Time,
                       centred, colour);
    for (QuadId quad : {QuadId::InfoPanelAlternative, QuadId::MenuPanelAlternative,
                        QuadId::MenuButton + selected_, QuadId::Caption, QuadId::Title}) {
        ui->DrawSkinQuad(quad);
    }
    for (int item = 0; item <= lastItem; ++item) {
        ui->DrawLayoutText(font, pauseItems[static_cast<std::size_t>(item)],
                           RectId::MenuButton + item, centred, ui->ItemColour(item == selected_));
    }
    DrawBestTimeAndDifficulty(*ui);
    const PuzzleHeader& header = context.puzzle.currentHeader;
    ui->DrawLayoutText(font, FieldText(header.description), RectId::Caption,
                       centred | TextWordBreak, colour);
    ui->DrawLayoutText(display.largeFont(), FieldText(header.name), RectId::Title,
                       centred | TextWordBreak, colour);
    ui->EndInterfacePass();
}

} // namespace kradin
