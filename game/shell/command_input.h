#pragma once

#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "game/puzzle/commands.h"
#include "platform/input/keys.h"

#include <string_view>

namespace kradin {

// The command a key press gives: RawKey while a key is being captured, else the first binding
// (lowest command) with that key, else, while `undoKeys` holds, Undo for Ctrl+Z and Redo for
// Ctrl+Y or Ctrl+Shift+Z, else None. A bound key keeps its command whatever modifier is held:
// with Z (or Y) bound to a command, Ctrl+Z (or Ctrl+Y) gives that command, as it did before undo
// existed, and the history is then reached through the other letter alone. An unbound key that
// is the hint key (`hintKey`, the caller's finding: hints are on and the key has its name) gives
// Hint.
GameCommand CommandForKey(const ControlsBlock& controls, bool keyCaptureActive, int virtualKey,
                          KeyModifiers modifiers = {}, bool undoKeys = true, bool hintKey = false);

// Whether a pressed key is the one named: names are matched in any case, as a player writes them
// in kradin.ini ("h" for "H", "num 7" for "Num 7").
bool KeyHasName(const KeyPress& key, std::string_view name);

// The command of a key that an option of kradin.ini gives, for a key no binding took, pressed
// without Ctrl or Alt: ToggleTileNumbers for the tile numbers key while tile_numbers is on;
// ShowStatistics for F2 while statistics is on; EnterGameCode for G while game_codes is on (the
// tile numbers key first, when it is G too); else None.
GameCommand OptionCommandForKey(const Preferences& preferences, const KeyPress& key,
                                KeyModifiers modifiers);

} // namespace kradin
