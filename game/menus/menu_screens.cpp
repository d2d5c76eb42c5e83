#include "game/menus/main_menu_screen.h"
#include "game/menus/menu_rules.h"
#include "game/menus/options_menu_screen.h"
#include "game/render/display.h"
#include "game/render/interface.h"
#include "game/shell/game_context.h"
#include "game/shell/screen_stack.h"
#include "game/sound/sound_system.h"
#include "platform/font/font.h"

#include <array>

namespace kradin {

namespace {

struct MenuItem {
    const char* text;
    ScreenId opens; // None for the main menu's "Exit"
};

constexpr std::array<MenuItem, 4> mainMenuItems = {{
    {"Select Puzzle", ScreenId::PuzzleSelect},
    {"Options", ScreenId::OptionsMenu},
    {"Credits", ScreenId::Credits},
    {"Exit", ScreenId::None},
}};
constexpr int exitItem = 3;

constexpr std::array<MenuItem, 3> optionsMenuItems = {{
    {"Game Settings", ScreenId::GameSettings},
    {"Controller Settings", ScreenId::ControllerSettings},
    {"Sound Settings", ScreenId::SoundSettings},
}};

constexpr int lastOf(std::size_t count) {
    return static_cast<int>(count) - 1;
}

bool IsMove(GameCommand command) {
    return command == GameCommand::MoveUp || command == GameCommand::MoveDown;
}

// The selection bars and item texts of a menu: the bar behind the selected item only, each text
// centred in its rectangle in the large font.
template <std::size_t Count>
void DrawMenuItems(Interface& ui, Display& display, const std::array<MenuItem, Count>& items,
                   int selected, int firstQuad, int firstRect, bool withLogo) {
    ui.BeginInterfacePass();
    ui.DrawSkinQuad(firstQuad + selected);
    if (withLogo) {
        ui.DrawLogo();
    }
    for (int item = 0; item < static_cast<int>(Count); ++item) {
        ui.DrawLayoutText(display.largeFont(), items[static_cast<std::size_t>(item)].text,
                          firstRect + item, TextCenter | TextVCenter,
                          ui.ItemColour(item == selected));
    }
    ui.EndInterfacePass();
}

} // namespace

void MainMenuScreen::HandleCommand(GameCommand command) {
    if (command == GameCommand::None) {
        return;
    }
    if (IsMove(command)) {
        selected_ = NavigateMenu(selected_, lastOf(mainMenuItems.size()), command);
        PlayEffect(SfxMenuSlide);
    } else if (command == GameCommand::Confirm) {
        const ScreenId opens = mainMenuItems[static_cast<std::size_t>(selected_)].opens;
        if (opens == ScreenId::None) {
            owner.Pop();
        } else {
            owner.Push(opens);
        }
        PlayEffect(SfxConfirm);
    } else if (command == GameCommand::Cancel) {
        selected_ = exitItem;
        PlayEffect(SfxCancel);
    } else {
        PlayEffect(SfxError);
    }
}

void MainMenuScreen::Draw() {
    if (context.ui != nullptr) {
        DrawMenuItems(*context.ui, *context.display, mainMenuItems, selected_, 0, 0, true);
    }
}

void OptionsMenuScreen::HandleCommand(GameCommand command) {
    if (command == GameCommand::None) {
        return;
    }
    if (IsMove(command)) {
        selected_ = NavigateMenu(selected_, lastOf(optionsMenuItems.size()), command);
        PlayEffect(SfxMenuSlide);
    } else if (command == GameCommand::Confirm) {
        owner.Push(optionsMenuItems[static_cast<std::size_t>(selected_)].opens);
        PlayEffect(SfxConfirm);
    } else if (command == GameCommand::Cancel) {
        owner.Pop();
        PlayEffect(SfxCancel);
    } else {
        PlayEffect(SfxError);
    }
}

void OptionsMenuScreen::Draw() {
    if (context.ui != nullptr) {
        DrawMenuItems(*context.ui, *context.display, optionsMenuItems, selected_, 11, 9, false);
    }
}

} // namespace kradin
