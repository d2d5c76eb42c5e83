/*
 * Reads, repairs and writes the game's settings, a fixed record whose bytes in memory are the
 * bytes of the file. Loading starts from the defaults, lays over them each block the file holds
 * whole, and then, except for the stored variants, replaces values the game cannot use. Saving
 * takes the opposite path: an edited block goes into a copy of the record, the copy is written,
 * and the caller's record changes only after the write succeeds.
 */
#include "formats/config_file.h"

#include "formats/field_text.h"
#include "formats/file_io.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace kradin {

static_assert(std::endian::native == std::endian::little,
              "config.ini is little-endian and copied to and from memory as it is");
// The sizes leave no room for padding: 13 bindings of 20 bytes are 260, four single bytes make
// 264, and 12 + 264 + 4 is 280. A changed field stops the build here instead of shifting the data
// in existing files.
static_assert(sizeof(KeyBinding) == 20);
static_assert(sizeof(OptionsBlock) == 12);
static_assert(sizeof(ControlsBlock) == 264);
static_assert(sizeof(MediaBlock) == 4);
static_assert(sizeof(GameConfig) == configFileSize);
static_assert(offsetof(OptionsBlock, screenWidth) == 4);
static_assert(offsetof(OptionsBlock, screenHeight) == 8);
static_assert(offsetof(ControlsBlock, flipMouseX) == 260);
static_assert(offsetof(GameConfig, controls) == 12);
static_assert(offsetof(GameConfig, media) == 276);

namespace {

// The table built from these is indexed by command number, so its order must match that of
// ControlsBlock::keys. A name longer than 15 characters would be cut.
struct DefaultKey {
    std::int32_t keyCode;
    const char* keyName;
};

// The letters are the codes the character keys w, s, a, d have on every layout this game runs
// with; their names are stored as shown, not asked of the system.
constexpr std::array<DefaultKey, bindableCommandCount> defaultKeys{{
    {0x26, "Up"},
    {0x28, "Down"},
    {0x25, "Left"},
    {0x27, "Right"},
    {0x57, "W"},
    {0x53, "S"},
    {0x41, "A"},
    {0x44, "D"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x09, "Tab"},
    {0xBB, "+"},
    {0xBD, "-"},
}};

KeyBinding DefaultBinding(int command) {
    KeyBinding binding{};
    binding.keyCode = defaultKeys[static_cast<std::size_t>(command)].keyCode;
    // At most 15 characters are copied into a zeroed field, so the sixteenth byte stays zero and
    // ends the name.
    std::strncpy(binding.keyName, defaultKeys[static_cast<std::size_t>(command)].keyName,
                 sizeof binding.keyName - 1);
    return binding;
}

OptionsBlock DefaultOptions() {
    // In field order: free rotation, shown space and hint are on, moving the space is off, and the
    // screen is 800 x 600.
    return {1, 1, 0, 1, 800, 600};
}

ControlsBlock DefaultControls() {
    ControlsBlock controls{};
    for (int command = 0; command < bindableCommandCount; ++command) {
        controls.keys[command] = DefaultBinding(command);
    }
    return controls;
}

MediaBlock DefaultMedia() {
    return {1, 1, 1, 0};
}

bool ValidKeyCode(std::int32_t code) {
    return code == -1 || (code >= 1 && code <= 254);
}

void RepairOptions(OptionsBlock& options) {
    // Width and height are replaced together, so a bad side never leaves a mixed size: 1920 x 100
    // becomes 800 x 600, not 1920 x 600. Negative values fail the lower bounds.
    if (options.screenWidth < minScreenWidth || options.screenWidth > maxScreenSide ||
        options.screenHeight < minScreenHeight || options.screenHeight > maxScreenSide) {
        const OptionsBlock defaults = DefaultOptions();
        options.screenWidth = defaults.screenWidth;
        options.screenHeight = defaults.screenHeight;
    }
}

void RepairControls(ControlsBlock& controls) {
    for (int command = 0; command < bindableCommandCount; ++command) {
        KeyBinding& binding = controls.keys[command];
        if (!ValidKeyCode(binding.keyCode)) {
            // The name goes with the code, so a replaced key is not shown under its old name. A
            // valid code keeps its key, and only an unended name is cut.
            binding = DefaultBinding(command);
        } else if (!FieldEnded(binding.keyName)) {
            binding.keyName[sizeof binding.keyName - 1] = 0;
        }
    }
}

// Copies one block out of the file when the file holds all of it.
template <typename Block>
bool TakeBlock(std::span<const std::uint8_t> bytes, std::size_t offset, Block& block) {
    // The block is left untouched when the file is too short, which is how the defaults already in
    // it survive.
    if (bytes.size() < offset + sizeof(Block)) {
        return false;
    }
    std::memcpy(&block, bytes.data() + offset, sizeof(Block));
    return true;
}

GameConfig ParseStoredConfig(std::span<const std::uint8_t> bytes) {
    // Each block is judged by itself. A file of 100 bytes gives the options, which end at 12, but
    // not the controls, which need 276; one of 278 bytes loses only the media block.
    GameConfig config = DefaultConfig();
    TakeBlock(bytes, offsetof(GameConfig, options), config.options);
    TakeBlock(bytes, offsetof(GameConfig, controls), config.controls);
    TakeBlock(bytes, offsetof(GameConfig, media), config.media);
    return config;
}

Outcome<> WriteConfig(const std::filesystem::path& path, GameConfig& config,
                      const GameConfig& updated) {
    const auto bytes = EncodeConfig(updated);
    // The caller's record is assigned only after the file is in place, so a failed save leaves
    // memory and disk in agreement.
    if (!WriteFileReplacing(path, bytes.data(), bytes.size())) {
        return Failure{Fault::CannotWrite, configSaveError};
    }
    config = updated;
    return Done{};
}

} // namespace

