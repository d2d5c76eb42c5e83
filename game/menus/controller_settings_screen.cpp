/*
 * Edits a copy of the stored controls and writes it back only from the Save Settings row. Confirm
 * on a command's row turns on key capture, the next key press arrives as RawKey and is bound to
 * the row still selected, and another command holding that key is marked invalid. Saving looks for
 * that mark first and jumps to the command instead of writing the file. Each change to the copy
 * goes with a SetValue, which keeps the shown text in step.
 */
#include "game/menus/controller_settings_screen.h"

#include "game/play/game_context.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"
#include "platform/input/keys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kradin {

namespace {

constexpr std::array<const char*, 16> labels = {
    N_("Move Up:"),           N_("Move Down:"),
    N_("Move Left:"),         N_("Move Right:"),
    N_("Rotate Up:"),         N_("Rotate Down:"),
    N_("Rotate Left:"),       N_("Rotate Right:"),
    N_("Confirm:"),           N_("Cancel:"),
    N_("Pause/Menu:"),        N_("Zoom In:"),
    N_("Zoom Out:"),          N_("Flip Mouse X Axis:"),
    N_("Flip Mouse Y Axis:"), "",
};

// Rows 0 to 12 are the thirteen commands, which puts the flips on rows 13 and 14 and leaves 15,
// the empty label, for Save Settings.
constexpr int flipMouseXRow = bindableCommandCount;
constexpr int flipMouseYRow = bindableCommandCount + 1;
// The top row that shows the last five rows.
constexpr int lastTop = static_cast<int>(labels.size()) - ScrollingList::visibleRows;

// Stored in config.ini as the key's name, so only what is shown is translated.
constexpr const char* invalidKeyText = N_("Invalid key");
constexpr std::int32_t invalidKeyCode = -1;

std::uint8_t& FlipFlag(ControlsBlock& controls, int row) {
    return row == flipMouseXRow ? controls.flipMouseX : controls.flipMouseY;
}

const char* YesNo(std::uint8_t flag) {
    return FlagText(flag, Translate("Yes"), Translate("No"));
}

// Writes a name into a binding as the system's key-name call fills a 16-byte buffer: cut to 15
// characters and ended by a zero byte, the bytes after it left as they were.
void PutKeyName(KeyBinding& binding, const std::string& name) {
    const std::size_t length = std::min(name.size(), sizeof binding.keyName - 1);
    std::memcpy(binding.keyName, name.data(), length);
    binding.keyName[length] = '\0';
}

} // namespace

ControllerSettingsScreen::ControllerSettingsScreen(ScreenStack& ownerStack,
                                                   GameContext& gameContext)
    : SettingsScreen(ownerStack, gameContext, labels) {
    // Called here because a virtual call in the base constructor would not reach this class's
    // Reload.
    Reload();
}

void ControllerSettingsScreen::Reload() {
    edited_ = context.config.controls;
    for (int row = 0; row < bindableCommandCount; ++row) {
        SetValue(row, KeyBindingName(edited_.keys[row]));
    }
    SetValue(flipMouseXRow, YesNo(edited_.flipMouseX));
    SetValue(flipMouseYRow, YesNo(edited_.flipMouseY));
    SetValue(lastRow(), Translate(saveSettingsText));
}

void ControllerSettingsScreen::HandleRowCommand(GameCommand command) {
    switch (command) {
    case GameCommand::Confirm:
        ConfirmRow();
        return;
    case GameCommand::RawKey:
        BindCapturedKey();
        PlayEffect(SfxConfirm);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
}

void ControllerSettingsScreen::ConfirmRow() {
    const int row = selected();
    if (row < bindableCommandCount) {
        SetValue(row, Translate("Press new key"));
        context.keyCaptureActive = true;
    } else if (row == flipMouseXRow || row == flipMouseYRow) {
        std::uint8_t& flag = FlipFlag(edited_, row);
        ToggleFlag(flag);
        SetValue(row, YesNo(flag));
    } else {
        ValidateAndSave();
        return;
    }
    PlayEffect(SfxConfirm);
}

void ControllerSettingsScreen::BindCapturedKey() {
    context.keyCaptureActive = false;
    // The row must still be a command's, since it indexes the keys unchecked.
    const int row = selected();
    KeyBinding& binding = edited_.keys[row];
    // Keeping the low 16 bits makes the code 0 to 65535, so it can never equal invalidKeyCode.
    binding.keyCode = context.lastKeyMessage.virtualKey & 0xFFFF;
    PutKeyName(binding, KeyNameText(context.lastKeyMessage.keyData));
    SetValue(row, KeyBindingName(binding));
    // Pressing the key of row 2 while binding row 0 makes row 2 invalid; a row rebound to its own
    // key is passed over.
    for (int other = 0; other < bindableCommandCount; ++other) {
        KeyBinding& taken = edited_.keys[other];
        if (other != row && taken.keyCode == binding.keyCode) {
            PutKeyName(taken, invalidKeyText);
            SetValue(other, Translate(invalidKeyText));
            taken.keyCode = invalidKeyCode;
        }
    }
}

void ControllerSettingsScreen::ValidateAndSave() {
    for (int row = 0; row < bindableCommandCount; ++row) {
        if (edited_.keys[row].keyCode == invalidKeyCode) {
            // Shows the row at the top of the list where it can: row 4 gives top 4, but row 12
            // gives top 11, so the list does not run past its end.
            ShowRow(row, std::min(row, lastTop));
            PlayEffect(SfxError);
            return;
        }
    }
    LeaveAfterSave(SaveConfig(context.gameFolder / configFileName, context.config, edited_));
    PlayEffect(SfxConfirm);
}

} // namespace kradin
