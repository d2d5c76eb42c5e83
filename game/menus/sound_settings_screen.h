#pragma once

#include "formats/config_file.h"
#include "game/menus/settings_screen.h"

namespace kradin {

// Sound effects on or off. The rest of the media settings go back to the file as they were read.
class SoundSettingsScreen final : public SettingsScreen {
public:
    SoundSettingsScreen(ScreenStack& ownerStack, GameContext& gameContext);

    const MediaBlock& edited() const { return edited_; }

private:
    void HandleRowCommand(GameCommand command) override;
    void Reload() override;
    void TogglePlaySound();

    MediaBlock edited_{};
};

} // namespace kradin
