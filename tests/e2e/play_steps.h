#pragma once

#include "tests/e2e/harness.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kradin::e2e {

// Whether the box viewport shows the sample puzzle.
bool ShowsBox(const Picture& screen);

// From the pause key to the puzzle list, through "Save and Exit": the first time in a run, and
// any time after, when the pause menu and the prompt have kept those items chosen.
void SaveAndExit(GameDriver& game);
void SaveAndExitAgain(GameDriver& game);

// Rewrites a saved game of the sample puzzle: the space in the middle of the front side, so
// that every arrow slides, and two blocks of the back side changed over, so that no slide
// finishes it; no moves. False when the file is not such a saved game.
bool WriteMidGameSave(const std::filesystem::path& save);

// What a saved game of the sample puzzle holds of the play: the moves and the position.
struct SavedPosition {
    std::int32_t moves = -1;
    std::vector<std::uint8_t> blocks;
    friend bool operator==(const SavedPosition&, const SavedPosition&) = default;
};
// An empty position (moves -1) when the file is not such a saved game.
SavedPosition ReadPosition(const std::filesystem::path& save);

} // namespace kradin::e2e
