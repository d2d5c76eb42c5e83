/*
 * Follows settings from text to Preferences and back. Text is parsed into a PreferencesFile,
 * Values() and Place() read it, the setters change its lines, and Text() or Write() gives the
 * result. Most tests run a table of texts through the parser, then set values and parse the new
 * text again to prove the round trip. Two rules recur: the last line of a key decides, and a bad
 * value there means the default, not an earlier good line. The last two tests work on disk, one of
 * them with write steps made to fail.
 */
#include "formats/preferences_file.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace kradin {
namespace {

// Hands the parser the view's own bytes with their length, so no closing zero is counted and the
// text must outlive the call.
PreferencesFile FromText(std::string_view text) {
    return PreferencesFile::Parse(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(PreferencesFile, ReadsEachKeyAndTakesTheDefaultForWhatIsMissingOrBad) {
    const Preferences defaults;
    struct Case {
        const char* text;
        // Braced values fill the fields in order: mouse mode, slide time, gamepad, undo. Fields
        // left out keep their defaults, so {MouseMode::Turn, 0, true, false} differs from the
        // defaults in undo alone. A field added ahead of these would shift the meaning of the
        // rows.
        Preferences expected;
    };
    // Values match in any case but keys do not: "mouse=Point" is taken, while "GAMEPAD = off"
    // leaves the gamepad on. A slide time of 300 is the highest accepted; 301 becomes 0, the
    // default, and is not cut down to 300. The twenty-digit number is too large even for 64 bits
    // and gives the default as well. In "slide_animation_ms # = 40" the comment swallows the '=',
    // so the line sets nothing.
    const Case cases[] = {
        {"", defaults},
        {"mouse = point\nslide_animation_ms = 120\ngamepad = off\n",
         {MouseMode::Point, 120, false}},
        // Spacing, case of the values, CRLF, comments and keys of others.
        {"# mine\r\n  mouse=Point  \r\nvolume = 3\r\nGAMEPAD = off\r\n",
         {MouseMode::Point, 0, true}},
        // The last line of a key counts, also when it is bad.
        {"mouse = point\nmouse = turn\n", defaults},
        {"mouse = point\nmouse = sideways\n", defaults},
        {"slide_animation_ms = 300\n", {MouseMode::Turn, 300, true}},
        {"slide_animation_ms = 301\n", defaults},
        {"slide_animation_ms = -5\n", defaults},
        {"slide_animation_ms = 12ms\n", defaults},
        {"slide_animation_ms = 99999999999999999999\n", defaults},
        {"gamepad = yes\n", defaults},
        {"undo = off\n", {MouseMode::Turn, 0, true, false}},
        {"undo = OFF\r\nundo = maybe\n", defaults},
        // No '=' and no end of line.
        {"mouse point\ngamepad = off", {MouseMode::Turn, 0, false}},
        // A comment after a value is no part of it, with or without blanks before it.
        {"mouse = point  # click to slide\nslide_animation_ms = 120# ms\nundo=off\t#\r\n",
         {MouseMode::Point, 120, true, false}},
        {"gamepad = # off\n", defaults},
        {"# mouse = point\nslide_animation_ms # = 40\n", defaults},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromText(c.text).Values(), c.expected) << c.text;
    }
}

TEST(PreferencesFile, ReadsTheSeeingTheBoxSwitchesAndTheTileNumbersKey) {
    struct Case {
        const char* text;
        bool spaceMarker;
        bool sideLabels;
        bool tileNumbers;
        const char* tileNumbersKey;
    };
    // The switches know just on and off, so "yes" and "1" leave them off. A key name keeps its
    // spelling, "t" staying small, and the blank inside "Num 7" belongs to it. "Sixteen letters!"
    // is sixteen characters long, which is already too many, so N is used.
    const Case cases[] = {
        {"", false, false, false, "N"},
        {"space_marker = on\nside_labels = ON\ntile_numbers = on\n", true, true, true, "N"},
        {"space_marker = yes\nside_labels = 1\n", false, false, false, "N"},
        // A key by its name, as the controls settings name keys; matched in any case.
        {"tile_numbers_key = t\n", false, false, false, "t"},
        {"tile_numbers_key = F5 # mine\n", false, false, false, "F5"},
        {"tile_numbers_key = Num 7\n", false, false, false, "Num 7"},
        // No name, or one longer than any key's: the default.
        {"tile_numbers_key =\n", false, false, false, "N"},
        {"tile_numbers_key = Sixteen letters!\n", false, false, false, "N"},
    };
    for (const Case& c : cases) {
        const Preferences read = FromText(c.text).Values();
        EXPECT_EQ(read.spaceMarker, c.spaceMarker) << c.text;
        EXPECT_EQ(read.sideLabels, c.sideLabels) << c.text;
        EXPECT_EQ(read.tileNumbers, c.tileNumbers) << c.text;
        EXPECT_EQ(read.tileNumbersKey, c.tileNumbersKey) << c.text;
    }
    // A key set is written back as its name and read as the same.
    Preferences preferences;
    // Differs from the default N, so the line has to appear in the text.
    preferences.tileNumbersKey = "F9";
    PreferencesFile file;
    file.Set(preferences);
    EXPECT_NE(file.Text().find("tile_numbers_key = F9\n"), std::string::npos) << file.Text();
    // Compares the whole set of preferences, so a line written for some other key that read back
    // differently would fail here too.
    EXPECT_EQ(FromText(file.Text()).Values(), preferences);
}

TEST(PreferencesFile, GameCodesAndReplaysAreReadAndWrittenOnlyOnceTheyChange) {
    struct Case {
        const char* text;
        bool gameCodes;
        bool replays;
    };
    // In the last row game codes go off because the later line wins, and replays stay off because
    // "yes" is not a value.
    const Case cases[] = {
        {"", false, false},
        {"game_codes = on\nreplays = ON\n", true, true},
        {"game_codes = on\ngame_codes = off\nreplays = yes\n", false, false},
    };
    for (const Case& c : cases) {
        const Preferences read = FromText(c.text).Values();
        EXPECT_EQ(read.gameCodes, c.gameCodes) << c.text;
        EXPECT_EQ(read.replays, c.replays) << c.text;
    }
    PreferencesFile untouched;
    // Setting plain defaults on an empty file must add no line for these two keys.
    untouched.Set(Preferences{});
    EXPECT_EQ(untouched.Text().find("game_codes"), std::string::npos);
    EXPECT_EQ(untouched.Text().find("replays"), std::string::npos);
    Preferences on;
    on.gameCodes = true;
    on.replays = true;
    PreferencesFile file;
    file.Set(on);
    EXPECT_EQ(FromText(file.Text()).Values(), on);
}

TEST(PreferencesFile, RewritingKeepsEveryLineItDoesNotSetAndTheCommentsAfterValues) {
    PreferencesFile file = FromText("# Kradin\r\nmouse = turn\r\n\r\ntheme = dark # mine\r\n"
                                    "mouse = turn\t# click to slide?\r\nundo = on #\n");
    // Both mouse lines change, and each keeps its own line end, blanks and comment, even the bare
    // '#' after undo. The slide time and gamepad keys have no line yet, so they are added at the
    // end, closed by a plain newline although earlier lines use CRLF.
    file.Set({MouseMode::Point, 80, true, false});
    EXPECT_EQ(file.Text(), "# Kradin\r\nmouse = point\r\n\r\ntheme = dark # mine\r\n"
                           "mouse = point\t# click to slide?\r\nundo = off #\n"
                           "slide_animation_ms = 80\ngamepad = on\n");
    EXPECT_EQ(FromText(file.Text()).Values(), (Preferences{MouseMode::Point, 80, true, false}));

    // One key in the file's own words, as the settings tool's recommendations are set.
    file.Set("slide_animation_ms", "120");
    file.Set("mouse", "turn");
    EXPECT_EQ(FromText(file.Text()).Values(), (Preferences{MouseMode::Turn, 120, true, false}));
}

TEST(PreferencesFile, ReadsTheHelpPreviewAndDifficultyKeys) {
    struct Case {
        const char* text;
        bool help;
        bool previews;
        bool rememberDifficulty;
        // The place of the word in the order of difficulties: medium is 1, hard 2, impossible 3.
        // With no line or a bad one it is 0.
        int lastDifficulty;
    };
    // The file holds the difficulty as a word, so "last_difficulty = 2" is a bad value and reads
    // as 0, not as hard.
    const Case cases[] = {
        {"", false, false, false, 0},
        {"help = on\npreviews = ON\nremember_difficulty = on\nlast_difficulty = Hard\n", true, true,
         true, 2},
        {"last_difficulty = impossible\n", false, false, false, 3},
        // A bad value is the default, and the last line of a key counts.
        {"help = yes\npreviews = on\npreviews = 1\nlast_difficulty = 2\n", false, false, false, 0},
        {"last_difficulty = medium # kept by the game\nremember_difficulty = on\r\n", false, false,
         true, 1},
    };
    for (const Case& c : cases) {
        const Preferences values = FromText(c.text).Values();
        EXPECT_EQ(values.help, c.help) << c.text;
        EXPECT_EQ(values.previews, c.previews) << c.text;
        EXPECT_EQ(values.rememberDifficulty, c.rememberDifficulty) << c.text;
        EXPECT_EQ(values.lastDifficulty, c.lastDifficulty) << c.text;
    }
}

TEST(PreferencesFile, ReadsTheHintsSwitchAndTheHintKeyByItsName) {
    struct Case {
        const char* text;
        bool hints;
        const char* hintKey;
    };
    // A bad switch and a bad key name fall back separately, each to its own default: off and H.
    const Case cases[] = {
        {"", false, "H"},
        {"hints = on\n", true, "H"},
        {"hints = On\nhint_key = Num 7 # on the keypad\r\n", true, "Num 7"},
        // No name, or one longer than any key's, is the default key.
        {"hints = 1\nhint_key =\n", false, "H"},
        {"hint_key = ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", false, "H"},
    };
    for (const Case& c : cases) {
        const Preferences values = FromText(c.text).Values();
        EXPECT_EQ(values.hints, c.hints) << c.text;
        EXPECT_EQ(values.hintKey, c.hintKey) << c.text;
    }
    // Written only once they change, so that a file the tool rewrites gains no line for them.
    PreferencesFile file = FromText("mouse = turn\n");
    Preferences edited = file.Values();
    // The values go back just as they were read, so no hint line may appear, although Set writes
    // some other keys at their defaults too.
    file.Set(edited);
    EXPECT_EQ(file.Text().find("hint"), std::string::npos);
    edited.hints = true;
    edited.hintKey = "F2";
    file.Set(edited);
    // Both keys now differ from their defaults, so they must have been written for the parsed
    // values to match.
    EXPECT_EQ(FromText(file.Text()).Values(), edited);
}

TEST(PreferencesFile, TheGameSetsTheLastDifficultyAloneAndTheToolWritesOnlyWhatChanged) {
    PreferencesFile file = FromText("# mine\nmouse = point\n");
    // Adds its own line and no other, unlike Set, which further down also adds the slide time,
    // gamepad and undo at their defaults.
    file.SetLastDifficulty(3);
    EXPECT_EQ(file.Text(), "# mine\nmouse = point\nlast_difficulty = impossible\n");
    // The line is there by now, so its value is changed in place: "impossible" becomes "medium"
    // and no second line appears.
    file.SetLastDifficulty(1);
    EXPECT_EQ(file.Text(), "# mine\nmouse = point\nlast_difficulty = medium\n");

    // Starts from the values in the file. With fresh Preferences instead, Set would turn "mouse =
    // point" back to turn and lose the stored difficulty.
    Preferences edited = file.Values();
    edited.help = true;
    file.Set(edited);
    EXPECT_EQ(file.Text(), "# mine\nmouse = point\nlast_difficulty = medium\n"
                           "slide_animation_ms = 0\ngamepad = on\nundo = on\nhelp = on\n");
    EXPECT_EQ(FromText(file.Text()).Values(), edited);
}

TEST(PreferencesFile, TheWindowKeyIsReadAndWrittenOnlyOnceSetAwayFromClassic) {
    // Each std::pair deduces its text as const char*, so literals of different lengths give one
    // pair type and can share the braced list.
    for (const auto& [text, expected] : {
             std::pair{"window = desktop\n", WindowMode::Desktop},
             std::pair{"window = Desktop # resizable\r\n", WindowMode::Desktop},
             std::pair{"window = desktop\nwindow = classic\n", WindowMode::Classic},
             std::pair{"window = fullscreen\n", WindowMode::Classic},
             std::pair{"window=\n", WindowMode::Classic},
         }) {
        EXPECT_EQ(FromText(text).Values().window, expected) << text;
    }
    // A file of before the key keeps its lines while the window stays classic.
    PreferencesFile file = FromText("mouse = turn\n");
    // Classic is the default, and the file has no window line, so none is added.
    file.Set(Preferences{});
    EXPECT_EQ(file.Text().find("window"), std::string::npos) << file.Text();
    Preferences desktop;
    desktop.window = WindowMode::Desktop;
    file.Set(desktop);
    EXPECT_NE(file.Text().find("window = desktop\n"), std::string::npos) << file.Text();
    // Once there, the key follows the value back.
    file.Set(Preferences{});
    // The default must be written here. Were it left out as above, the old "window = desktop"
    // would stay in the file and be read again.
    EXPECT_NE(file.Text().find("window = classic\n"), std::string::npos) << file.Text();
    EXPECT_EQ(FromText(file.Text()).Values(), Preferences{});
}

TEST(PreferencesFile, TheStatisticsSwitchIsReadAndWrittenOnlyOnceItChanges) {
    // The second row has a comment and a CRLF after the value, and neither may become part of it.
    // The third shows an earlier "on" giving way to a later "off".
    for (const auto& [text, expected] : {
             std::pair{"statistics = on\n", true},
             std::pair{"statistics = ON # count my games\r\n", true},
             std::pair{"statistics = on\nstatistics = off\n", false},
             std::pair{"statistics = yes\n", false},
             std::pair{"", false},
         }) {
        EXPECT_EQ(FromText(text).Values().statistics, expected) << text;
    }
    PreferencesFile file = FromText("mouse = turn\n");
    // Off is the default, so the text must not gain the key here; it appears once the switch is
    // turned on below.
    file.Set(Preferences{});
    EXPECT_EQ(file.Text().find("statistics"), std::string::npos) << file.Text();
    Preferences counted;
    counted.statistics = true;
    file.Set(counted);
    EXPECT_NE(file.Text().find("statistics = on\n"), std::string::npos) << file.Text();
    EXPECT_EQ(FromText(file.Text()).Values(), counted);
}

TEST(PreferencesFile, TheWindowPlaceIsReadWhenAWindowCanTakeItAndWrittenBack) {
    struct Case {
        const char* text;
        // Without a value there is no usable place, which is how an absent line and a bad one both
        // read.
        std::optional<WindowPlace> expected;
    };
    // A place is width x height + left + top, where the plus only separates, so a negative
    // position reads "+-20". 640x480 is accepted, while 639 wide or 479 high is not, and 16385 is
    // too wide. A bad last line gives no place at all, even after a good one. "800+0x600+0" has
    // the right signs in the wrong order, and the eleven-digit width does not fit 32 bits.
    const Case cases[] = {
        {"", std::nullopt},
        {"window_place = 1200x900+40+30\n", WindowPlace{1200, 900, 40, 30}},
        {"window_place = 640x480+-20+-10 # left of the screen\r\n",
         WindowPlace{640, 480, -20, -10}},
        {"window_place = 1200x900+40+30\nwindow_place = 1x1+0+0\n", std::nullopt},
        // Smaller than the smallest window, larger than any, or not a place at all.
        {"window_place = 639x480+0+0\n", std::nullopt},
        {"window_place = 640x479+0+0\n", std::nullopt},
        {"window_place = 16385x900+0+0\n", std::nullopt},
        {"window_place = 800x600+99999+0\n", std::nullopt},
        {"window_place = 800x600\n", std::nullopt},
        {"window_place = 800x600+0\n", std::nullopt},
        {"window_place = 800x600+0+0+0\n", std::nullopt},
        {"window_place = 800+0x600+0\n", std::nullopt},
        {"window_place = x600+0+0\n", std::nullopt},
        {"window_place = 800x600+0+0px\n", std::nullopt},
        {"window_place = 99999999999x600+0+0\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromText(c.text).Place(), c.expected) << c.text;
    }
    PreferencesFile file = FromText("# mine\nwindow_place = 800x600+0+0 # last\n");
    // Only the value changes; the line stays where it is with its comment. The left edge of -5 is
    // written as "+-5", the same form the parser takes.
    file.SetPlace({1024, 700, -5, 12});
    EXPECT_EQ(file.Text(), "# mine\nwindow_place = 1024x700+-5+12 # last\n");
    EXPECT_EQ(FromText(file.Text()).Place(), (WindowPlace{1024, 700, -5, 12}));
}

TEST(PreferencesFile, WrittenToTheGameFolderAndReadBack) {
    test::ScratchFolder folder;
    // The folder is still empty: reading a file that does not exist gives the defaults and is no
    // failure.
    EXPECT_EQ(PreferencesFile::Read(folder.path()).Values(), Preferences{});

    PreferencesFile file = PreferencesFile::Read(folder.path());
    file.Set({MouseMode::Point, 150, false});
    // Read and Write take the folder, not the file; the name inside it is preferencesFileName.
    ASSERT_TRUE(file.Write(folder.path()));
    EXPECT_EQ(PreferencesFile::Read(folder.path()).Values(),
              (Preferences{MouseMode::Point, 150, false}));

    // A folder that cannot take the file: refused, nothing changes.
    std::filesystem::create_directory(folder / "gone");
    // A folder that bears the file's name blocks the write, since a file cannot be renamed over a
    // folder.
    std::filesystem::create_directory(folder / "gone" / preferencesFileName);
    EXPECT_FALSE(file.Write(folder / "gone"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "gone" / preferencesFileName));
}

// kradin.ini is replaced as every other file is: a write that fails at any step leaves the old
// file byte for byte and no temporary beside it.
TEST(PreferencesFile, AFailedWriteKeepsTheOldFile) {
    const std::string old = "# mine\nmouse = turn\n";
    // Each round breaks one step of the write, from making the temporary to renaming it, with a
    // new folder and a new old file.
    for (const test::WriteStep step :
         {test::WriteStep::CreateTemporary, test::WriteStep::ShortWrite, test::WriteStep::Sync,
          test::WriteStep::Close, test::WriteStep::Rename}) {
        SCOPED_TRACE(test::WriteStepName(step));
        test::ScratchFolder folder;
        test::WriteBytes(folder / preferencesFileName, {old.begin(), old.end()});
        PreferencesFile file = PreferencesFile::Read(folder.path());
        // These values differ from the old text, so a write that got through despite the fault
        // would show in the bytes compared below.
        file.Set({MouseMode::Point, 300, false});
        {
            // ENOSPC is the system's error for a full disk. The block ends the life of this object
            // before the file is read back and the folder listed.
            test::FailingWriteSteps steps(test::WriteFault{step, ENOSPC});
            EXPECT_FALSE(file.Write(folder.path()));
            // Proves that the write got as far as the chosen step. Without this, a write that
            // failed earlier for another reason would pass as well.
            EXPECT_TRUE(steps.injected());
        }
        EXPECT_EQ(test::ReadBytes(folder / preferencesFileName),
                  std::vector<std::uint8_t>(old.begin(), old.end()));
        // The list must hold exactly the one name, so a temporary left behind under any name that
        // Entries() lists would fail the test.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{preferencesFileName});
    }
}

} // namespace
} // namespace kradin
