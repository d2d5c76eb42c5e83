/*
 * Turns SDL key events into Windows virtual keys with the key data of a key-down message, and
 * turns such key data back into a key's name. Both directions search one constant table:
 * KeyPressFromSdl by SDL scancode, KeyNameText by the scan code and extended flag packed into the
 * key data. Letters and digits have neither code nor name in the table: their code follows the
 * active layout and their name the US position, so the two can differ for one key. A key the table
 * lacks gives no press, and unknown key data an empty name.
 */
#include "platform/input/keys.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>

namespace kradin {

namespace {

// One physical key. The SDL scancode selects the entry for a press; scanCode and extended together
// select it for a name. An entry whose name is nullptr must be a letter or digit, since
// CharacterKey and PositionCharacter count from the SDL order of those keys and would give a
// meaningless character for any other.
struct KeyEntry {
    SDL_Scancode scancode;
    int virtualKey;    // 0 for letters and digits, whose code follows the layout
    int numLockOffKey; // the keypad's second meaning; 0 when it has none
    // Not unique without the next field: 0x1C is Enter, or Num Enter when extended.
    std::uint8_t scanCode;
    // The arrow and editing keys share their scan codes with the keypad and differ from it here:
    // 0x4D is Right when this is set and Num 6 when it is clear.
    bool extended;
    const char* name; // nullptr for letters and digits, named by their character
};

// Both searches take the first match, so rows that share a scan code and extended flag must share
// a name too, as the two backslash rows at 0x2B do. The left and right keys of Ctrl, Shift and Alt
// give the same virtual key, and only the key data tells them apart: by scan code for Shift (0x2A
// and 0x36), by the extended flag for Ctrl and Alt.
constexpr KeyEntry keyTable[] = {
    {SDL_SCANCODE_A, 0, 0, 0x1E, false, nullptr},
    {SDL_SCANCODE_B, 0, 0, 0x30, false, nullptr},
    {SDL_SCANCODE_C, 0, 0, 0x2E, false, nullptr},
    {SDL_SCANCODE_D, 0, 0, 0x20, false, nullptr},
    {SDL_SCANCODE_E, 0, 0, 0x12, false, nullptr},
    {SDL_SCANCODE_F, 0, 0, 0x21, false, nullptr},
    {SDL_SCANCODE_G, 0, 0, 0x22, false, nullptr},
    {SDL_SCANCODE_H, 0, 0, 0x23, false, nullptr},
    {SDL_SCANCODE_I, 0, 0, 0x17, false, nullptr},
    {SDL_SCANCODE_J, 0, 0, 0x24, false, nullptr},
    {SDL_SCANCODE_K, 0, 0, 0x25, false, nullptr},
    {SDL_SCANCODE_L, 0, 0, 0x26, false, nullptr},
    {SDL_SCANCODE_M, 0, 0, 0x32, false, nullptr},
    {SDL_SCANCODE_N, 0, 0, 0x31, false, nullptr},
    {SDL_SCANCODE_O, 0, 0, 0x18, false, nullptr},
    {SDL_SCANCODE_P, 0, 0, 0x19, false, nullptr},
    {SDL_SCANCODE_Q, 0, 0, 0x10, false, nullptr},
    {SDL_SCANCODE_R, 0, 0, 0x13, false, nullptr},
    {SDL_SCANCODE_S, 0, 0, 0x1F, false, nullptr},
    {SDL_SCANCODE_T, 0, 0, 0x14, false, nullptr},
    {SDL_SCANCODE_U, 0, 0, 0x16, false, nullptr},
    {SDL_SCANCODE_V, 0, 0, 0x2F, false, nullptr},
    {SDL_SCANCODE_W, 0, 0, 0x11, false, nullptr},
    {SDL_SCANCODE_X, 0, 0, 0x2D, false, nullptr},
    {SDL_SCANCODE_Y, 0, 0, 0x15, false, nullptr},
    {SDL_SCANCODE_Z, 0, 0, 0x2C, false, nullptr},
    {SDL_SCANCODE_1, 0, 0, 0x02, false, nullptr},
    {SDL_SCANCODE_2, 0, 0, 0x03, false, nullptr},
    {SDL_SCANCODE_3, 0, 0, 0x04, false, nullptr},
    {SDL_SCANCODE_4, 0, 0, 0x05, false, nullptr},
    {SDL_SCANCODE_5, 0, 0, 0x06, false, nullptr},
    {SDL_SCANCODE_6, 0, 0, 0x07, false, nullptr},
    {SDL_SCANCODE_7, 0, 0, 0x08, false, nullptr},
    {SDL_SCANCODE_8, 0, 0, 0x09, false, nullptr},
    {SDL_SCANCODE_9, 0, 0, 0x0A, false, nullptr},
    {SDL_SCANCODE_0, 0, 0, 0x0B, false, nullptr},
    {SDL_SCANCODE_RETURN, vk::Return, 0, 0x1C, false, "Enter"},
    {SDL_SCANCODE_ESCAPE, vk::Escape, 0, 0x01, false, "Esc"},
    {SDL_SCANCODE_BACKSPACE, vk::Back, 0, 0x0E, false, "Backspace"},
    {SDL_SCANCODE_TAB, vk::Tab, 0, 0x0F, false, "Tab"},
    {SDL_SCANCODE_SPACE, vk::Space, 0, 0x39, false, "Space"},
    {SDL_SCANCODE_MINUS, vk::OemMinus, 0, 0x0C, false, "-"},
    {SDL_SCANCODE_EQUALS, vk::OemPlus, 0, 0x0D, false, "="},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0, 0x1A, false, "["},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0, 0x1B, false, "]"},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0, 0x2B, false, "\\"},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0, 0x27, false, ";"},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0, 0x28, false, "'"},
    {SDL_SCANCODE_GRAVE, 0xC0, 0, 0x29, false, "`"},
    {SDL_SCANCODE_COMMA, 0xBC, 0, 0x33, false, ","},
    {SDL_SCANCODE_PERIOD, 0xBE, 0, 0x34, false, "."},
    {SDL_SCANCODE_SLASH, 0xBF, 0, 0x35, false, "/"},
    // The ISO key between left Shift and Z; and the key that some keyboards report apart from
    // the backslash key, which the system takes for the backslash key.
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0, 0x56, false, "\\"},
    {SDL_SCANCODE_NONUSHASH, 0xDC, 0, 0x2B, false, "\\"},
    {SDL_SCANCODE_CAPSLOCK, vk::Capital, 0, 0x3A, false, "Caps Lock"},
    {SDL_SCANCODE_F1, vk::F1 + 0, 0, 0x3B, false, "F1"},
    {SDL_SCANCODE_F2, vk::F1 + 1, 0, 0x3C, false, "F2"},
    {SDL_SCANCODE_F3, vk::F1 + 2, 0, 0x3D, false, "F3"},
    {SDL_SCANCODE_F4, vk::F1 + 3, 0, 0x3E, false, "F4"},
    {SDL_SCANCODE_F5, vk::F1 + 4, 0, 0x3F, false, "F5"},
    {SDL_SCANCODE_F6, vk::F1 + 5, 0, 0x40, false, "F6"},
    {SDL_SCANCODE_F7, vk::F1 + 6, 0, 0x41, false, "F7"},
    {SDL_SCANCODE_F8, vk::F1 + 7, 0, 0x42, false, "F8"},
    {SDL_SCANCODE_F9, vk::F1 + 8, 0, 0x43, false, "F9"},
    {SDL_SCANCODE_F10, vk::F1 + 9, 0, 0x44, false, "F10"},
    {SDL_SCANCODE_F11, vk::F1 + 10, 0, 0x57, false, "F11"},
    {SDL_SCANCODE_F12, vk::F1 + 11, 0, 0x58, false, "F12"},
    {SDL_SCANCODE_F13, vk::F1 + 12, 0, 0x64, false, "F13"},
    {SDL_SCANCODE_F14, vk::F1 + 13, 0, 0x65, false, "F14"},
    {SDL_SCANCODE_F15, vk::F1 + 14, 0, 0x66, false, "F15"},
    {SDL_SCANCODE_F16, vk::F1 + 15, 0, 0x67, false, "F16"},
    {SDL_SCANCODE_F17, vk::F1 + 16, 0, 0x68, false, "F17"},
    {SDL_SCANCODE_F18, vk::F1 + 17, 0, 0x69, false, "F18"},
    {SDL_SCANCODE_F19, vk::F1 + 18, 0, 0x6A, false, "F19"},
    {SDL_SCANCODE_F20, vk::F1 + 19, 0, 0x6B, false, "F20"},
    {SDL_SCANCODE_F21, vk::F1 + 20, 0, 0x6C, false, "F21"},
    {SDL_SCANCODE_F22, vk::F1 + 21, 0, 0x6D, false, "F22"},
    {SDL_SCANCODE_F23, vk::F1 + 22, 0, 0x6E, false, "F23"},
    {SDL_SCANCODE_F24, vk::F1 + 23, 0, 0x76, false, "F24"},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0, 0x37, true, "Prnt Scrn"},
    {SDL_SCANCODE_SCROLLLOCK, vk::Scroll, 0, 0x46, false, "Scroll Lock"},
    {SDL_SCANCODE_PAUSE, vk::Pause, 0, 0x45, false, "Pause"},
    {SDL_SCANCODE_INSERT, vk::Insert, 0, 0x52, true, "Insert"},
    {SDL_SCANCODE_HOME, vk::Home, 0, 0x47, true, "Home"},
    {SDL_SCANCODE_PAGEUP, vk::Prior, 0, 0x49, true, "Page Up"},
    {SDL_SCANCODE_DELETE, vk::Delete, 0, 0x53, true, "Delete"},
    {SDL_SCANCODE_END, vk::End, 0, 0x4F, true, "End"},
    {SDL_SCANCODE_PAGEDOWN, vk::Next, 0, 0x51, true, "Page Down"},
    {SDL_SCANCODE_RIGHT, vk::Right, 0, 0x4D, true, "Right"},
    {SDL_SCANCODE_LEFT, vk::Left, 0, 0x4B, true, "Left"},
    {SDL_SCANCODE_DOWN, vk::Down, 0, 0x50, true, "Down"},
    {SDL_SCANCODE_UP, vk::Up, 0, 0x48, true, "Up"},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock, 0, 0x45, true, "Num Lock"},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0, 0x35, true, "Num /"},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0, 0x37, false, "Num *"},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0, 0x4A, false, "Num -"},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0, 0x4E, false, "Num +"},
    {SDL_SCANCODE_KP_ENTER, vk::Return, 0, 0x1C, true, "Num Enter"},
    {SDL_SCANCODE_KP_1, vk::Numpad0 + 1, vk::End, 0x4F, false, "Num 1"},
    {SDL_SCANCODE_KP_2, vk::Numpad0 + 2, vk::Down, 0x50, false, "Num 2"},
    {SDL_SCANCODE_KP_3, vk::Numpad0 + 3, vk::Next, 0x51, false, "Num 3"},
    {SDL_SCANCODE_KP_4, vk::Numpad0 + 4, vk::Left, 0x4B, false, "Num 4"},
    {SDL_SCANCODE_KP_5, vk::Numpad0 + 5, vk::Clear, 0x4C, false, "Num 5"},
    {SDL_SCANCODE_KP_6, vk::Numpad0 + 6, vk::Right, 0x4D, false, "Num 6"},
    {SDL_SCANCODE_KP_7, vk::Numpad0 + 7, vk::Home, 0x47, false, "Num 7"},
    {SDL_SCANCODE_KP_8, vk::Numpad0 + 8, vk::Up, 0x48, false, "Num 8"},
    {SDL_SCANCODE_KP_9, vk::Numpad0 + 9, vk::Prior, 0x49, false, "Num 9"},
    {SDL_SCANCODE_KP_0, vk::Numpad0, vk::Insert, 0x52, false, "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, vk::Delete, 0x53, false, "Num Del"},
    {SDL_SCANCODE_KP_EQUALS, 0x92, 0, 0x59, false, "Num ="},
    {SDL_SCANCODE_LCTRL, vk::Control, 0, 0x1D, false, "Ctrl"},
    {SDL_SCANCODE_RCTRL, vk::Control, 0, 0x1D, true, "Right Ctrl"},
    {SDL_SCANCODE_LSHIFT, vk::Shift, 0, 0x2A, false, "Shift"},
    {SDL_SCANCODE_RSHIFT, vk::Shift, 0, 0x36, false, "Right Shift"},
    {SDL_SCANCODE_LALT, vk::Menu, 0, 0x38, false, "Alt"},
    {SDL_SCANCODE_RALT, vk::Menu, 0, 0x38, true, "Right Alt"},
    {SDL_SCANCODE_LGUI, 0x5B, 0, 0x5B, true, "Left Windows"},
    {SDL_SCANCODE_RGUI, 0x5C, 0, 0x5C, true, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0, 0x5D, true, "Application"},
    {SDL_SCANCODE_SLEEP, 0x5F, 0, 0x5F, true, "Sleep"},
    // The media, browser and launch keys. Some of them reach SDL under two names, depending on
    // the system that reports them; both are the same key.
    {SDL_SCANCODE_AC_BACK, 0xA6, 0, 0x6A, true, "Browser Back"},
    {SDL_SCANCODE_AC_FORWARD, 0xA7, 0, 0x69, true, "Browser Forward"},
    {SDL_SCANCODE_AC_REFRESH, 0xA8, 0, 0x67, true, "Browser Refresh"},
    {SDL_SCANCODE_AC_STOP, 0xA9, 0, 0x68, true, "Browser Stop"},
    {SDL_SCANCODE_STOP, 0xA9, 0, 0x68, true, "Browser Stop"},
    {SDL_SCANCODE_AC_SEARCH, 0xAA, 0, 0x65, true, "Browser Search"},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB, 0, 0x66, true, "Favorites"},
    {SDL_SCANCODE_AC_HOME, 0xAC, 0, 0x32, true, "Browser Home"},
    {SDL_SCANCODE_AUDIOMUTE, 0xAD, 0, 0x20, true, "Mute"},
    {SDL_SCANCODE_MUTE, 0xAD, 0, 0x20, true, "Mute"},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE, 0, 0x2E, true, "Vol Down"},
    {SDL_SCANCODE_VOLUMEUP, 0xAF, 0, 0x30, true, "Vol Up"},
    {SDL_SCANCODE_AUDIONEXT, 0xB0, 0, 0x19, true, "Next Track"},
    {SDL_SCANCODE_AUDIOPREV, 0xB1, 0, 0x10, true, "Prev Track"},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2, 0, 0x24, true, "Media Stop"},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3, 0, 0x22, true, "Play/Pause"},
    {SDL_SCANCODE_MAIL, 0xB4, 0, 0x6C, true, "Mail"},
    {SDL_SCANCODE_MEDIASELECT, 0xB5, 0, 0x6D, true, "Media Select"},
    {SDL_SCANCODE_COMPUTER, 0xB6, 0, 0x6B, true, "Computer"},
    {SDL_SCANCODE_CALCULATOR, 0xB7, 0, 0x21, true, "Calculator"},
};

