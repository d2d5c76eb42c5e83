#pragma once

#include "game/puzzle/box_shell.h"

#include <vector>

namespace kradin {

// One slide of the model: the side in whose grid the space moved, and where it went.
struct SpaceSlide {
    int side = 0;
    SlideDirection direction = SlideDirection::SpaceUp;
    friend bool operator==(const SpaceSlide&, const SpaceSlide&) = default;
};

// The slide that takes `slide` back: the space returns along the same side's grid.
SpaceSlide Reversed(SpaceSlide slide);

// The actions of the game in play, to take back and make again in order. An action is what the
// player did at once: the one slide of a key, or every slide that one click made. A new action
// after taking some back forgets those, as editors do. The history belongs to the game in play
// only: it is never saved, and starts empty with every game.
class MoveHistory {
public:
    using Action = std::vector<SpaceSlide>;

    // The slides recorded until EndAction make one action.
    void BeginAction();
    // A slide the player just made; outside BeginAction and EndAction it is an action of its own.
    void RecordSlide(SpaceSlide slide);
    void EndAction();

    // The slides that take the last action back, in the order to make them; that action can
    // then be made again. Empty when there is nothing to take back.
    Action TakeBack();
    // The slides that make the last action taken back again, in order; empty when there is none.
    Action MakeAgain();

    void Clear();

private:
    std::vector<Action> done_;
    std::vector<Action> undone_;
    bool actionOpen_ = false;
    bool actionStarted_ = false;
};

} // namespace kradin
