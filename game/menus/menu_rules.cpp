/*
 * Turns menu commands, pointer hits and wheel steps into a new selection and an answer that a
 * screen can act on and sound. Nothing is remembered here: the caller owns the selection, and for
 * a long list the ScrollingList that pairs it with the first row shown. Confirm and Cancel come
 * back as answers and change nothing themselves. Wheel and arrow scrolling both end in the single
 * steps of MoveUp and MoveDown, which keep the selection inside the window.
 */
#include "game/menus/menu_rules.h"

#include "game/sound/sound_system.h"

namespace kradin {

int NavigateMenu(int selected, int last, GameCommand command) {
    if (command == GameCommand::MoveUp) {
        return selected == 0 ? last : selected - 1;
    }
    if (command == GameCommand::MoveDown) {
        return selected == last ? 0 : selected + 1;
    }
    return selected;
}

MenuAnswer AnswerMenuCommand(int& selected, int last, GameCommand command) {
    switch (command) {
    case GameCommand::None:
        return MenuAnswer::Nothing;
    case GameCommand::MoveUp:
    case GameCommand::MoveDown:
        // The answer is Moved even in a menu of one item, where wrapping round leaves the
        // selection at 0.
        selected = NavigateMenu(selected, last, command);
        return MenuAnswer::Moved;
    case GameCommand::Confirm:
        return MenuAnswer::Confirmed;
    case GameCommand::Cancel:
        return MenuAnswer::Cancelled;
    default:
        return MenuAnswer::Refused;
    }
}

bool HoverSelects(std::optional<int> item, int& selected) {
    if (!item || *item == selected) {
        return false;
    }
    selected = *item;
    return true;
}

int MenuAnswerEffect(MenuAnswer answer) {
    switch (answer) {
    case MenuAnswer::Moved:
        return SfxMenuSlide;
    case MenuAnswer::Confirmed:
        return SfxConfirm;
    case MenuAnswer::Cancelled:
        return SfxCancel;
    case MenuAnswer::Refused:
        return SfxError;
    default:
        return -1;
    }
}

void ScrollingList::MoveUp(int last) {
    if (selected == 0) {
        selected = last;
        // A list shorter than the window keeps its first row at the top.
        top = last >= visibleRows ? last - (visibleRows - 1) : 0;
        return;
    }
    --selected;
    if (selected < top) {
        --top;
    }
}

void ScrollingList::MoveDown(int last) {
    if (selected == last) {
        selected = 0;
        top = 0;
        return;
    }
    ++selected;
    // With top 0, stepping from row 4 to row 5 makes the difference 5, so top becomes 1.
    if (selected - top == visibleRows) {
        ++top;
    }
}

bool ScrollingList::Scroll(int steps, int last) {
    const int from = selected;
    // Stopping at the end before the call keeps MoveUp from wrapping round.
    for (; steps < 0 && selected > 0; ++steps) {
        MoveUp(last);
    }
    for (; steps > 0 && selected < last; --steps) {
        MoveDown(last);
    }
    return selected != from;
}

bool ScrollingList::ScrollWindow(int direction, int last) {
    if (direction == 0) {
        return false;
    }
    // With top 3 and row 5 selected, direction 1 aims at row 8: three steps down, after which top
    // is 4.
    const int comingIntoView = direction < 0 ? top - 1 : top + visibleRows;
    return Scroll(comingIntoView - selected, last);
}

int ScrollArrowAt(const ScreenLayout& layout, QuadId arrowUp, QuadId arrowDown,
                  const ScrollingList& list, int last, int x, int y) {
    if (list.MoreAbove() && QuadRect(layout, static_cast<int>(arrowUp)).Contains(x, y)) {
        return -1;
    }
    if (list.MoreBelow(last) && QuadRect(layout, static_cast<int>(arrowDown)).Contains(x, y)) {
        return 1;
    }
    return 0;
}

} // namespace kradin
