/*
 * Drives the settings pages and the credits by commands alone and checks what the rows show, what
 * context.config holds and what bytes config.ini has. The fixture gives one known record to both
 * the scratch folder and the context, then opens the options menu. Tests push a page over that
 * menu, send commands and compare whole encoded records, so a stray change in an unedited byte
 * fails too. The credits tests need no fixture: one checks which commands leave the screen, the
 * other follows the help its text names.
 */
#include "game/app/game_screens.h"
#include "game/menus/controller_settings_screen.h"
#include "game/menus/credits_screen.h"
#include "game/menus/game_settings_screen.h"
#include "game/menus/sound_settings_screen.h"
#include "game/play/game_context.h"
#include "tests/support/message_shown.h"
#include "tests/support/scratch_folder.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace kradin {
namespace {

// Copied into a vector, the type the file's bytes are read into, so that one EXPECT_EQ covers the
// whole record, spare bytes included.
std::vector<std::uint8_t> Image(const GameConfig& config) {
    const auto bytes = EncodeConfig(config);
    return {bytes.begin(), bytes.end()};
}

// Goes through KeyPressFromSdl instead of filling a KeyPress by hand, so the bindings get the key
// codes that translation gives. value() fails the test at once for a key it does not know.
KeyPress Press(SDL_Scancode scancode, SDL_Keycode keycode) {
    return KeyPressFromSdl(scancode, keycode, true, false).value();
}

// The game without a window, on the options menu, over a config.ini whose bytes are not all the
// defaults: the spare bytes set, a hint flag of 2, no full screen.
class SettingsTest : public ::testing::Test {
protected:
    // File and context start from the same record, so a later difference in either comes from the
    // page under test. The context is filled before GameScreens gets it, and the options menu lies
    // under the page as the screen to return to.
    void SetUp() override {
        stored = DefaultConfig();
        stored.options.showHint = 2;
        stored.options.screenWidth = 1024;
        stored.options.screenHeight = 768;
        stored.controls.spare[0] = 0x5A;
        stored.controls.spare[1] = 0xA5;
        stored.media.mediaSpare1 = 7;
        stored.media.fullScreen = 0;
        stored.media.mediaSpare3 = 9;
        test::WriteBytes(ConfigPath(), Image(stored));
        context.gameFolder = folder.path();
        context.config = stored;
        stack.emplace(GameScreens(context));
        stack->Push(ScreenId::OptionsMenu);
    }

    std::filesystem::path ConfigPath() const { return folder / configFileName; }

    void Send(const std::vector<GameCommand>& commands) {
        for (GameCommand command : commands) {
            // ASSERT_TRUE leaves only Send: the commands after a refused one are not sent, but the
            // calling test runs on.
            ASSERT_TRUE(stack->Dispatch(command));
        }
    }

    // The cast is unchecked, so id must name a settings page. The stack gives the screen object
    // whether or not it is on show, which lets a test read a page it has just left.
    SettingsScreen& Page(ScreenId id) { return static_cast<SettingsScreen&>(stack->screen(id)); }

