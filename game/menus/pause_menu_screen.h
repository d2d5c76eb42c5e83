#pragma once

#include "game/play/box_screen.h"

#include <optional>

namespace kradin {

// The game stands still: the clock stops, the solved box shows as a hint (when the option is
// on) and can be turned and zoomed, and a menu leads to the options, to leaving the game, or back.
class PauseMenuScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;

    int selected() const { return selected_; }

private:
    // A command that is not the view's; false refuses it.
    bool Act(GameCommand command);
    // A click on an item selects and confirms it; the pointer over an item selects it.
    void Clicked(int x, int y) override;
    bool PointerHovered(int x, int y) override;
    std::optional<int> ItemAt(int x, int y) const;
    void DrawScene() override;
    void Confirm();
    // Return, or with game codes Restart below it when the game's shuffle is known.
    int LastItem() const;

    int selected_ = 0;
};

} // namespace kradin
