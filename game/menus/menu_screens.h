#pragma once

#include "game/shell/screen.h"

namespace kradin {

// The menu and settings screens that still show only the background grid.
class MainMenuScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class OptionsMenuScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class GameSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class ControllerSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class CreditsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class PuzzleSelectScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class PauseMenuScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class SoundSettingsScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};

} // namespace kradin