    test::ScratchFolder folder;
    GameConfig stored{};
    GameContext context;
    // Declared after context and so destroyed before it. Optional because the screens are built in
    // SetUp, once the context is filled.
    std::optional<ScreenStack> stack;
};

using enum GameCommand;

TEST_F(SettingsTest, GameSettingsRowsToggleTheirFlagsAndSaveSettingsIgnoresLeftAndRight) {
    stack->Push(ScreenId::GameSettings);
    const auto& page = static_cast<GameSettingsScreen&>(Page(ScreenId::GameSettings));
    for (int row = 0; const char* value : {"Free", "Show", "Blocks", "Show", "Save Settings"}) {
        EXPECT_EQ(page.value(row++), value);
    }

    // A fresh page starts on row 0, so one step up wraps round to row 4, the last.
    Send({MoveUp});
    EXPECT_EQ(page.selected(), 4);
    EXPECT_EQ(page.top(), 0);
    Send({MoveLeft, MoveRight, RawKey, RotateLeft, PauseMenu, ZoomIn});
    EXPECT_EQ(stack->TopScreen(), ScreenId::GameSettings);
    EXPECT_EQ(page.value(4), "Save Settings");

    // Left, Right and Confirm all toggle; the hint's 2 reads as on and toggles to 0.
    struct Step {
        GameCommand command;
        int row;
        const char* value;
    };
    // The selection is on row 4, so the first step down wraps to row 0. Rotation is toggled three
    // times, Free to Step to Free to Step, and ends at 0; the other three flags change once each.
    // The table ends on row 3, one step above Save Settings.
    const Step steps[] = {{MoveDown, 0, "Free"},   {MoveLeft, 0, "Step"}, {MoveRight, 0, "Free"},
                          {Confirm, 0, "Step"},    {MoveDown, 1, "Show"}, {MoveRight, 1, "Hide"},
                          {MoveDown, 2, "Blocks"}, {Confirm, 2, "Space"}, {MoveDown, 3, "Show"},
                          {MoveLeft, 3, "Hide"}};
    for (const Step& step : steps) {
        Send({step.command});
        EXPECT_EQ(page.selected(), step.row);
        EXPECT_EQ(page.value(step.row), step.value);
    }
    // The page edits a copy of its own: four flags differ on screen by now while the record in the
    // context is unchanged.
    EXPECT_EQ(Image(context.config), Image(stored)) << "nothing saved yet";

    Send({MoveDown, Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
    // Built from stored and not from the defaults, so the comparisons also demand that the spare
    // bytes and the screen size come through the save unchanged.
    GameConfig expected = stored;
    expected.options.freeRotation = 0;
    expected.options.showSpace = 0;
    expected.options.moveSpace = 1;
    expected.options.showHint = 0;
    EXPECT_EQ(test::ReadBytes(ConfigPath()), Image(expected));
    EXPECT_EQ(Image(context.config), Image(expected));
}

// Each page, edited: Cancel drops the edit; a save that cannot write keeps it under the message;
// a save that writes changes the edited block alone, in the record and in the file.
TEST_F(SettingsTest, EditsReachTheRecordAndTheFileOnlyThroughSaveSettings) {
    // reach is sent once but edit twice, on the cancelled visit and on the next, so edit must act
    // on the selected row without moving off it. save leads from that row to Save Settings: from
    // row 1 of the game settings, two steps up pass row 0 and wrap to row 4.
    struct Case {
        ScreenId page;
        std::vector<GameCommand> reach; // to the edited row; the page keeps its row when left
        std::vector<GameCommand> edit;
        int row;
        const char* storedValue;
        const char* editedValue;
        std::vector<GameCommand> save;
        std::function<void(GameConfig&)> apply;
    };
    // The steps count from row 0 of a page not visited before: on the controller page two steps up
    // pass row 15, Save Settings, and stop on row 14.
    const Case cases[] = {
        {ScreenId::GameSettings,
         {MoveDown},
         {Confirm},
         1,
         "Show",
         "Hide",
         {MoveUp, MoveUp, Confirm},
         [](GameConfig& config) { config.options.showSpace = 0; }},
        {ScreenId::ControllerSettings,
         {MoveUp, MoveUp},
         {Confirm},
         14,
         "No",
         "Yes",
         {MoveDown, Confirm},
         [](GameConfig& config) { config.controls.flipMouseY = 1; }},
        {ScreenId::SoundSettings,
         {},
         {MoveRight},
         0,
         "Play",
         "Mute",
         {MoveDown, Confirm},
         [](GameConfig& config) { config.media.playSound = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        SettingsScreen& page = Page(c.page);
        stack->Push(c.page);
        Send(c.reach);
        Send(c.edit);
        EXPECT_EQ(page.value(c.row), c.editedValue);
        Send({Cancel});
        EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
        // Read after the page has closed: it already shows the stored value, without waiting for
        // the next visit.
        EXPECT_EQ(page.value(c.row), c.storedValue);
        EXPECT_EQ(Image(context.config), Image(stored));
        EXPECT_EQ(test::ReadBytes(ConfigPath()), Image(stored));

        // A folder in the file's place cannot be written.
        std::filesystem::remove(ConfigPath());
        std::filesystem::create_directory(ConfigPath());
        stack->Push(c.page);
        Send(c.edit);
        Send(c.save);
        EXPECT_EQ(stack->TopScreen(), ScreenId::Message);
        EXPECT_EQ(test::MessageShown(*stack), "Error: Cannot open config.ini file!");
        EXPECT_EQ(Image(context.config), Image(stored));
        EXPECT_TRUE(std::filesystem::is_directory(ConfigPath()));
        Send({Confirm});
        EXPECT_EQ(stack->TopScreen(), c.page);
        EXPECT_EQ(page.value(c.row), c.editedValue) << "the edit outlives the failed save";

        // remove takes a folder only when it is empty and throws otherwise, so this also shows
        // that the failed save left nothing inside.
        std::filesystem::remove(ConfigPath());
        // The selection stayed on Save Settings under the message, so one Confirm saves the edit
        // that is still held.
        Send({Confirm});
        EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
        GameConfig expected = stored;
        c.apply(expected);
        EXPECT_EQ(test::ReadBytes(ConfigPath()), Image(expected));
        EXPECT_EQ(Image(context.config), Image(expected));
        // Saves add up: the next page is checked against a record that holds this change, so by
        // the end showSpace is 0, flipMouseY 1 and playSound 0.
        stored = expected;
    }
}

TEST_F(SettingsTest, ControllerSettingsBindsTheCapturedKeyAndRefusesToSaveAnUnboundCommand) {
    stack->Push(ScreenId::ControllerSettings);
    const auto& page = static_cast<ControllerSettingsScreen&>(Page(ScreenId::ControllerSettings));
    // Binds a key to the selected row. Confirm begins the capture and the row shows the prompt.
    // The press must be in context.lastKeyMessage before RawKey goes out, since the command itself
    // carries no key.
    const auto bind = [&](SDL_Scancode scancode, SDL_Keycode keycode) {
        Send({Confirm});
        EXPECT_EQ(page.value(page.selected()), "Press new key");
        EXPECT_TRUE(context.keyCaptureActive);
        context.lastKeyMessage = Press(scancode, keycode);
        Send({RawKey});
        EXPECT_FALSE(context.keyCaptureActive);
    };
    // Row 15 is Save Settings; stepping down wraps, so the loop gets there from any row.
    const auto toSaveSettings = [&] {
        while (page.selected() != 15) {
            Send({MoveDown});
        }
    };
    // A refused save moves the selection to the command without a key, so the next bind acts on
    // that row. The list scrolls to show it first where it can: with 16 rows and five shown, top
    // stops at 11, so row 3 gives top 3 but row 12 gives top 11.
    const auto saveRefusedAt = [&](int row, int top) {
        toSaveSettings();
        Send({Confirm});
        EXPECT_EQ(stack->TopScreen(), ScreenId::ControllerSettings);
        EXPECT_EQ(page.selected(), row);
        EXPECT_EQ(page.top(), top);
    };

    // Left and Right mean nothing here; the rows wrap round with the last five shown.
    Send({MoveLeft, MoveRight});
    EXPECT_EQ(page.value(0), "Up");
    Send({MoveUp});
    EXPECT_EQ(page.selected(), 15);
    EXPECT_EQ(page.top(), 11);
    Send({MoveDown});
    EXPECT_EQ(page.selected(), 0);
    EXPECT_EQ(page.top(), 0);

    // Esc for Cancel is its own key again: nothing loses it.
    Send({MoveUp, MoveUp, MoveUp, MoveUp, MoveUp, MoveUp, MoveUp});
    // Seven steps up from row 0 wrap through 15 and end at 16 - 7 = 9.
    EXPECT_EQ(page.selected(), 9);
    bind(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    // A key code of -1 marks a command with no key.
    for (int row = 0; row < bindableCommandCount; ++row) {
        EXPECT_NE(page.edited().keys[row].keyCode, -1) << row;
    }
    EXPECT_EQ(page.value(9), "Esc");

    // The Right arrow for Move Up takes it from Move Right.
    Send({MoveDown, MoveDown, MoveDown, MoveDown, MoveDown, MoveDown, MoveDown});
    EXPECT_EQ(page.selected(), 0);
    EXPECT_EQ(page.top(), 0);
    bind(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(page.value(0), "Right");
    EXPECT_EQ(page.edited().keys[0].keyCode, 0x27);
    EXPECT_EQ(page.value(3), "Invalid key");
    EXPECT_EQ(page.edited().keys[3].keyCode, -1);
    EXPECT_EQ(KeyBindingName(page.edited().keys[3]), "Invalid key");
    saveRefusedAt(3, 3);

    // D for Move Right takes it from Rotate Right; the minus key for that from Zoom Out, the
    // last row, which is shown with the last five rows.
    bind(SDL_SCANCODE_D, SDLK_d);
    saveRefusedAt(7, 7);
    bind(SDL_SCANCODE_MINUS, SDLK_MINUS);
    saveRefusedAt(12, 11);
    // No command holds Q, so the chain of moved keys ends here: Right came from row 3, D from row
    // 7 and minus from row 12.
    bind(SDL_SCANCODE_Q, SDLK_q);
    EXPECT_EQ(test::ReadBytes(ConfigPath()), Image(stored)) << "refused saves wrote nothing";

    toSaveSettings();
    Send({Confirm});
    EXPECT_EQ(stack->TopScreen(), ScreenId::OptionsMenu);
    // In row order. Rows 0, 3, 7 and 12 have new keys, row 9 the Esc it was given again. The loop
    // runs to bindableCommandCount, so the table needs an entry for each bindable command.
    const std::pair<int, const char*> bound[] = {
        {0x27, "Right"}, {0x28, "Down"}, {0x25, "Left"}, {0x44, "D"},     {0x57, "W"},
        {0x53, "S"},     {0x41, "A"},    {0xBD, "-"},    {0x0D, "Enter"}, {0x1B, "Esc"},
        {0x09, "Tab"},   {0xBB, "+"},    {0x51, "Q"}};
    for (int row = 0; row < bindableCommandCount; ++row) {
        EXPECT_EQ(context.config.controls.keys[row].keyCode, bound[row].first) << row;
        EXPECT_EQ(KeyBindingName(context.config.controls.keys[row]), bound[row].second) << row;
    }
    EXPECT_EQ(context.config.controls.spare[0], 0x5A);
    EXPECT_EQ(context.config.controls.spare[1], 0xA5);
    // With the stored controls put back over the new ones, whatever still differs is a change
    // outside the controls block.
    GameConfig others = context.config;
    others.controls = stored.controls;
    EXPECT_EQ(Image(others), Image(stored)) << "options and media as they were";
    EXPECT_EQ(test::ReadBytes(ConfigPath()), Image(context.config));
}

// Commands the screen ignores still make Dispatch give true. Only Credits is pushed here, and
// Cancel lands on the main menu.
TEST(CreditsScreen, OnlyCancelLeaves) {
    GameContext context;
    ScreenStack stack(GameScreens(context));
    stack.Push(ScreenId::Credits);
    for (GameCommand command : {Confirm, MoveUp, RawKey, PauseMenu, None}) {
        EXPECT_TRUE(stack.Dispatch(command));
        EXPECT_EQ(stack.TopScreen(), ScreenId::Credits);
    }
    EXPECT_TRUE(stack.Dispatch(Cancel));
    EXPECT_EQ(stack.TopScreen(), ScreenId::MainMenu);
}

// The credits send the player to help that is really there: files of the project and programs
// that answer --help, and no made-up web address.
TEST(CreditsScreen, PointToHelpThatExists) {
    const std::string text = creditsSupport;
    EXPECT_EQ(text.find("www."), std::string::npos) << text;
    EXPECT_EQ(text.find("://"), std::string::npos) << text;
    // Counts the matches of both patterns, so that a text naming no help at all fails at the end
    // instead of passing with nothing checked.
    int pointers = 0;
    // Slashes are not part of a match: docs/guide.md would give guide.md, which is then looked for
    // directly in the source folder.
    const std::regex file(R"(\b[\w-]+\.md\b)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), file);
         match != std::sregex_iterator(); ++match, ++pointers) {
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(KRADIN_SOURCE_DIR) / match->str()))
            << match->str();
    }
    const std::regex program(R"(([\w-]+) --help)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), program);
         match != std::sregex_iterator(); ++match, ++pointers) {
        // The captured word is the program's name: "tool --help" would run cli/tool under the
        // binary folder, with its standard output thrown away.
        const std::string command =
            std::string(KRADIN_BINARY_DIR) + "/cli/" + (*match)[1].str() + " --help >/dev/null";
        // system gives a wait status, not an exit code, so the code counts only once WIFEXITED
        // holds. For a program that is not there the shell exits with 127, which fails as well.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
    EXPECT_GT(pointers, 0) << text;
}

} // namespace
} // namespace kradin
