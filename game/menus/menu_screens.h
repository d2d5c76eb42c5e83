#pragma once

#include "game/menus/main_menu_screen.h"
#include "game/menus/options_menu_screen.h"
#include "game/menus/pause_menu_screen.h"
#include "game/menus/prompt_screens.h"
#include "game/menus/puzzle_select_screen.h"
#include "game/shell/screen.h"

namespace kradin {

// The menu and settings screens that still show only the background grid.
class GameSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class ControllerSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class CreditsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class SoundSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};

} // namespace kradin
