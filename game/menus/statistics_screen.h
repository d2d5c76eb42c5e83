#pragma once

#include "game/menus/menu_rules.h"
#include "game/play/game_screen.h"
#include "platform/font/font.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

struct PuzzleStatistics;

// Every puzzle played, at each difficulty, with its figures, the last played first: five at a
// time, Up and Down (or the wheel) scroll, Cancel or Confirm go back to the puzzle list. The
// pointer over a row selects it. With replays kept, Confirm on a row whose puzzle has a best
// game kept watches that game instead.
class StatisticsScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    void HandlePointer(const PointerEvent& event) override;
    bool PointerHovered(int x, int y) override;
    void Draw() override;
    bool PictureMoves() const override { return false; }

    int selected() const { return list_.selected; }
    int top() const { return list_.top; }
    // The text of a row of the table, in the order shown.
    std::string RowText(int row) const;
    int RowCount() const { return static_cast<int>(context.statistics.records.size()); }

private:
    // The records, the last played first.
    std::vector<const PuzzleStatistics*> Ordered() const;
    TextRect RowRect(int visibleRow) const;
    std::optional<int> RowAt(int x, int y) const;
    // The kept best game of the selected row, when replays are on and there is one.
    std::optional<std::filesystem::path> SelectedBestGame() const;
    bool WatchesBestGame() const;
    void WatchBestGame();

    ScrollingList list_;
};

// The figures of one record as the statistics screen shows them, three lines.
std::string StatisticsRowText(const PuzzleStatistics& record);

} // namespace kradin
