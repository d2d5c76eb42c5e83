#pragma once

#include "game/play/game_screen.h"
#include "platform/i18n/translation.h"

namespace kradin {

// The logo, the version, who made the game and where to find help; Cancel goes back.
class CreditsScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    // A click goes back as Cancel does.
    void HandlePointer(const PointerEvent& event) override;
    // The default frame with the credit texts over it.
    bool Render() override;
    void Draw() override;
    bool PictureMoves() const override { return false; }
};

inline constexpr const char* creditsNotice =
    N_("Kradin\nVersion 1.1\n\nProduced by Bramblewick Games");
// Where help really is: the project's README, and the puzzle tool's own usage text.
inline constexpr const char* creditsSupport =
    N_("For help, see README.md in the Kradin source folder.\n"
       "To make puzzles, run kradin-puzzle --help.");

} // namespace kradin
