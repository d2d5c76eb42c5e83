#pragma once

#include "game/play/game_screen.h"
#include "game/render/layout.h"

#include <optional>
#include <span>

namespace kradin {

// An item of a menu: its text and the screen it opens (None when it opens none).
struct MenuItem {
    const char* text;
    ScreenId opens;
};

// A menu of a few items, each in its own layout rectangle with the selection bar behind the
// selected one: MoveUp and MoveDown move the selection round, Confirm and Cancel do what the menu
// says, and any other command is refused with the error sound. A click on an item selects and
// confirms it; the pointer over an item selects it.
class MenuScreen : public GameScreen {
public:
    struct Look {
        QuadId firstQuad; // the selection bar of item 0
        RectId firstRect; // the text rectangle of item 0
        bool logo;
        const char* heading = nullptr; // a text above the items, in its own rectangle
        RectId headingRect = RectId::WideRow;
    };
    MenuScreen(ScreenStack& ownerStack, GameContext& gameContext, std::span<const MenuItem> items,
               const Look& look);

    void HandleCommand(GameCommand command) final;
    void HandlePointer(const PointerEvent& event) final;
    bool PointerHovered(int x, int y) final;
    void Draw() final;
    bool PictureMoves() const final { return false; }

    int selected() const { return selected_; }

protected:
    virtual void Confirm() = 0;
    virtual void Cancel() = 0;
    const MenuItem& SelectedItem() const;
    void Select(int item) { selected_ = item; }
    // The item drawn at (x, y), if any.
    std::optional<int> ItemAt(int x, int y) const;

private:
    std::span<const MenuItem> items_;
    Look look_;
    int selected_ = 0;
};

} // namespace kradin
