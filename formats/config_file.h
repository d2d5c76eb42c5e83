#pragma once

#include "platform/result/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kradin {

inline constexpr int bindableCommandCount = 13;
inline constexpr const char* configFileName = "config.ini";
inline constexpr const char* configSaveError = "Error: Cannot open config.ini file!";

// One key binding: a Windows virtual-key code (-1 when unbound) and its display name.
struct KeyBinding {
    std::int32_t keyCode;
    char keyName[16];
};

struct OptionsBlock {
    std::uint8_t freeRotation;
    std::uint8_t showSpace;
    std::uint8_t moveSpace;
    std::uint8_t showHint;
    std::int32_t screenWidth;
    std::int32_t screenHeight;
};

// The key table is indexed by game command: MoveUp, MoveDown, MoveLeft, MoveRight, RotateUp,
// RotateDown, RotateLeft, RotateRight, Confirm, Cancel, PauseMenu, ZoomIn, ZoomOut.
struct ControlsBlock {
    KeyBinding keys[bindableCommandCount];
    std::uint8_t flipMouseX;
    std::uint8_t flipMouseY;
    std::uint8_t spare[2];
};

struct MediaBlock {
    std::uint8_t playSound;
    std::uint8_t mediaSpare1;
    std::uint8_t fullScreen;
    std::uint8_t mediaSpare3;
};

// The settings record; config.ini is its exact 280-byte image.
struct GameConfig {
    OptionsBlock options;
    ControlsBlock controls;
    MediaBlock media;
};

inline constexpr std::size_t configFileSize = 280;

// The back-buffer sizes, in pixels, the game can draw in. Its fonts are a 25th and a 20th of the
// height, so a low window has none; 320 x 240 is the smallest whose texts are still readable.
inline constexpr int minScreenWidth = 320;
inline constexpr int minScreenHeight = 240;
inline constexpr int maxScreenSide = 16384;

GameConfig DefaultConfig();

// The display name of a binding, up to its first zero byte (at most 16 characters).
std::string KeyBindingName(const KeyBinding& binding);

// Reads the settings, or the defaults when the file is missing or cannot be read. A damaged file
// never breaks the game; it is taken as far as it is sound:
// - a block the file does not hold completely (a file shorter than 280 bytes) takes its defaults;
// - a screen size smaller than minScreenWidth x minScreenHeight, or with a side over
//   maxScreenSide, takes the default 800 x 600;
// - a key code other than -1 (unbound) or a virtual-key code 1..254 takes that command's
//   default key and name; a key name with no zero byte is cut to its first 15 characters.
// Every other byte, the spare ones included, is kept as read.
GameConfig LoadConfig(const std::filesystem::path& path);

// The settings held in a file image, with the rules of LoadConfig; bytes past the record are
// ignored.
GameConfig ParseConfig(std::span<const std::uint8_t> bytes);

// The record exactly as the file holds it, for a writer that carries the bytes it does not edit:
// a block the file does not hold completely takes its defaults, and nothing is repaired.
GameConfig LoadStoredConfig(const std::filesystem::path& path);

// The settings the game takes from a stored record: the repairs of LoadConfig.
GameConfig RepairConfig(GameConfig stored);

// Writes the whole record with one edited block applied. The new file replaces the old one only
// once it is complete, so a crash or a full disk never leaves a truncated file. A failure says
// configSaveError, and both the file and `config` are left exactly as they were.
Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const OptionsBlock& edited);
Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const ControlsBlock& edited);
Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const MediaBlock& edited);
// The configuration tool hands in the whole record it edited.
Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const GameConfig& edited);

std::array<std::uint8_t, configFileSize> EncodeConfig(const GameConfig& config);

} // namespace kradin
