/*
 * Turns a key press into a game command; nothing is kept between calls, and the order of the tests
 * is the order of precedence. CommandForKey looks at key capture, then the bindings, then undo and
 * hint. OptionCommandForKey does not look at the bindings, so a caller has to try CommandForKey
 * first, or an option's key would override a bound one.
 */
#include "game/shell/command_input.h"

#include <algorithm>
#include <string>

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
                          KeyModifiers modifiers, bool undoKeys, bool hintKey) {
    if (keyCaptureActive) {
        return GameCommand::RawKey;
    }
    // A binding's index is its command's value, so the order of the keys array and of GameCommand
    // must agree.
    for (int command = 0; command < bindableCommandCount; ++command) {
        if (controls.keys[command].keyCode == virtualKey) {
            return static_cast<GameCommand>(command);
        }
    }
    const GameCommand history =
        undoKeys ? HistoryCommandForKey(virtualKey, modifiers) : GameCommand::None;
    // With Z as the hint key and not bound, Z alone gives Hint, while Ctrl+Z gives Undo as long as
    // undoKeys holds.
    if (history == GameCommand::None && hintKey) {
        return GameCommand::Hint;
    }
    return history;
}

bool KeyHasName(const KeyPress& key, std::string_view name) {
    const std::string keyName = KeyNameText(key.keyData);
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // A key without a name matches nothing, not even an empty name. The sizes must be compared
    // first, since std::equal reads as many characters of name as keyName has.
    return !keyName.empty() && keyName.size() == name.size() &&
           std::equal(keyName.begin(), keyName.end(), name.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

GameCommand OptionCommandForKey(const Preferences& preferences, const KeyPress& key,
                                KeyModifiers modifiers) {
    if (modifiers.control || modifiers.alt) {
        return GameCommand::None;
    }
    if (preferences.tileNumbers && KeyHasName(key, preferences.tileNumbersKey)) {
        return GameCommand::ToggleTileNumbers;
    }
    if (preferences.statistics && key.virtualKey == vk::F2) {
        return GameCommand::ShowStatistics;
    }
    if (preferences.gameCodes && key.virtualKey == gameCodeKey) {
        return GameCommand::EnterGameCode;
    }
    return GameCommand::None;
}

} // namespace kradin
