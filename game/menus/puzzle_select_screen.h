#pragma once

#include "game/menus/menu_rules.h"
#include "game/play/game_screen.h"
#include "game/render/puzzle_preview.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kradin {

// The list of puzzles: choose one and a difficulty, see its size and best time, and start it
// (or the saved game of it, through the continue prompt). A click on a row starts its puzzle, the
// pointer over a row selects it, and the wheel or a click on the arrows scrolls the list; a click
// on the left or right half of the difficulty steps it down or up, as Left and Right do. With
// previews, the chosen puzzle's box is shown in perspective with its description, and for the
// chosen difficulty whether a saved game waits beside the best time. With statistics, a line
// gives the selected puzzle's figures at the chosen difficulty.
class PuzzleSelectScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    void HandlePointer(const PointerEvent& event) override;
    bool PointerHovered(int x, int y) override;
    void Draw() override;
    // The best time shown is refreshed by the first None after a game; a preview being made is
    // looked for at every frame until it is shown.
    bool PictureMoves() const override { return previews_ && previews_->Making(); }
    // With statistics, F2 and a click on the statistics line open the statistics screen.
    bool OpensStatistics() const override { return context.preferences.statistics; }

    int selected() const { return list_.selected; }
    int top() const { return list_.top; }
    const std::string& bestTimeText() const { return bestTimeText_; }
    // The selected puzzle's figures at the chosen difficulty, as the statistics line shows them;
    // the best time and fewest moves after `between`.
    std::string StatisticsText(std::string_view between = ", ") const;
    // With game codes, G opens the typing of a code (see GameCodeScreen).
    bool TakesGameCodes() const override { return context.preferences.gameCodes; }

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
    bool Previewing() const { return context.preferences.previews; }
    // Where the difficulty stands: lower down when a preview takes its place.
    RectId DifficultyRect() const;
    std::filesystem::path SelectedFile() const;
    // Where the statistics line stands: in the record's box when a preview takes the row.
    RectId StatisticsRect() const;
    // A click on the statistics line, with statistics on.
    bool OnStatisticsLine(int x, int y) const;
    // The selected puzzle's preview, its description, its saved game and best time.
    void DrawPreview();
    // Puts the selected puzzle's preview into the interface once it is made.
    void ShowSelectedPreview(const LayoutRect& room);

    ScrollingList list_;
    std::string bestTimeText_;
    // A finished game may have set a new best time: refreshed on the next command.
    bool bestTimeStale_ = true;
    // Made when first drawn with previews on, at the size the layout gives them.
    std::unique_ptr<PuzzlePreviews> previews_;
    // The file and version of the preview the interface holds; empty when it holds none.
    std::filesystem::path shownFile_;
    FileStamp shownStamp_;
};

} // namespace kradin
