/*
 * Pins the settings file down to the byte: 280 bytes, with the options block at 0 to 11, the
 * controls at 12 to 275 and the media at 276 to 279. Bytes encodes a GameConfig so that what
 * LoadConfig returned can be compared with what lies on disk, and SaveConfig is held to keeping
 * the two in step. Most tests start from UnusualFile, where a field that fell back to its default
 * stands out from one that was read. A change to the record's layout must be carried into the
 * offsets written out here.
 */
#include "formats/config_file.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace kradin {
namespace {

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

using test::Int32At;
using test::PutInt32;

std::vector<std::uint8_t> Bytes(const GameConfig& config) {
    const auto encoded = EncodeConfig(config);
    return {encoded.begin(), encoded.end()};
}

// A settings file in which every byte differs from the defaults, spare bytes included.
std::vector<std::uint8_t> UnusualFile() {
    GameConfig config = DefaultConfig();
    config.options = {0, 0, 1, 0, 1024, 768};
    for (KeyBinding& key : config.controls.keys) {
        key.keyCode = 0x60;
        std::memset(key.keyName, 0, sizeof key.keyName);
        // The text and its zero take 6 of the 16 bytes and the 0x5A filler the other 10.
        // EveryByteOfASoundFileIsKept would fail if loading tidied up that tail.
        std::strcpy(key.keyName, "Num 0");
        std::memset(key.keyName + 6, 0x5A, 10); // bytes after the zero carry no meaning
    }
    config.controls.flipMouseX = 1;
    config.controls.flipMouseY = 1;
    config.controls.spare[0] = 0xAB;
    config.controls.spare[1] = 0xCD;
    // 7 and 9 are neither 0 nor 1, so a loader that reduced these bytes to plain flags would not
    // give the same file back.
    config.media = {0, 7, 0, 9};
    return Bytes(config);
}

TEST(ConfigFile, MissingFileGivesTheDefaultsAndCreatesNothing) {
    ScratchFolder folder;
    const auto bytes = Bytes(LoadConfig(folder / "config.ini"));
    EXPECT_TRUE(folder.Entries().empty());

    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{1, 1, 0, 1}));
    EXPECT_EQ(Int32At(bytes, 4), 800);
    EXPECT_EQ(Int32At(bytes, 8), 600);
    const struct {
        std::int32_t code;
        const char* name;
    } keys[bindableCommandCount] = {
        {0x26, "Up"},  {0x28, "Down"}, {0x25, "Left"}, {0x27, "Right"}, {0x57, "W"},
        {0x53, "S"},   {0x41, "A"},    {0x44, "D"},    {0x0D, "Enter"}, {0x1B, "Esc"},
        {0x09, "Tab"}, {0xBB, "+"},    {0xBD, "-"}};
    // A key record is 20 bytes, a 4-byte code and a 16-byte name. Key 12 has its code at 12 + 20 *
    // 12 = 252 and its name at 256 to 271. The inner loop starts at the name's terminating zero
    // and wants zeros to the end.
    for (std::size_t i = 0; i < bindableCommandCount; ++i) {
        EXPECT_EQ(Int32At(bytes, 12 + 20 * i), keys[i].code) << "key " << i;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 16 + 20 * i), keys[i].name);
        for (std::size_t tail = std::strlen(keys[i].name); tail < 16; ++tail) {
            EXPECT_EQ(bytes[16 + 20 * i + tail], 0);
        }
    }
    // The last eight bytes are the two mouse flips, the two spare bytes and the four media bytes;
    // comparing up to end() also fixes the record's size at 280.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 272, bytes.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 1, 1, 0}));
}

TEST(ConfigFile, EveryByteOfASoundFileIsKept) {
    ScratchFolder folder;
    WriteBytes(folder / "config.ini", UnusualFile());
    EXPECT_EQ(Bytes(LoadConfig(folder / "config.ini")), UnusualFile());
}

