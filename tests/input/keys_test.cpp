/*
 * Checks the translation of SDL key events into a Windows virtual key and a key-data value, and of
 * that value into a readable name. A fixed table pins down individual keys, a second test covers
 * layouts, repeats and refused input, and a sweep over the scancodes checks the rules that storing
 * keys depends on. The name is made from the key data alone, so that value has to tell apart keys
 * that share a virtual key.
 */
#include "platform/input/keys.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace kradin {
namespace {

TEST(ShellKeys, SdlKeysBecomeWindowsVirtualKeysWithTheSystemsNames) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        bool numLock;
        int virtualKey;
        const char* name;
    };
    // The two keypad 7 rows differ only in Num Lock: on gives the digit's code 0x67, off gives
    // 0x24, the code of Home, yet both keep the name "Num 7". The two Enter keys share 0x0D and
    // differ only in name, and Right Ctrl likewise has the general Ctrl code 0x11.
    const Case cases[] = {
        {SDL_SCANCODE_UP, SDLK_UP, true, 0x26, "Up"},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, true, 0x28, "Down"},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, 0x25, "Left"},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, 0x27, "Right"},
        {SDL_SCANCODE_W, SDLK_w, true, 0x57, "W"},
        {SDL_SCANCODE_A, SDLK_a, true, 0x41, "A"},
        {SDL_SCANCODE_7, SDLK_7, true, '7', "7"},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, 0x0D, "Enter"},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, 0x1B, "Esc"},
        {SDL_SCANCODE_TAB, SDLK_TAB, true, 0x09, "Tab"},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, true, 0x20, "Space"},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, 0x08, "Backspace"},
        {SDL_SCANCODE_F1, SDLK_F1, true, 0x70, "F1"},
        {SDL_SCANCODE_F12, SDLK_F12, true, 0x7B, "F12"},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, true, 0xBB, "="},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, true, 0xBD, "-"},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, true, 0x67, "Num 7"},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, false, 0x24, "Num 7"},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, false, 0x6B, "Num +"},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, 0x0D, "Num Enter"},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, 0x10, "Shift"},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, 0x11, "Right Ctrl"},
        {SDL_SCANCODE_LALT, SDLK_LALT, true, 0x12, "Alt"},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, true, 0x2D, "Insert"},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, true, 0x2E, "Delete"},
        {SDL_SCANCODE_HOME, SDLK_HOME, true, 0x24, "Home"},
        {SDL_SCANCODE_END, SDLK_END, true, 0x23, "End"},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true, 0x21, "Page Up"},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, 0x22, "Page Down"},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, true, 0xE2, "\\"},
        {SDL_SCANCODE_F13, SDLK_F13, true, 0x7C, "F13"},
        {SDL_SCANCODE_F23, SDLK_F23, true, 0x86, "F23"},
        {SDL_SCANCODE_F24, SDLK_F24, true, 0x87, "F24"},
        {SDL_SCANCODE_KP_EQUALS, SDLK_KP_EQUALS, false, 0x92, "Num ="},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true, 0x2C, "Prnt Scrn"},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, true, 0xA6, "Browser Back"},
        {SDL_SCANCODE_AC_BOOKMARKS, SDLK_AC_BOOKMARKS, true, 0xAB, "Favorites"},
        {SDL_SCANCODE_STOP, SDLK_STOP, true, 0xA9, "Browser Stop"},
        {SDL_SCANCODE_MUTE, SDLK_MUTE, true, 0xAD, "Mute"},
        {SDL_SCANCODE_AUDIOMUTE, SDLK_AUDIOMUTE, true, 0xAD, "Mute"},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, true, 0xAF, "Vol Up"},
        {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, true, 0xB3, "Play/Pause"},
        {SDL_SCANCODE_CALCULATOR, SDLK_CALCULATOR, true, 0xB7, "Calculator"},
    };
    for (const Case& c : cases) {
        const auto press = KeyPressFromSdl(c.scancode, c.keycode, c.numLock, false);
        // Stops the test here on a missing key, since the next lines dereference the optional.
        ASSERT_TRUE(press.has_value()) << c.name;
        EXPECT_EQ(press->virtualKey, c.virtualKey) << c.name;
        EXPECT_EQ(KeyNameText(press->keyData), c.name);
    }
}

TEST(ShellKeys, LettersFollowTheLayoutAndRepeatsAreMarked) {
    // On a French layout the key in the Q position types a.
    const auto press = KeyPressFromSdl(SDL_SCANCODE_Q, SDLK_a, true, true);
    ASSERT_TRUE(press.has_value());
    // The keycode decides letters, not the position: going by the scancode would give 'Q'.
    EXPECT_EQ(press->virtualKey, 'A');
    // Bit 30 says the key was already down and the low 16 bits hold the repeat count, as in the
    // lParam of a Windows key-down message.
    EXPECT_NE(press->keyData & (1u << 30), 0u);
    EXPECT_EQ(press->keyData & 0xFFFF, 1u) << "one key-down each";
    // A key without a virtual key gives no press at all, rather than one with code 0.
    EXPECT_FALSE(
        KeyPressFromSdl(SDL_SCANCODE_BRIGHTNESSUP, SDLK_BRIGHTNESSUP, true, false).has_value());
    EXPECT_EQ(KeyNameText(0), "");
}

// Every key the game knows must be one that config.ini can keep, with a name that fits its
// 16-byte field, and two keys may share a name only when they are the same key.
TEST(ShellKeys, EveryKnownKeyCanBeStoredAndToldApart) {
    std::map<std::uint32_t, int> keyByData;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // Keycode 0 is SDL's unknown key, so the result has to come from the scancode alone.
        const auto press = KeyPressFromSdl(scancode, 0, true, false);
        if (!press) {
            continue;
        }
        const std::string name = KeyNameText(press->keyData);
        EXPECT_GE(press->virtualKey, 1) << name;
        EXPECT_LE(press->virtualKey, 254) << name;
        EXPECT_FALSE(name.empty()) << "scancode " << scancode;
        // At most 15 characters, which leaves the sixteenth byte for the terminator.
        EXPECT_LT(name.size(), 16u) << name;
        // On a duplicate, emplace keeps the first entry and returns it, so the check below
        // compares this key with the earlier one that had the same key data.
        const auto [known, added] = keyByData.emplace(press->keyData, press->virtualKey);
        EXPECT_TRUE(added || known->second == press->virtualKey) << name;
    }
}

} // namespace
} // namespace kradin
