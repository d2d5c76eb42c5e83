#pragma once

#include <cstdint>

namespace kradin {

// The abstract commands that drive the game; keys and mouse motion are turned into these.
// Values are the indices of the key bindings.
enum class GameCommand : std::int32_t {
    MoveUp = 0,
    MoveDown = 1,
    MoveLeft = 2,
    MoveRight = 3,
    RotateUp = 4,
    RotateDown = 5,
    RotateLeft = 6,
    RotateRight = 7,
    Confirm = 8,
    Cancel = 9,
    PauseMenu = 10,
    ZoomIn = 11,
    ZoomOut = 12,
    None = 13,
    RawKey = 14,
    // Not bindable: Ctrl+Z takes the last action of play back, Ctrl+Y or Ctrl+Shift+Z makes it
    // again. Only the gameplay screen hears them; to any other screen they are None.
    Undo = 15,
    Redo = 16,
    // Not bindable: the tile numbers key, while kradin.ini's tile_numbers is on, shows or hides
    // the tile numbers. Only the gameplay screen hears it; to any other screen it is None.
    ToggleTileNumbers = 17,
    // Not bindable: with hints on, the hint key (H unless kradin.ini names another) or a
    // controller's Y shows the solver's next slide, and makes it when it is shown. Only the
    // gameplay screen hears it; to any other screen it is None.
    Hint = 18,
    // Not bindable: F2, while kradin.ini's statistics is on, opens the statistics screen. Only the
    // puzzle list hears it; to any other screen it is None.
    ShowStatistics = 19,
    // Not bindable: G, while kradin.ini's game_codes is on, opens the typing of a game code.
    // Only Select Puzzle hears it; to any other screen it is None.
    EnterGameCode = 20,
};

inline bool IsHistoryCommand(GameCommand command) {
    return command == GameCommand::Undo || command == GameCommand::Redo;
}

// The commands only play takes: the history's and the hint.
inline bool IsPlayOnlyCommand(GameCommand command) {
    return IsHistoryCommand(command) || command == GameCommand::Hint;
}

} // namespace kradin