// These bits sit where the lParam of a Windows key message has them. KeyPressFromSdl sets this one
// and KeyNameText reads it back, so the name lookup depends on both using the same position.
constexpr std::uint32_t extendedFlag = 1u << 24;
// Means that the key was already down, which marks an auto-repeat. KeyNameText ignores it, so a
// held key keeps its name.
constexpr std::uint32_t previousStateFlag = 1u << 30;

// Gives nullptr for a scancode without a row, which the caller must test before using the entry.
const KeyEntry* FindByScancode(int scancode) {
    for (const KeyEntry& entry : keyTable) {
        if (entry.scancode == scancode) {
            return &entry;
        }
    }
    return nullptr;
}

// Letters and digits take their code from the character the layout puts on the key, as the
// original did; keys whose character is not a letter or digit keep the US position's.
int CharacterKey(const KeyEntry& entry, int sdlKeycode) {
    // SDL reports a letter key by its lower-case character, while the Windows code is the
    // upper-case one. On a French layout the key at SDL_SCANCODE_Q reports 'a', and 97 - 97 + 65 =
    // 65 is 'A'.
    if (sdlKeycode >= 'a' && sdlKeycode <= 'z') {
        return sdlKeycode - 'a' + 'A';
    }
    // Digits need no conversion: character and virtual key are both 48 to 57.
    if (sdlKeycode >= '0' && sdlKeycode <= '9') {
        return sdlKeycode;
    }
    // Reached when the layout puts some other character on the key, such as a Cyrillic letter or
    // the '&' of a French digit row. SDL numbers A to Z in sequence, so SDL_SCANCODE_C gives 'A' +
    // 2 = 'C'.
    if (entry.scancode >= SDL_SCANCODE_A && entry.scancode <= SDL_SCANCODE_Z) {
        return 'A' + (entry.scancode - SDL_SCANCODE_A);
    }
    // SDL places 0 after 9, not before 1, so it needs its own case: counting from 1 would give '1'
    // + 9 = ':'. SDL_SCANCODE_9 gives '1' + 8 = '9'.
    return entry.scancode == SDL_SCANCODE_0 ? '0' : '1' + (entry.scancode - SDL_SCANCODE_1);
}

