/*
 * Fills a settings page with one switch and the save row. Reload copies the whole media block into
 * edited_, toggling changes that copy and its shown text together, and only a confirm on the save
 * row hands the copy to SaveConfig.
 */
#include "game/menus/sound_settings_screen.h"

#include "game/play/game_context.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"

#include <array>

namespace kradin {

namespace {

// The number of entries sets the number of rows, and the last entry is the save row. Static
// storage keeps the base class's view of them valid.
constexpr std::array<const char*, 2> labels = {N_("Play sounds:"), ""};
constexpr int playSoundRow = 0;

const char* PlaySoundText(std::uint8_t playSound) {
    return FlagText(playSound, Translate("Play"), Translate("Mute"));
}

} // namespace

SoundSettingsScreen::SoundSettingsScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : SettingsScreen(ownerStack, gameContext, labels) {
    Reload();
}

void SoundSettingsScreen::Reload() {
    edited_ = context.config.media;
    SetValue(playSoundRow, PlaySoundText(edited_.playSound));
    SetValue(lastRow(), Translate(saveSettingsText));
}

void SoundSettingsScreen::TogglePlaySound() {
    ToggleFlag(edited_.playSound);
    SetValue(playSoundRow, PlaySoundText(edited_.playSound));
}

void SoundSettingsScreen::HandleRowCommand(GameCommand command) {
    switch (command) {
    case GameCommand::MoveLeft:
    case GameCommand::MoveRight:
        // With two states, left and right both toggle; on the save row they do nothing and make no
        // sound.
        if (!OnSaveRow()) {
            TogglePlaySound();
            PlayEffect(SfxConfirm);
        }
        return;
    case GameCommand::Confirm:
        if (OnSaveRow()) {
            // The confirm sound below already follows the saved setting.
            LeaveAfterSave(
                SaveConfig(context.gameFolder / configFileName, context.config, edited_));
        } else {
            TogglePlaySound();
        }
        PlayEffect(SfxConfirm);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
}

} // namespace kradin
