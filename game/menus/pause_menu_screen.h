#pragma once

#include "game/play/box_screen.h"
#include "game/puzzle/solver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

// The pause menu's items, in their order.
enum class PauseItem { Options, SaveExit, Return, Solve, Restart };

// The game stands still: the clock stops, the solved box shows as a hint (when the option is
// on) and can be turned and zoomed, and a menu leads to the options, to leaving the game, or back.
// With hints on it also tells how many blocks are home and about how many slides the solver
// needs, and a fourth item has the solver play its solution.
class PauseMenuScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;

    int selected() const { return selected_; }

private:
    // A command that is not the view's; false refuses it.
    bool Act(GameCommand command);
    // A click on an item selects and confirms it; the pointer over an item selects it.
    void Clicked(int x, int y) override;
    bool PointerHovered(int x, int y) override;
    std::optional<int> ItemAt(int x, int y) const;
    void DrawScene() override;
    void Confirm();
    // The items shown: Options, Save/Exit and Return, then Solve with hints on and Restart with
    // game codes on when the game's shuffle is known.
    std::vector<PauseItem> Items() const;
    int LastItem() const;
    // The solver's account of the position shown, worked out once for each position.
    const Result<std::vector<SolverSlide>, SolveRefusal>& Solution();
    void DrawHintTexts(Interface& ui, const std::string& description);

    int selected_ = 0;
    std::vector<std::int32_t> solvedPosition_;
    std::optional<Result<std::vector<SolverSlide>, SolveRefusal>> solution_;
};

} // namespace kradin
