#pragma once

#include "game/menus/menu_rules.h"
#include "game/play/game_screen.h"

#include <optional>
#include <string>

namespace kradin {

// The list of puzzles: choose one and a difficulty, see its size and best time, and start it
// (or the saved game of it, through the continue prompt). A click on a row starts its puzzle, the
// pointer over a row selects it, and the wheel or a click on the arrows scrolls the list; a click
// on the left or right half of the difficulty steps it down or up, as Left and Right do.
class PuzzleSelectScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    void HandlePointer(const PointerEvent& event) override;
    bool PointerHovered(int x, int y) override;
    void Draw() override;
    // The best time shown is refreshed by the first None after a game.
    bool PictureMoves() const override { return false; }

    int selected() const { return list_.selected; }
    int top() const { return list_.top; }
    const std::string& bestTimeText() const { return bestTimeText_; }

private:
    void RefreshBestTime();
    void StartSelectedPuzzle();
    // With remember_difficulty, keeps the difficulty of the game being started in kradin.ini.
    void RememberDifficulty();
    // The puzzle of the row drawn at (x, y), if any.
    std::optional<int> PuzzleAt(int x, int y) const;
    // Left and Right for a click on the difficulty's left or right half; None elsewhere.
    GameCommand DifficultyStepAt(int x, int y) const;
    // When the mouse points, the arrows that show the difficulty is clicked up and down.
    void DrawDifficultyArrows();

    ScrollingList list_;
    std::string bestTimeText_;
    // A finished game may have set a new best time: refreshed on the next command.
    bool bestTimeStale_ = true;
};

} // namespace kradin