// The key the original's tables put at a US-layout position, to name letters and digits.
char PositionCharacter(const KeyEntry& entry) {
    // Key data carries no layout, so the name can rest only on the position: on a French layout
    // the key whose code is 'A' is still named Q.
    if (entry.scancode >= SDL_SCANCODE_A && entry.scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('A' + (entry.scancode - SDL_SCANCODE_A));
    }
    // Only digit entries may get this far, since whatever is not a letter is counted from 1.
    return entry.scancode == SDL_SCANCODE_0
               ? '0'
               : static_cast<char>('1' + (entry.scancode - SDL_SCANCODE_1));
}

} // namespace

// The virtual key depends on the layout, on Num Lock or on the table alone, according to the kind
// of key; the key data depends only on the table row and the repeat flag. sdlKeycode matters only
// for letters and digits.
std::optional<KeyPress> KeyPressFromSdl(int sdlScancode, int sdlKeycode, bool numLock,
                                        bool repeat) {
    const KeyEntry* entry = FindByScancode(sdlScancode);
    if (entry == nullptr) {
        return std::nullopt;
    }
    KeyPress press;
    // A missing name marks a letter or digit, whose table code is 0 and must not be passed on.
    if (entry->name == nullptr) {
        press.virtualKey = CharacterKey(*entry, sdlKeycode);
    } else if (!numLock && entry->numLockOffKey != 0) {
        // With Num Lock off, keypad 7 gives vk::Home instead of vk::Numpad0 + 7. Its key data
        // stays that of the keypad key, with the extended flag clear, so it can still be told from
        // the Home key and is still named Num 7.
        press.virtualKey = entry->numLockOffKey;
    } else {
        press.virtualKey = entry->virtualKey;
    }
    // The low 16 bits are the repeat count, always 1 here, and the scan code fills bits 16 to 23.
    // The Right key, 0x4D and extended, gives 0x014D0001, or 0x414D0001 when it repeats.
    press.keyData = 1u | (std::uint32_t{entry->scanCode} << 16) |
                    (entry->extended ? extendedFlag : 0u) | (repeat ? previousStateFlag : 0u);
    return press;
}

// Undoes the packing in KeyPressFromSdl and looks the key up again. Neither the virtual key nor
// Num Lock takes part: 0x014D0001 gives Right and 0x004D0001 gives Num 6.
std::string KeyNameText(std::uint32_t keyData) {
    const auto scanCode = static_cast<std::uint8_t>((keyData >> 16) & 0xFF);
    const bool extended = (keyData & extendedFlag) != 0;
    for (const KeyEntry& entry : keyTable) {
        if (entry.scanCode == scanCode && entry.extended == extended) {
            // The test for nullptr has to come first, because a std::string cannot be built from a
            // null pointer.
            return entry.name != nullptr ? entry.name : std::string(1, PositionCharacter(entry));
        }
    }
    return {};
}

} // namespace kradin
