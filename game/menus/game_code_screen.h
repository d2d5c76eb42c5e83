#pragma once

#include "game/play/game_screen.h"

#include <string>

namespace kradin {

// A game code typed on Select Puzzle: letters, digits and dashes as they are pressed, Backspace
// takes the last back, Enter starts the code's shuffle of its puzzle (or says why it cannot) and
// Esc goes back to the list. While it is on top every key comes as it is, matched to no command.
class GameCodeScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    // A click goes back to the list, as Esc does.
    void HandlePointer(const PointerEvent& event) override;
    void Draw() override;
    bool PictureMoves() const override { return false; }

    const std::string& typed() const { return typed_; }

private:
    void Leave();
    void Start();

    std::string typed_;
};

// Pushes the screen, empty, with the keys coming as they are.
void OpenGameCodeEntry(ScreenStack& stack, GameContext& context);

} // namespace kradin