GameConfig DefaultConfig() {
    return {DefaultOptions(), DefaultControls(), DefaultMedia()};
}

std::string KeyBindingName(const KeyBinding& binding) {
    return std::string(FieldText(binding.keyName));
}

GameConfig LoadConfig(const std::filesystem::path& path) {
    return RepairConfig(LoadStoredConfig(path));
}

GameConfig ParseConfig(std::span<const std::uint8_t> bytes) {
    return RepairConfig(ParseStoredConfig(bytes));
}

GameConfig LoadStoredConfig(const std::filesystem::path& path) {
    // The limit stops reading at 280 bytes, so a longer file is accepted and its tail ignored.
    const auto bytes = ReadFileBytes(path, configFileSize);
    return bytes ? ParseStoredConfig(*bytes) : DefaultConfig();
}

GameConfig RepairConfig(GameConfig stored) {
    RepairOptions(stored.options);
    RepairControls(stored.controls);
    return stored;
}

std::array<std::uint8_t, configFileSize> EncodeConfig(const GameConfig& config) {
    // Left uninitialised because the copy fills all 280 bytes.
    std::array<std::uint8_t, configFileSize> bytes;
    std::memcpy(bytes.data(), &config, configFileSize);
    return bytes;
}

namespace {

// The record as it would be with one edited block in place of its own.
template <typename Block>
GameConfig WithBlock(const GameConfig& config, Block GameConfig::*block, const Block& edited) {
    // The member pointer picks the block to replace; the other two, with their spare bytes, are
    // carried over from the current record.
    GameConfig updated = config;
    updated.*block = edited;
    return updated;
}

} // namespace

Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const OptionsBlock& edited) {
    return WriteConfig(path, config, WithBlock(config, &GameConfig::options, edited));
}

Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const ControlsBlock& edited) {
    return WriteConfig(path, config, WithBlock(config, &GameConfig::controls, edited));
}

Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const MediaBlock& edited) {
    return WriteConfig(path, config, WithBlock(config, &GameConfig::media, edited));
}

Outcome<> SaveConfig(const std::filesystem::path& path, GameConfig& config,
                     const GameConfig& edited) {
    // Nothing is merged or repaired here: the record is written just as it was handed in,
    // out-of-range values included.
    return WriteConfig(path, config, edited);
}

} // namespace kradin
