/*
 * Edits a copy of the stored options, one row per flag, and saves it from the last row. A table
 * ties each row to its flag and its two words, so reading, toggling and showing a row use the same
 * code for each of them. Nothing reaches the stored settings before Save, which also squares the
 * box up when rotation changes from free to steps.
 */
#include "game/menus/game_settings_screen.h"

#include "game/play/game_context.h"
#include "game/sound/sound_system.h"
#include "platform/i18n/translation.h"

#include <array>
#include <cstdint>

namespace kradin {

namespace {

// "Space" is the missing block here, not the key; the values share one context.
constexpr const char* valueContext = "game setting";

struct OptionRow {
    std::uint8_t OptionsBlock::*flag;
    const char* on;
    const char* off;
};

// In the order of the labels, whose fifth, empty one is for Save Settings. The context given to
// NC_ must match valueContext, or the translation is not found.
constexpr std::array<OptionRow, 4> optionRows = {{
    {&OptionsBlock::freeRotation, NC_("game setting", "Free"), NC_("game setting", "Step")},
    {&OptionsBlock::showSpace, NC_("game setting", "Show"), NC_("game setting", "Hide")},
    {&OptionsBlock::moveSpace, NC_("game setting", "Space"), NC_("game setting", "Blocks")},
    {&OptionsBlock::showHint, NC_("game setting", "Show"), NC_("game setting", "Hide")},
}};

constexpr std::array<const char*, 5> labels = {
    N_("Puzzle rotation:"), N_("Show space:"), N_("Move space/blocks:"), N_("Show hint:"), "",
};

} // namespace

GameSettingsScreen::GameSettingsScreen(ScreenStack& ownerStack, GameContext& gameContext)
    : SettingsScreen(ownerStack, gameContext, labels) {
    Reload();
}

void GameSettingsScreen::Reload() {
    edited_ = context.config.options;
    for (std::size_t row = 0; row < optionRows.size(); ++row) {
        const OptionRow& option = optionRows[row];
        SetValue(static_cast<int>(row),
                 TranslateIn(valueContext, FlagText(edited_.*option.flag, option.on, option.off)));
    }
    SetValue(lastRow(), Translate(saveSettingsText));
}

void GameSettingsScreen::ToggleRow(int row) {
    // Row 4 has no entry here, so callers ask OnSaveRow first.
    const OptionRow& option = optionRows[static_cast<std::size_t>(row)];
    ToggleFlag(edited_.*option.flag);
    SetValue(row, TranslateIn(valueContext, FlagText(edited_.*option.flag, option.on, option.off)));
}

void GameSettingsScreen::HandleRowCommand(GameCommand command) {
    switch (command) {
    case GameCommand::MoveLeft:
    case GameCommand::MoveRight:
        // Left and Right on the save row do nothing, without even the error sound.
        if (!OnSaveRow()) {
            ToggleRow(selected());
            PlayEffect(SfxConfirm);
        }
        return;
    case GameCommand::Confirm:
        if (OnSaveRow()) {
            Save();
        } else {
            ToggleRow(selected());
        }
        PlayEffect(SfxConfirm);
        return;
    default:
        PlayEffect(SfxError);
        return;
    }
}

void GameSettingsScreen::Save() {
    // The snap comes before the file is touched, so it happens even when the save fails.
    if (edited_.freeRotation == 0 && context.config.options.freeRotation != 0) {
        SnapBoxToStep();
    }
    LeaveAfterSave(SaveConfig(context.gameFolder / configFileName, context.config, edited_));
}

void GameSettingsScreen::SnapBoxToStep() {
    // The turn is rebuilt from the sides the view holds as up and front, not rounded from the
    // present one.
    context.view.world = SnapToStepOrientation(context.view.upSide, context.view.frontSide);
}

} // namespace kradin
