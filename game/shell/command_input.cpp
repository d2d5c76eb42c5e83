#include "game/shell/command_input.h"

namespace kradin {

GameCommand CommandForKey(const ControlsBlock& controls, bool keyCaptureActive, int virtualKey) {
    if (keyCaptureActive) {
        return GameCommand::RawKey;
    }
    for (int command = 0; command < bindableCommandCount; ++command) {
        if (controls.keys[command].keyCode == virtualKey) {
            return static_cast<GameCommand>(command);
        }
    }
    return GameCommand::None;
}

} // namespace kradin
