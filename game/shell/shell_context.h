#pragma once

#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "game/render/skin_parameters.h"
#include "game/shell/frame_clock.h"
#include "platform/input/keys.h"
#include "platform/random/random.h"

#include <filesystem>
#include <string>

namespace kradin {

class Display;
class Gamepads;
class GameWindow;
class Interface;
class SoundSystem;

// What a desktop window (kradin.ini's window = desktop) adds to the loop; the classic window has
// none of it.
class DesktopWindowHooks {
public:
    virtual ~DesktopWindowHooks() = default;
    // The window took a new size, or went to or from the full screen: the drawing follows it.
    virtual void DrawingAreaChanged() = 0;
    // Another screen came on top: the window's title follows what is shown.
    virtual void ScreensChanged() = 0;
};

// What every screen stands on for the whole run, owned by the program and handed to the
// screens: the settings, the clock, the key being captured, and the window, display, sound and
// game controllers, which exist only once start-up has made them (screens are built before).
struct ShellContext {
    std::filesystem::path gameFolder = ".";
    GameConfig config{};
    // The preferences of kradin.ini; their defaults play as the original does.
    Preferences preferences{};
    // While set, the next key press is captured as it is instead of being matched to a command.
    bool keyCaptureActive = false;
    KeyPress lastKeyMessage;
    // While set, the help is drawn over every frame and the next key only closes it.
    bool helpShown = false;
    FrameClock clock;
    // The run-time library's generator, shared as the original's was: it picks each puzzle's
    // space block and shuffles.
    CrtRandom random;
    Skin skin{};
    GameWindow* window = nullptr;
    Display* display = nullptr;
    Interface* ui = nullptr;
    SoundSystem* sound = nullptr;
    // The game controllers, while the player wants them (kradin.ini's gamepad); null otherwise.
    Gamepads* gamepads = nullptr;
    // While the window is a desktop window; null for the classic one.
    DesktopWindowHooks* desktop = nullptr;
};

} // namespace kradin
