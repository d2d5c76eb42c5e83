#include "game/shell/command_input.h"

namespace kradin {

namespace {

// Letters' virtual keys are their capitals in ASCII.
constexpr int virtualKeyY = 'Y';
constexpr int virtualKeyZ = 'Z';
constexpr int gameCodeKey = 'G';

// Ctrl with Z or Y, as editors take them; Alt is left alone, since Ctrl+Alt is AltGr on many
// layouts and types a character instead.
GameCommand HistoryCommandForKey(int virtualKey, KeyModifiers modifiers) {
    if (!modifiers.control || modifiers.alt) {
        return GameCommand::None;
    }
    if (virtualKey == virtualKeyZ) {
        return modifiers.shift ? GameCommand::Redo : GameCommand::Undo;
    }
    if (virtualKey == virtualKeyY && !modifiers.shift) {
        return GameCommand::Redo;
    }
    return GameCommand::None;
}

} // namespace

GameCommand CommandForKey(const ControlsBlock& controls, bool keyCaptureActive, int virtualKey,
                          KeyModifiers modifiers, bool undoKeys) {
    if (keyCaptureActive) {
        return GameCommand::RawKey;
    }
    for (int command = 0; command < bindableCommandCount; ++command) {
        if (controls.keys[command].keyCode == virtualKey) {
            return static_cast<GameCommand>(command);
        }
    }
    return undoKeys ? HistoryCommandForKey(virtualKey, modifiers) : GameCommand::None;
}

GameCommand OptionCommandForKey(const Preferences& preferences, int virtualKey,
                                KeyModifiers modifiers) {
    if (modifiers.control || modifiers.alt) {
        return GameCommand::None;
    }
    if (preferences.tileNumbers && virtualKey == preferences.tileNumbersKey) {
        return GameCommand::ToggleTileNumbers;
    }
    if (preferences.gameCodes && virtualKey == gameCodeKey) {
        return GameCommand::EnterGameCode;
    }
    return GameCommand::None;
}

} // namespace kradin
