#pragma once

#include "game/menus/menu_rules.h"
#include "game/play/game_screen.h"
#include "platform/i18n/translation.h"
#include "platform/result/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kradin {

// A settings page: rows of a label and a value, five shown at a time, the last row
// "Save Settings". The page edits a private copy of one block of the settings record, which
// reaches the record and config.ini only through Save Settings; Cancel drops it. A click on a row
// selects it and confirms it there, the pointer over a row selects it, and the wheel or a click
// on the arrows scrolls the rows.
class SettingsScreen : public GameScreen {
public:
    void HandleCommand(GameCommand command) final;
    void HandlePointer(const PointerEvent& event) final;
    bool PointerHovered(int x, int y) final;
    void Draw() final;
    bool PictureMoves() const final { return false; }

    int selected() const { return list_.selected; }
    int top() const { return list_.top; }
    const std::string& value(int row) const { return values_[static_cast<std::size_t>(row)]; }

protected:
    SettingsScreen(ScreenStack& ownerStack, GameContext& gameContext,
                   std::span<const char* const> labels);

    // Every command but None, the moves through the rows and Cancel.
    virtual void HandleRowCommand(GameCommand command) = 0;
    // Takes the edited copy and the values afresh from the settings record.
    virtual void Reload() = 0;

    int lastRow() const { return static_cast<int>(labels_.size()) - 1; }
    bool OnSaveRow() const { return list_.selected == lastRow(); }
    void SetValue(int row, std::string text) {
        values_[static_cast<std::size_t>(row)] = std::move(text);
    }
    void ShowRow(int row, int top);
    // After a save: back to the options menu when it was written, else the reason on the message
    // screen, over this page with its edits kept.
    void LeaveAfterSave(const Outcome<>& saved);

private:
    // The row drawn at (x, y), its label or its value, if any.
    std::optional<int> RowAt(int x, int y) const;

    std::span<const char* const> labels_;
    std::vector<std::string> values_;
    ScrollingList list_;
};

inline constexpr const char* saveSettingsText = N_("Save Settings");

// A flag's value text: `on` for any non-zero byte.
inline const char* FlagText(std::uint8_t flag, const char* on, const char* off) {
    return flag != 0 ? on : off;
}

// Flags are toggled to exactly 0 or 1, whatever non-zero byte the file held.
inline void ToggleFlag(std::uint8_t& flag) {
    flag = flag == 0 ? 1 : 0;
}

} // namespace kradin
