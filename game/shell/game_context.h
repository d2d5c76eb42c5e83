#pragma once

#include "formats/config_file.h"
#include "game/play/best_times.h"
#include "game/play/catalogue.h"
#include "game/puzzle/loaded_puzzle.h"
#include "game/puzzle/shuffle.h"
#include "game/puzzle/view_orientation.h"
#include "game/render/skin_parameters.h"
#include "game/shell/frame_clock.h"
#include "platform/input/keys.h"
#include "platform/random/random.h"

#include <filesystem>
#include <string>

namespace kradin {

class Display;
class GameWindow;
class Interface;
class SoundSystem;

// What the game holds for its whole run, owned by main and handed to every screen. The window,
// the display and the sound exist only once start-up has made them; screens are built before.
struct GameContext {
    std::filesystem::path gameFolder = ".";
    GameConfig config{};
    // While set, the next key press is captured as it is instead of being matched to a command.
    bool keyCaptureActive = false;
    KeyPress lastKeyMessage;
    // What the message screen shows; set by whoever pushes it.
    std::string messageText;
    FrameClock clock;
    PuzzleCatalogue catalogue;
    BestTimes bestTimes;
    // The difficulty chosen on the puzzle selection screen; Easy at every start.
    Difficulty difficulty = Difficulty::Easy;
    // The run-time library's generator, shared as the original's was: it picks each puzzle's
    // space block and shuffles.
    CrtRandom random;
    LoadedPuzzle puzzle;
    Skin skin{};
    ViewSides view;
    GameWindow* window = nullptr;
    Display* display = nullptr;
    Interface* ui = nullptr;
    SoundSystem* sound = nullptr;
};

} // namespace kradin
