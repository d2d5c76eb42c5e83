#pragma once

#include "formats/config_file.h"
#include "game/menus/settings_screen.h"

namespace kradin {

// The four game options: rotation (Free or Step), the space shown, what the moves move, and the
// hint while paused.
class GameSettingsScreen final : public SettingsScreen {
public:
    GameSettingsScreen(ScreenStack& ownerStack, GameContext& gameContext);

    const OptionsBlock& edited() const { return edited_; }

private:
    void HandleRowCommand(GameCommand command) override;
    void Reload() override;
    void ToggleRow(int row);
    void Save();
    // Turns the box to the quarter-turn orientation nearest its free one, so that Step mode
    // starts square to the view.
    void SnapBoxToStep();

    OptionsBlock edited_{};
};

} // namespace kradin
