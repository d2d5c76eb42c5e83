#pragma once

#include "game/shell/screen.h"

#include <array>
#include <functional>
#include <memory>

namespace kradin {

// Which screens are active: a stack of at most eight screen ids over the screens, which
// are made once and live as long as the stack.
class ScreenStack {
public:
    using ScreenFactory = std::function<std::unique_ptr<Screen>(ScreenId, ScreenStack&)>;

    // Makes every screen in id order and starts on the main menu.
    explicit ScreenStack(const ScreenFactory& makeScreen);

    static constexpr int capacity = 8;

    // A push onto a full stack is ignored. Returns the resulting top index.
    int Push(ScreenId id);
    // Pushes the message screen, showing `message`, as Push does.
    int PushMessage(std::string message);
    // The id taken off, or None when the stack was empty.
    ScreenId Pop();
    ScreenId TopScreen() const;
    bool IsEmpty() const { return top_ < 0; }
    // How many entries the stack holds.
    int Depth() const { return top_ + 1; }

    // Hands the command to the top screen, Undo, Redo and Hint only to one that undoes moves,
    // ToggleTileNumbers only to one that shows them and ShowStatistics only to one that opens
    // them (None to any other); false once the stack is empty.
    bool Dispatch(GameCommand command);
    void RenderTop();
    // Draws the top screen when what it just did is to be shown at once.
    void RenderTopWhenOwed();
    // Whether the top screen's picture changes by itself; false when the stack is empty.
    bool TopPictureMoves() const;
    GameCommand MouseMovedTop(int centreX, int centreY, int x, int y);
    void PointerTop(const PointerEvent& event);
    // Whether hovering changed the top screen's picture; false when the stack is empty.
    bool PointerHoveredTop(int x, int y);
    // The top screen's command for a right click; None when the stack is empty.
    GameCommand RightClickCommandTop() const;
    void FocusLostTop();
    // Whether the stack holds the screen anywhere, on top or below.
    bool Holds(ScreenId id) const;

    Screen& screen(ScreenId id) { return *screens_[static_cast<std::size_t>(id)]; }

private:
    std::array<ScreenId, capacity> stack_;
    int top_ = -1;
    std::array<std::unique_ptr<Screen>, screenCount> screens_;
};

} // namespace kradin
