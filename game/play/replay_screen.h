#pragma once

#include "formats/replay_file.h"
#include "game/play/box_screen.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace kradin {

// A kept game played back: the box as its shuffle left it, then each slide at its own time of
// the game's clock. Confirm (or Right) plays it twice as fast each time, up to sixteen times;
// Cancel or the pause key stops it and goes back. The box turns and zooms as in play.
class ReplayScreen final : public BoxScreen {
public:
    using BoxScreen::BoxScreen;
    void HandleCommand(GameCommand command) override;
    void Draw() override;
    bool PictureMoves() const override { return true; }

    // Plays the replay on by `milliseconds` of its own clock at the chosen speed: the slides
    // due by then are made.
    void Advance(std::int64_t milliseconds);
    bool Finished() const { return replay_ && next_ >= replay_->slides.size(); }
    int speed() const { return speed_; }

private:
    // Takes up a replay handed over to be watched, from its start.
    void TakeNewReplay();
    bool Act(GameCommand command);
    void DrawScene() override;
    // Turns the box to show the side a slide was made on.
    void FaceSide(int side);

    std::optional<Replay> replay_;
    std::size_t next_ = 0;
    std::int64_t atMilliseconds_ = 0;
    int speed_ = 1;
    std::optional<std::chrono::steady_clock::time_point> lastTick_;
};

// Shows the replay in `file`: it is read, checked on the model of its puzzle of Puzzles/ from its
// shuffle, and the puzzle is loaded at its start to be watched. Refused with the reason when the
// file is no replay, its puzzle is not in Puzzles/ or its slides do not end in the solved box.
Outcome<> WatchReplay(GameContext& context, ScreenStack& stack, const std::filesystem::path& file);

} // namespace kradin