TEST(ConfigFile, SavingOneBlockRewritesTheOthersAsHeld) {
    struct Case {
        const char* block;
        std::function<Outcome<>(const std::filesystem::path&, GameConfig&)> save;
        // The end is exclusive. Each edit changes a single byte: moveSpace at 2 goes from 1 to 0,
        // the low byte of the last key's code at 252 from 0x60 to 0x6D, and playSound at 276 from
        // 0 to 1.
        std::size_t begin, end; // the bytes the edit changes
    };
    const Case cases[] = {
        {"options",
         [](const auto& path, GameConfig& config) {
             // The edit is made on a copy, because SaveConfig itself brings config up to date and
             // must leave it alone when the write fails.
             OptionsBlock edited = config.options;
             edited.moveSpace = 0;
             return SaveConfig(path, config, edited);
         },
         2, 3},
        {"controls",
         [](const auto& path, GameConfig& config) {
             ControlsBlock edited = config.controls;
             edited.keys[12].keyCode = 0x6D;
             return SaveConfig(path, config, edited);
         },
         252, 253},
        {"media",
         [](const auto& path, GameConfig& config) {
             MediaBlock edited = config.media;
             edited.playSound = 1;
             return SaveConfig(path, config, edited);
         },
         276, 277},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteBytes(folder / "config.ini", UnusualFile());
        GameConfig config = LoadConfig(folder / "config.ini");
        const Outcome<> saved = c.save(folder / "config.ini", config);
        ASSERT_TRUE(saved) << c.block;
        const auto written = ReadBytes(folder / "config.ini");
        ASSERT_EQ(written.size(), configFileSize) << c.block;
        EXPECT_EQ(written, Bytes(config)) << c.block << ": memory and file agree";
        const auto before = UnusualFile();
        // Tested both ways: a byte inside the range must have changed, and a byte outside it must
        // not.
        for (std::size_t i = 0; i < configFileSize; ++i) {
            const bool edited = i >= c.begin && i < c.end;
            EXPECT_EQ(written[i] != before[i], edited) << c.block << " byte " << i;
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"config.ini"}) << c.block;
        EXPECT_TRUE(saved.message().empty());
    }
}

TEST(ConfigFile, FirstSaveAfterDefaultsWritesTheWholeRecord) {
    ScratchFolder folder;
    GameConfig config = LoadConfig(folder / "config.ini");
    // Only the media block is handed over, unchanged, yet the file must come out as the full
    // default record.
    ASSERT_TRUE(SaveConfig(folder / "config.ini", config, config.media));
    EXPECT_EQ(ReadBytes(folder / "config.ini"), Bytes(DefaultConfig()));
}

TEST(ConfigFile, FailedSaveLeavesFileAndMemoryAsTheyWere) {
    ScratchFolder folder;
    // A folder standing under the file's name makes the save fail without any injected fault, and
    // it must still be there afterwards.
    std::filesystem::create_directory(folder / "config.ini");
    GameConfig config = DefaultConfig();
    OptionsBlock edited = config.options;
    edited.freeRotation = 0;
    Outcome<> saved = SaveConfig(folder / "config.ini", config, edited);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message(), "Error: Cannot open config.ini file!");
    EXPECT_EQ(Bytes(config), Bytes(DefaultConfig()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config.ini"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"config.ini"});

    saved = SaveConfig(folder / "gone" / "config.ini", config, edited);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.message(), "Error: Cannot open config.ini file!");
}

// A full disk while the settings screens or KradinTool save: the settings on disk and in memory
// stay, and the next save goes through.
TEST(ConfigFile, ASaveTheDiskRefusesKeepsTheSettingsFile) {
    ScratchFolder folder;
    const auto path = folder / "config.ini";
    GameConfig config = DefaultConfig();
    WriteBytes(path, Bytes(config));
    GameConfig edited = config;
    edited.media.playSound = 1;
    // Starts as a success, so the failure checked below can only come from SaveConfig; declared
    // out here to outlive the block that injects the fault.
    Outcome<> saved = Done{};
    {
        // The flush comes after the new bytes are written and before the rename, so the old file
        // must still be in place. The fault ends with this block, which lets the second save
        // through.
        test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::Sync, ENOSPC});
        saved = SaveConfig(path, config, edited);
        EXPECT_FALSE(saved);
    }
    EXPECT_EQ(saved.message(), "Error: Cannot open config.ini file!");
    EXPECT_EQ(ReadBytes(path), Bytes(DefaultConfig()));
    EXPECT_EQ(Bytes(config), Bytes(DefaultConfig()));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"config.ini"});

    EXPECT_TRUE(SaveConfig(path, config, edited));
    EXPECT_EQ(ReadBytes(path), Bytes(edited));
}

TEST(ConfigFile, ShortFileKeepsTheBlocksItHoldsWhole) {
    struct Case {
        std::size_t size;
        bool options, controls, media;
    };
    // The sizes sit on and around the block ends: 11 is one byte short of the options, 12 holds
    // them exactly, 276 ends the controls and 279 is one byte short of the media. At 100 bytes the
    // first four key records are complete, yet the whole controls block takes its defaults.
    const Case cases[] = {{0, false, false, false}, {11, false, false, false},
                          {12, true, false, false}, {100, true, false, false},
                          {276, true, true, false}, {279, true, true, false}};
    const auto unusual = UnusualFile();
    const auto defaults = Bytes(DefaultConfig());
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteBytes(folder / "config.ini",
                   std::vector<std::uint8_t>(unusual.begin(), unusual.begin() + c.size));
        const auto loaded = Bytes(LoadConfig(folder / "config.ini"));
        EXPECT_EQ(Bytes(ParseConfig(std::span(unusual).first(c.size))), loaded)
            << "the bytes reader reads as the file reader, " << c.size << " bytes";
        const auto expectBlock = [&](bool fromFile, std::size_t begin, std::size_t end) {
            const auto& source = fromFile ? unusual : defaults;
            EXPECT_TRUE(
                std::equal(loaded.begin() + begin, loaded.begin() + end, source.begin() + begin))
                << c.size << " bytes, block at " << begin;
        };
        expectBlock(c.options, 0, 12);
        expectBlock(c.controls, 12, 276);
        expectBlock(c.media, 276, 280);
    }
}

