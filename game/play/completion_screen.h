#pragma once

#include "game/play/box_screen.h"
#include "platform/i18n/translation.h"

#include <string>

namespace kradin {

// What the completion screen says of a game the solver helped, which keeps no best time.
inline constexpr const char* solvedWithHelpCaption = N_("Solved with help");

// The completion screen's caption: the congratulation, or that the solver helped.
const char* CompletionCaption(bool helped);

// The puzzle is solved: the whole box to turn and zoom, the moves, the blinking final time, the
// best time before this game and a congratulation (with statistics on, whether the game set a new
// best time or the fewest moves yet, and the count of solves). Any other key forgets the saved game
// and goes back to the puzzle list.
class CompletionScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;

private:
    // A command that is not the view's; false refuses it.
    bool Act(GameCommand command);
    // A click leaves as Confirm does.
    void Clicked(int x, int y) override;
    void DrawScene() override;
    // The final time shows for 25 frames and hides for 25.
    bool BlinkShows();
    // The congratulation, with statistics on followed by what the game did to them.
    std::string CaptionText() const;

    int completedBlink_ = 25;
    bool completedBlinkOn_ = false;
};

} // namespace kradin
