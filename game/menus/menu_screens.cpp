/*
 * Runs the menus of fixed items: the shared MenuScreen works from a table and a Look, and the main
 * and options menus supply theirs together with Confirm and Cancel. A command goes through
 * AnswerMenuCommand, then to the subclass where the answer calls for it, and last to the sound. A
 * click sets the selection and re-enters HandleCommand as Confirm, so keys and mouse share one
 * path.
 */
#include "game/menus/main_menu_screen.h"
#include "game/menus/menu_rules.h"
#include "game/menus/options_menu_screen.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"
#include "platform/i18n/translation.h"

#include <array>

namespace kradin {

namespace {

constexpr std::array<MenuItem, 4> mainMenuItems = {{
    {N_("Select Puzzle"), ScreenId::PuzzleSelect},
    {N_("Options"), ScreenId::OptionsMenu},
    {N_("Credits"), ScreenId::Credits},
    {N_("Exit"), ScreenId::None},
}};
// The index of the entry above that opens nothing; it has to change with the table's order.
constexpr int exitItem = 3;

constexpr std::array<MenuItem, 3> optionsMenuItems = {{
    {N_("Game Settings"), ScreenId::GameSettings},
    {N_("Controller Settings"), ScreenId::ControllerSettings},
    {N_("Sound Settings"), ScreenId::SoundSettings},
}};

} // namespace

// The span only refers to the items, so the table must outlive the screen; the tables above have
// static storage.
MenuScreen::MenuScreen(ScreenStack& ownerStack, GameContext& gameContext,
                       std::span<const MenuItem> items, const Look& look)
    : GameScreen(ownerStack, gameContext), items_(items), look_(look) {}

const MenuItem& MenuScreen::SelectedItem() const {
    return items_[static_cast<std::size_t>(selected_)];
}

void MenuScreen::HandleCommand(GameCommand command) {
    const MenuAnswer answer =
        AnswerMenuCommand(selected_, static_cast<int>(items_.size()) - 1, command);
    if (answer == MenuAnswer::Confirmed) {
        Confirm();
    } else if (answer == MenuAnswer::Cancelled) {
        Cancel();
    }
    PlayEffect(MenuAnswerEffect(answer));
}

std::optional<int> MenuScreen::ItemAt(int x, int y) const {
    if (context.ui == nullptr) {
        return std::nullopt;
    }
    // Hit testing counts on from firstRect just as Draw does, so the items' rectangles must follow
    // one another in the layout's numbering.
    return RectAt(context.ui->layout(), look_.firstRect, static_cast<int>(items_.size()), x, y);
}

void MenuScreen::HandlePointer(const PointerEvent& event) {
    if (event.kind != PointerEvent::Kind::Click) {
        return;
    }
    if (const auto item = ItemAt(event.x, event.y)) {
        selected_ = *item;
        HandleCommand(GameCommand::Confirm);
    }
}

bool MenuScreen::PointerHovered(int x, int y) {
    // HoverSelects has already stored the new selection when it answers true; a pointer resting on
    // the selected item stops here without a sound.
    if (!HoverSelects(ItemAt(x, y), selected_)) {
        return false;
    }
    PlayEffect(SfxMenuSlide);
    return true;
}

void MenuScreen::Draw() {
    Interface* ui = context.ui;
    if (ui == nullptr) {
        return;
    }
    ui->BeginInterfacePass();
    // The bars are numbered in item order from firstQuad, and the bar is drawn first so that the
    // text lies over it.
    ui->DrawSkinQuad(look_.firstQuad + selected_);
    if (look_.logo) {
        ui->DrawLogo();
    }
    if (look_.heading != nullptr) {
        ui->DrawLayoutText(context.display->largeFont(), Translate(look_.heading),
                           look_.headingRect, TextCenter | TextVCenter,
                           context.display->skin().textColour);
    }
    for (int item = 0; item < static_cast<int>(items_.size()); ++item) {
        ui->DrawLayoutText(
            context.display->largeFont(), Translate(items_[static_cast<std::size_t>(item)].text),
            look_.firstRect + item, TextCenter | TextVCenter, ui->ItemColour(item == selected_));
    }
    ui->EndInterfacePass();
}

MainMenuScreen::MainMenuScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, mainMenuItems,
                 {QuadId::MainMenuBar, RectId::MainMenuRow, true}) {}

void MainMenuScreen::Confirm() {
    // An item that opens nothing closes this screen instead of pushing None.
    if (SelectedItem().opens == ScreenId::None) {
        owner.Pop();
    } else {
        owner.Push(SelectedItem().opens);
    }
}

void MainMenuScreen::Cancel() {
    // Confirm is still needed afterwards, so Cancel alone does not close this screen.
    Select(exitItem);
}

OptionsMenuScreen::OptionsMenuScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : MenuScreen(ownerStack, gameContext, optionsMenuItems,
                 {QuadId::WideBar, RectId::WideRow, false}) {}

void OptionsMenuScreen::Confirm() {
    // No test for None is needed, as each entry of optionsMenuItems names a screen.
    owner.Push(SelectedItem().opens);
}

void OptionsMenuScreen::Cancel() {
    owner.Pop();
}

} // namespace kradin
