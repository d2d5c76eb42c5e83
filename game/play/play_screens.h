#pragma once

#include "game/shell/screen.h"

namespace kradin {

// The play screens that still show only the background grid.
class GameplayScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class CompletionScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class SaveExitPromptScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};
class ContinuePromptScreen final : public PlaceholderScreen {
    using PlaceholderScreen::PlaceholderScreen;
};

} // namespace kradin
