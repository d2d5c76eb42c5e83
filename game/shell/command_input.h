#pragma once

#include "formats/config_file.h"
#include "game/puzzle/commands.h"

namespace kradin {

// The command a key press gives: RawKey while a key is being captured, else the first binding
// (lowest command) with that key, else None.
GameCommand CommandForKey(const ControlsBlock& controls, bool keyCaptureActive, int virtualKey);

} // namespace kradin
