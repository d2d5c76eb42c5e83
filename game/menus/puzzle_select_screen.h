#pragma once

#include "game/menus/menu_rules.h"
#include "game/play/game_screen.h"

#include <string>

namespace kradin {

// The list of puzzles: choose one and a difficulty, see its size and best time, and start it
// (or the saved game of it, through the continue prompt). A click on a row starts its puzzle; the
// wheel scrolls the list.
class PuzzleSelectScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    void HandlePointer(const PointerEvent& event) override;
    void Draw() override;
    // The best time shown is refreshed by the first None after a game.
    bool PictureMoves() const override { return false; }

    int selected() const { return list_.selected; }
    int top() const { return list_.top; }
    const std::string& bestTimeText() const { return bestTimeText_; }

private:
    void RefreshBestTime();
    void StartSelectedPuzzle();

    ScrollingList list_;
    std::string bestTimeText_;
    // A finished game may have set a new best time: refreshed on the next command.
    bool bestTimeStale_ = true;
};

} // namespace kradin
