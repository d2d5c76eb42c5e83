/*
 * Runs the input, scrolling and drawing that settings pages share, and leaves the meaning of a row
 * to the derived page. Moves up and down and Cancel are settled here; other commands go on to
 * HandleRowCommand, and a click on a row becomes the same Confirm as a key gives. The selection
 * and the first row shown live in list_, which input and drawing both read. Values are drawn as
 * stored, so the derived page must call SetValue after each change.
 */
#include "game/menus/settings_screen.h"

#include "game/play/game_context.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

namespace kradin {

// The labels are only viewed, so their array must outlive the page. The values start as empty
// strings, and the derived constructor has to fill them, since a virtual call from here would not
// reach its Reload.
SettingsScreen::SettingsScreen(ScreenStack& ownerStack, GameContext& gameContext,
                               std::span<const char* const> labels)
    : GameScreen(ownerStack, gameContext), labels_(labels), values_(labels.size()) {}

void SettingsScreen::HandleCommand(GameCommand command) {
    switch (command) {
    case GameCommand::None:
        return;
    case GameCommand::MoveUp:
        list_.MoveUp(lastRow());
        PlayEffect(SfxMenuSlide);
        return;
    case GameCommand::MoveDown:
        list_.MoveDown(lastRow());
        PlayEffect(SfxMenuSlide);
        return;
    case GameCommand::Cancel:
        // Reload writes to this object after Pop, so the stack must not destroy the screen within
        // that call.
        owner.Pop();
        Reload();
        PlayEffect(SfxCancel);
        return;
    default:
        HandleRowCommand(command);
        return;
    }
}

std::optional<int> SettingsScreen::RowAt(int x, int y) const {
    if (context.ui == nullptr) {
        return std::nullopt;
    }
    // A row is its label and its value, side by side.
    const ScreenLayout& layout = context.ui->layout();
    const int rows = ScrollingList::visibleRows;
    auto shown = RectAt(layout, RectId::LeftListRow, rows, x, y);
    if (!shown) {
        shown = RectAt(layout, RectId::RightListRow, rows, x, y);
    }
    // On a page of 2 rows with top 0, a hit on the fourth place gives 3, which is past the
    // lastRow() of 1 and counts as no row.
    if (!shown || list_.top + *shown > lastRow()) {
        return std::nullopt;
    }
    return list_.top + *shown;
}

void SettingsScreen::HandlePointer(const PointerEvent& event) {
    // A row waiting for its new key takes nothing but the key.
    if (context.keyCaptureActive) {
        return;
    }
    if (event.kind == PointerEvent::Kind::Wheel) {
        if (list_.Scroll(-event.wheelSteps, lastRow())) {
            PlayEffect(SfxMenuSlide);
        }
        return;
    }
    if (context.ui == nullptr || event.kind != PointerEvent::Kind::Click) {
        return;
    }
    if (const auto row = RowAt(event.x, event.y)) {
        // The row must be selected before Confirm, because row commands act on the selection.
        list_.selected = *row;
        HandleCommand(GameCommand::Confirm);
        return;
    }
    const int arrow = ScrollArrowAt(context.ui->layout(), QuadId::RightArrowUp,
                                    QuadId::RightArrowDown, list_, lastRow(), event.x, event.y);
    if (list_.ScrollWindow(arrow, lastRow())) {
        PlayEffect(SfxMenuSlide);
    }
}

bool SettingsScreen::PointerHovered(int x, int y) {
    if (!HoverSelects(context.keyCaptureActive ? std::nullopt : RowAt(x, y), list_.selected)) {
        return false;
    }
    PlayEffect(SfxMenuSlide);
    return true;
}

// Nothing is clamped here: the caller must pass a row that exists and a top that keeps it in view.
void SettingsScreen::ShowRow(int row, int top) {
    list_.selected = row;
    list_.top = top;
}

void SettingsScreen::LeaveAfterSave(const Outcome<>& saved) {
    if (saved) {
        owner.Pop();
    } else {
        owner.PushMessage(saved.message());
    }
}

void SettingsScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    Font& font = context.display->smallFont();
    const std::uint32_t labelColour = context.display->skin().textColour;
    const int rowCount = lastRow() + 1;
    ui->BeginInterfacePass();
    // The bar is picked by the place on screen, not by the row: selected 6 with top 4 draws the
    // third bar.
    ui->DrawSkinQuad(QuadId::RightListBar + (list_.selected - list_.top));
    if (list_.MoreAbove()) {
        ui->DrawSkinQuad(QuadId::RightArrowUp);
    }
    if (list_.MoreBelow(lastRow())) {
        ui->DrawSkinQuad(QuadId::RightArrowDown);
    }
    for (int shown = 0; shown < ScrollingList::visibleRows; ++shown) {
        const int row = list_.top + shown;
        if (row >= rowCount) {
            break;
        }
        ui->DrawLayoutText(font, Translate(labels_[static_cast<std::size_t>(row)]),
                           RectId::LeftListRow + shown, TextVCenter, labelColour);
        ui->DrawLayoutText(font, value(row), RectId::RightListRow + shown, TextCenter | TextVCenter,
                           ui->ItemColour(row == list_.selected));
    }
    ui->EndInterfacePass();
}

} // namespace kradin
