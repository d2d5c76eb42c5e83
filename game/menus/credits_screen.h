#pragma once

#include "game/play/game_screen.h"

namespace kradin {

// The logo, the version, who made the game and where to get support; Cancel goes back.
class CreditsScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    // The default frame with the credit texts over it.
    bool Render() override;
    void Draw() override;
};

inline constexpr const char* creditsNotice = "Kradin\nVersion 1.1\n\nProduced by Bramblewick Games";
inline constexpr const char* creditsSupport =
    "For support or to report bugs, please visit the Bramblewick Games forums at:\n"
    "www.bramblewick.example/kradin";

} // namespace kradin
