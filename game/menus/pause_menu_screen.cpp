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

#include <algorithm>
#include <array>
#include <string>

namespace kradin {

namespace {

constexpr std::array<const char*, 4> pauseItems = {"Options", "Save/Exit", "Return", "Restart"};
constexpr int returnItem = 2;
constexpr int restartItem = 3;

// The rows of `count` items, the three of the layout's menu buttons shared out among them.
LayoutRect ItemRect(const ScreenLayout& layout, int item, int count) {
    const LayoutRect& first = layout.rects[static_cast<std::size_t>(RectId::MenuButton)];
    const LayoutRect& last = layout.rects[static_cast<std::size_t>(RectId::MenuButton + 2)];
    const int height = last.bottom - first.top;
    return {first.left, first.top + height * item / count, first.right,
            first.top + height * (item + 1) / count};
}

} // namespace

int PauseMenuScreen::LastItem() const {
    return context.preferences.gameCodes && context.puzzle.seed ? restartItem : returnItem;
}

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
    selected_ = std::min(selected_, LastItem());
    const MenuAnswer answer = AnswerMenuCommand(selected_, LastItem(), command);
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
    const int count = LastItem() + 1;
    if (count == returnItem + 1) {
        return RectAt(context.ui->layout(), RectId::MenuButton, count, x, y);
    }
    for (int item = 0; item < count; ++item) {
        if (ItemRect(context.ui->layout(), item, count).Contains(x, y)) {
            return item;
        }
    }
    return std::nullopt;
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
    case restartItem:
        if (const Outcome<> restarted = RestartGame(context); restarted) {
            owner.Pop();
        } else {
            owner.PushMessage(restarted.message());
        }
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
    const int count = LastItem() + 1;
    const bool layoutRows = count == returnItem + 1;
    // The skin's selection bars fit the layout's three rows; of four rows the selected one is
    // marked by arrows, in the colour of the text on the panel.
    ui->DrawSkinQuad(QuadId::InfoPanelAlternative);
    ui->DrawSkinQuad(QuadId::MenuPanelAlternative);
    if (layoutRows) {
        ui->DrawSkinQuad(QuadId::MenuButton + selected_);
    }
    ui->DrawSkinQuad(QuadId::Caption);
    ui->DrawSkinQuad(QuadId::Title);
    for (int item = 0; item < count; ++item) {
        const char* text = pauseItems[static_cast<std::size_t>(item)];
        const std::uint32_t itemColour = ui->ItemColour(item == selected_);
        if (layoutRows) {
            ui->DrawLayoutText(font, text, RectId::MenuButton + item, centred, itemColour);
            continue;
        }
        const LayoutRect row = ItemRect(ui->layout(), item, count);
        const std::string shown = item == selected_ ? std::string("> ") + text + " <" : text;
        display.DrawText(font, shown, {row.left, row.top, row.right, row.bottom}, centred, colour);
    }
    DrawBestTimeAndDifficulty(*ui);
    const PuzzleHeader& header = context.puzzle.currentHeader;
    std::string caption(FieldText(header.description));
    if (const auto code = CurrentGameCode(context); code && context.preferences.gameCodes) {
        caption += "\nGame code " + *code;
    }
    ui->DrawLayoutText(font, caption, RectId::Caption, centred | TextWordBreak, colour);
    ui->DrawLayoutText(display.largeFont(), FieldText(header.name), RectId::Title,
                       centred | TextWordBreak, colour);
    ui->EndInterfacePass();
}

} // namespace kradin