TEST(ConfigFile, OutOfRangeValuesTakeTheirDefaults) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::function<void(const GameConfig&)> check;
    };
    // Screen sides from 320 by 240 up to maxScreenSide are kept, both ends included. One bad side
    // resets both: with a width of 0, the file's valid height of 768 becomes 600 as well. Key
    // codes fall back one binding at a time, and -1 is accepted as an unbound key.
    const Case cases[] = {
        {"zero width", [](auto& b) { PutInt32(b, 4, 0); },
         [](const GameConfig& c) {
             EXPECT_EQ(c.options.screenWidth, 800);
             EXPECT_EQ(c.options.screenHeight, 600);
             EXPECT_EQ(c.options.moveSpace, 1) << "the rest of the block is kept";
         }},
        {"negative height", [](auto& b) { PutInt32(b, 8, -600); },
         [](const GameConfig& c) { EXPECT_EQ(c.options.screenHeight, 600); }},
        {"huge width", [](auto& b) { PutInt32(b, 4, 1 << 20); },
         [](const GameConfig& c) { EXPECT_EQ(c.options.screenWidth, 800); }},
        {"too small to draw", [](auto& b) { PutInt32(b, 4, 20), PutInt32(b, 8, 20); },
         [](const GameConfig& c) {
             EXPECT_EQ(c.options.screenWidth, 800);
             EXPECT_EQ(c.options.screenHeight, 600);
         }},
        {"one short of the narrowest", [](auto& b) { PutInt32(b, 4, 319); },
         [](const GameConfig& c) { EXPECT_EQ(c.options.screenWidth, 800); }},
        {"one short of the lowest", [](auto& b) { PutInt32(b, 8, 239); },
         [](const GameConfig& c) { EXPECT_EQ(c.options.screenHeight, 600); }},
        {"smallest sides", [](auto& b) { PutInt32(b, 4, 320), PutInt32(b, 8, 240); },
         [](const GameConfig& c) {
             EXPECT_EQ(c.options.screenWidth, 320);
             EXPECT_EQ(c.options.screenHeight, 240);
         }},
        {"largest sides",
         [](auto& b) { PutInt32(b, 4, maxScreenSide), PutInt32(b, 8, maxScreenSide); },
         [](const GameConfig& c) {
             EXPECT_EQ(c.options.screenWidth, maxScreenSide);
             EXPECT_EQ(c.options.screenHeight, maxScreenSide);
         }},
        {"one past the largest", [](auto& b) { PutInt32(b, 8, maxScreenSide + 1); },
         [](const GameConfig& c) { EXPECT_EQ(c.options.screenHeight, 600); }},
        {"key code 0", [](auto& b) { PutInt32(b, 12 + 20 * 4, 0); },
         [](const GameConfig& c) {
             // Key 4's record starts at 12 + 20 * 4 = 92. Its name returns to the default along
             // with its code, so the two still match.
             EXPECT_EQ(c.controls.keys[4].keyCode, 0x57);
             EXPECT_EQ(KeyBindingName(c.controls.keys[4]), "W");
             EXPECT_EQ(c.controls.keys[5].keyCode, 0x60) << "other keys are kept";
         }},
        {"key code 300", [](auto& b) { PutInt32(b, 12 + 20 * 9, 300); },
         [](const GameConfig& c) { EXPECT_EQ(c.controls.keys[9].keyCode, 0x1B); }},
        {"unbound key", [](auto& b) { PutInt32(b, 12, -1); },
         [](const GameConfig& c) { EXPECT_EQ(c.controls.keys[0].keyCode, -1); }},
        {"key name with no zero", [](auto& b) { std::memset(b.data() + 16, 'K', 16); },
         [](const GameConfig& c) {
             // All 16 bytes are K with no zero among them; the name is cut to 15 characters
             // instead of running on into the next record.
             EXPECT_EQ(KeyBindingName(c.controls.keys[0]), std::string(15, 'K'));
         }},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        auto bytes = UnusualFile();
        c.damage(bytes);
        WriteBytes(folder / "config.ini", bytes);
        SCOPED_TRACE(c.what);
        c.check(LoadConfig(folder / "config.ini"));
        // LoadStoredConfig hands back the same damaged file without putting defaults in, so the
        // out-of-range values stay visible to its callers.
        EXPECT_EQ(Bytes(LoadStoredConfig(folder / "config.ini")), bytes) << "stored as read";
    }
}

} // namespace
} // namespace kradin
