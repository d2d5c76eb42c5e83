#pragma once

#include "formats/config_file.h"
#include "game/menus/settings_screen.h"

namespace kradin {

// The keys of the thirteen commands and the two mouse flips. A key is bound by pressing it:
// Confirm on a command's row captures the next key press whatever it is, and a key taken from
// another command leaves that command invalid until it is bound again; Save Settings is refused
// while any command is invalid.
class ControllerSettingsScreen final : public SettingsScreen {
public:
    ControllerSettingsScreen(ScreenStack& ownerStack, GameContext& gameContext);

    const ControlsBlock& edited() const { return edited_; }

private:
    void HandleRowCommand(GameCommand command) override;
    void Reload() override;
    void ConfirmRow();
    void BindCapturedKey();
    // Saves unless a command has no key; then that command's row is shown and selected.
    void ValidateAndSave();

    ControlsBlock edited_{};
};

} // namespace kradin
