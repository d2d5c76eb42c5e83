#pragma once

#include "game/puzzle/commands.h"
#include "game/render/layout.h"

#include <optional>

namespace kradin {

// The menu navigation rule: MoveUp and MoveDown step through items 0..last, wrapping around at
// both ends. Other commands leave the selection as it is.
int NavigateMenu(int selected, int last, GameCommand command);

// What a menu makes of a command, and the sound it answers with.
enum class MenuAnswer { Nothing, Moved, Confirmed, Cancelled, Refused };

// The rule every menu shares: None does nothing, MoveUp and MoveDown move the selection round,
// Confirm and Cancel are for the menu to act on, and anything else is refused.
MenuAnswer AnswerMenuCommand(int& selected, int last, GameCommand command);

// The rule of the pointer over a menu: the item under it becomes the selection. False when there
// is none there or it is already selected, so that nothing is sounded or drawn anew.
bool HoverSelects(std::optional<int> item, int& selected);

// The effect (SoundEffect) that goes with an answer; -1 for none.
int MenuAnswerEffect(MenuAnswer answer);

// The scrolling window rule of the lists that show five rows at a time: `top` is the first row
// shown, and the selection always lies within the five rows from it.
struct ScrollingList {
    static constexpr int visibleRows = 5;
    int selected = 0;
    int top = 0;

    void MoveUp(int last);
    void MoveDown(int last);
    // Moves the selection `steps` rows down (up when negative) without wrapping round; false when
    // it was already at that end.
    bool Scroll(int steps, int last);
    // Moves the window one row up (`direction` -1) or down (1), selecting the row that comes
    // into view; false when it was already at that end.
    bool ScrollWindow(int direction, int last);
    // Whether the arrows that say more rows lie above, or below, are shown.
    bool MoreAbove() const { return top > 0; }
    bool MoreBelow(int last) const { return top + visibleRows <= last; }
};

// Which way a click at (x, y) on a list's scroll arrows scrolls it: -1 on the arrow up, 1 on the
// arrow down, 0 anywhere else and on an arrow that is not shown.
int ScrollArrowAt(const ScreenLayout& layout, QuadId arrowUp, QuadId arrowDown,
                  const ScrollingList& list, int last, int x, int y);

} // namespace kradin
