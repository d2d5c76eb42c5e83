#pragma once

#include "game/play/game_context.h"

#include <string>

namespace kradin {

class ScreenStack;

inline constexpr const char* desktopWindowTitle = "Kradin";

// The title of a desktop window: the game's name, and the puzzle's in play.
std::string DesktopTitle(const std::string& puzzleName, bool inPlay);

// What a desktop window (kradin.ini's window = desktop) makes of the game: the drawing follows
// the window's size, the title names the puzzle in play, closing the window in play saves the
// game first, and the window's place is kept in kradin.ini for the next start.
class DesktopWindow final : public DesktopWindowHooks {
public:
    // The context's window, display and interface exist while this does.
    DesktopWindow(GameContext& context, const ScreenStack& stack);

    void DrawingAreaChanged() override;
    void ScreensChanged() override;

    // The window is being closed: a game in play (not completed) is saved as Save and Exit saves
    // it; what kept it from being saved is shown in a message box.
    void SaveGameInPlay();
    // Writes the window's place into kradin.ini, when it moved or took another size.
    void RememberPlace();

private:
    GameContext& context_;
    const ScreenStack& stack_;
};

} // namespace kradin
