#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kradin {

// Windows virtual-key codes: the settings file stores key bindings as these.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;
inline constexpr int Pause = 0x13;
inline constexpr int Capital = 0x14;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Numpad0 = 0x60;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F11 = 0x7A;
inline constexpr int NumLock = 0x90;
inline constexpr int Scroll = 0x91;
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemMinus = 0xBD;
} // namespace vk

// One key press as the game sees it: the virtual key it is bound by, and the key data that the
// key-down message carries (repeat count in bits 0..15, scan code in 16..23, the extended-key
// flag in bit 24, bit 30 set on auto-repeat), from which the key's name is told.
struct KeyPress {
    int virtualKey = 0;
    std::uint32_t keyData = 0;
};

// The modifier keys held down with a key press.
struct KeyModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// Translates an SDL key (scancode and the layout's keycode) into a key press; nullopt for keys
// the game does not know. With Num Lock off the keypad keys act as the keys printed under their
// digits, as on the original system.
std::optional<KeyPress> KeyPressFromSdl(int sdlScancode, int sdlKeycode, bool numLock, bool repeat);

// The name of a key from its key data, as the system names keys: "Up", "Enter", "Esc", "Tab",
// "Space", "A", "F1", "Num 7", "Right Ctrl", ... Empty for an unknown key.
std::string KeyNameText(std::uint32_t keyData);

} // namespace kradin
