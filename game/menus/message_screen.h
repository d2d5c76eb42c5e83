#pragma once

#include "game/play/game_screen.h"

#include <string>
#include <utility>

namespace kradin {

// Tells the player what went wrong: the message its pusher handed it, over the whole window, until
// any bound key brings back the screen below.
class MessageScreen final : public GameScreen {
public:
    using GameScreen::GameScreen;
    void HandleCommand(GameCommand command) override;
    // A click goes back as a key does.
    void HandlePointer(const PointerEvent& event) override;
    bool Render() override;
    void Draw() override {}
    bool PictureMoves() const override { return false; }
    void ShowMessage(std::string message) override { message_ = std::move(message); }
    // What it shows.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

} // namespace kradin
