/*
 * Creates one object per screen id and keeps a stack of ids that index them, so pushing and
 * popping change which screen is active without making or destroying any. Commands, frames and
 * mouse events go to the top entry; on an empty stack they do nothing or give a neutral answer.
 */
#include "game/shell/screen_stack.h"

#include <algorithm>

namespace kradin {

ScreenStack::ScreenStack(const ScreenFactory& makeScreen) {
    stack_.fill(ScreenId::None);
    for (int id = 0; id < screenCount; ++id) {
        // The factory gets this stack half built: later ids are still null and nothing is on top,
        // so a screen's constructor may keep the reference but not use those entries.
        screens_[static_cast<std::size_t>(id)] = makeScreen(static_cast<ScreenId>(id), *this);
    }
    Push(ScreenId::MainMenu);
}

int ScreenStack::Push(ScreenId id) {
    // The top index runs from 0 to 7, so a ninth entry is dropped and 7 is returned.
    if (top_ < capacity - 1) {
        ++top_;
        stack_[static_cast<std::size_t>(top_)] = id;
    }
    return top_;
}

int ScreenStack::PushMessage(std::string message) {
    // There is one message screen object, so a new text goes to it even when it is already on the
    // stack.
    screen(ScreenId::Message).ShowMessage(std::move(message));
    return Push(ScreenId::Message);
}

ScreenId ScreenStack::Pop() {
    if (IsEmpty()) {
        return ScreenId::None;
    }
    // Only the index moves; the old id stays in the array, which is why Holds searches just the
    // first Depth() entries.
    return stack_[static_cast<std::size_t>(top_--)];
}

ScreenId ScreenStack::TopScreen() const {
    return IsEmpty() ? ScreenId::None : stack_[static_cast<std::size_t>(top_)];
}

namespace {

// Whether a screen hears a command that only some screens take.
bool Takes(const Screen& screen, GameCommand command) {
    if (IsPlayOnlyCommand(command)) {
        return screen.UndoesMoves();
    }
    if (command == GameCommand::ToggleTileNumbers) {
        return screen.ShowsTileNumbers();
    }
    if (command == GameCommand::ShowStatistics) {
        return screen.OpensStatistics();
    }
    if (command == GameCommand::EnterGameCode) {
        return screen.TakesGameCodes();
    }
    return true;
}

} // namespace

bool ScreenStack::Dispatch(GameCommand command) {
    if (!IsEmpty()) {
        Screen& top = screen(TopScreen());
        // A command the screen does not take still arrives as None, so its tick is not lost.
        top.HandleCommand(Takes(top, command) ? command : GameCommand::None);
    }
    // Asked again afterwards, since a screen can pop itself through its owner while handling the
    // command.
    return !IsEmpty();
}

void ScreenStack::RenderTop() {
    if (!IsEmpty()) {
        screen(TopScreen()).Render();
    }
}

void ScreenStack::RenderTopWhenOwed() {
    if (!IsEmpty() && screen(TopScreen()).TakeFrameOwed()) {
        screen(TopScreen()).Render();
    }
}

bool ScreenStack::TopPictureMoves() const {
    return !IsEmpty() && screens_[static_cast<std::size_t>(TopScreen())]->PictureMoves();
}

GameCommand ScreenStack::MouseMovedTop(int centreX, int centreY, int x, int y) {
    if (IsEmpty()) {
        return GameCommand::None;
    }
    return screen(TopScreen()).MouseMoved(centreX, centreY, x, y);
}

void ScreenStack::PointerTop(const PointerEvent& event) {
    if (!IsEmpty()) {
        screen(TopScreen()).HandlePointer(event);
    }
}

bool ScreenStack::PointerHoveredTop(int x, int y) {
    return !IsEmpty() && screen(TopScreen()).PointerHovered(x, y);
}

GameCommand ScreenStack::RightClickCommandTop() const {
    return IsEmpty() ? GameCommand::None
                     : screens_[static_cast<std::size_t>(TopScreen())]->RightClickCommand();
}

void ScreenStack::FocusLostTop() {
    if (!IsEmpty()) {
        screens_[static_cast<std::size_t>(TopScreen())]->FocusLost();
    }
}

bool ScreenStack::Holds(ScreenId id) const {
    return std::find(stack_.begin(), stack_.begin() + Depth(), id) != stack_.begin() + Depth();
}

} // namespace kradin
