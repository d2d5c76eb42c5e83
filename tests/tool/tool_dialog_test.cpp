/*
 * Works the settings dialog as a player would, with mouse and key events sent through the X
 * server, and then compares the files it leaves with the expected bytes. A test puts config.ini
 * and perhaps kradin.ini in its scratch folder and calls Run, which shows the dialog modally and
 * starts the test's script from a timer inside the modal loop. The script acts through Person,
 * which waits for each effect to show. Messages of the tool are collected in the fixture's
 * `messages` instead of being displayed.
 */
#include "tool/config_tool_dialog.h"
#include "tool/tool_message.h"

#include "tests/support/bytes.h"
#include "tests/support/failing_write_steps.h"
#include "tests/support/fake_viewers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wx_start.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kradin {
namespace {

using namespace std::chrono_literals;
using test::FakeViewers;
using test::Int32At;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* noDisplayMessage =
    "no X display: run the tests through scripts/test.sh, which starts Xvfb";

bool WxStarted() {
    return test::StartWxOnce("tool_tests");
}

Bytes Encoded(const GameConfig& config) {
    const auto bytes = EncodeConfig(config);
    return {bytes.begin(), bytes.end()};
}

// Both tables go by command index: entry 10 pairs the code -1 with an empty name, the unbound key.
// They must hold a value for each command, since a missing name would be a null pointer handed to
// strcpy in FixtureConfig.
constexpr std::int32_t fixtureKeyCodes[bindableCommandCount] = {
    0x68, 0x62, 0x64, 0x66, 0x49, 0x4B, 0x4A, 0x4C, 0x20, 0x08, -1, 0x21, 0x22};
constexpr const char* fixtureKeyNames[bindableCommandCount] = {
    "Num 8", "Num 2", "Num 4",     "Num 6", "I",       "K",        "J",
    "L",     "Space", "Backspace", "",      "Page Up", "Page Down"};

// A settings file the tool did not write: flags that are on hold bytes other than 1, the key
// table is not the default one (an unbound key among them), bytes after the key names' zero and
// the spare bytes are set.
GameConfig FixtureConfig() {
    GameConfig config = DefaultConfig();
    // The 7 and the 9 are flags that are on without being 1, free rotation and moving the space.
    // The zeros between them are flags that are off, and the screen size comes last.
    config.options = {7, 0, 9, 0, 1280, 1024};
    for (int command = 0; command < bindableCommandCount; ++command) {
        KeyBinding& key = config.controls.keys[command];
        key.keyCode = fixtureKeyCodes[command];
        // Filled before the name is copied in, so the bytes behind its zero stay 0x5A. A save that
        // rebuilt the names instead of carrying them would change those bytes and be noticed.
        std::memset(key.keyName, 0x5A, sizeof key.keyName);
        std::strcpy(key.keyName, fixtureKeyNames[command]);
    }
    config.controls.flipMouseX = 1;
    config.controls.flipMouseY = 0;
    config.controls.spare[0] = 0xAB;
    config.controls.spare[1] = 0xCD;
    // Sound is off and full screen is on with the value 3; the two other bytes are set so that a
    // save which clears them shows up.
    config.media = {0, 0x5A, 3, 0x7E};
    return config;
}

// The fixture with what the game would repair: key codes that are no keys, a key name with no
// zero byte, a screen too small to draw.
GameConfig DamagedFixtureConfig() {
    GameConfig config = FixtureConfig();
    // Command 2 gets code 0 and command 9 gets code 300 while their names stay "Num 4" and
    // "Backspace". The dialog is expected to show the default names instead, so the two cases can
    // be told apart.
    config.controls.keys[2].keyCode = 0;
    config.controls.keys[9].keyCode = 300;
    // Fills the whole array, its last byte included, so the name has no end of its own.
    std::memset(config.controls.keys[0].keyName, 'K', sizeof config.controls.keys[0].keyName);
    config.options.screenWidth = 20;
    config.options.screenHeight = 20;
    return config;
}

// A fixture as the tool writes it back untouched: its flags become exactly 0 or 1.
Bytes AsSaved(GameConfig config) {
    // Only the fixture's flags that are on need a line here; the others are 0 already. A flag that
    // the fixture turns on with another value than 1 must be added. The config is a copy, so the
    // caller's stays as it was.
    config.options.freeRotation = 1;
    config.options.moveSpace = 1;
    config.media.fullScreen = 1;
    return Encoded(config);
}

Bytes FixtureAsSaved() {
    return AsSaved(FixtureConfig());
}

void ExpectSameBytes(const Bytes& actual, const Bytes& expected) {
    // The sizes must agree before the loop may index both. The loop then reports each differing
    // byte with its offset, which tells the field that went wrong.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t offset = 0; offset < expected.size(); ++offset) {
        EXPECT_EQ(actual[offset], expected[offset]) << "at byte " << offset;
    }
}

struct Message {
    wxString text;
    wxString caption;
};

// Moves the mouse and types through the X server, then waits for the dialog to show the effect.
class Person {
public:
    explicit Person(CConfigToolDlg& dialog) : dialog_(dialog) {}

    // The ceiling only bounds a test that has gone wrong; a loaded machine may be slow.
    template <typename Condition> bool WaitFor(Condition done) {
        // The condition is tried before the clock is read, so one that already holds returns at
        // once, and one that comes true during the last pause still counts.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The script runs inside a timer event, so the modal loop handles nothing until it
            // returns. This call is what lets the dialog process the simulated input; without it
            // the condition would wait for events that stay queued.
            wxYield();
            wxMilliSleep(10);
        }
        return true;
    }

    // The casts are unchecked and FindWindow gives null for an unknown id, so an id passed to
    // these three must belong to a control of that kind in the dialog.
    wxCheckBox& CheckBox(int id) { return *static_cast<wxCheckBox*>(dialog_.FindWindow(id)); }
    wxTextCtrl& Edit(int id) { return *static_cast<wxTextCtrl*>(dialog_.FindWindow(id)); }
    wxChoice& Choice(int id) { return *static_cast<wxChoice*>(dialog_.FindWindow(id)); }

    // Opens a choice with a click and picks the item below the one shown with the keyboard.
    bool ChooseNext(int id) {
        // Read before the click, since the wait below looks for exactly the next index. On the
        // last item there is no next one and the call returns false when the wait runs out.
        const int before = Choice(id).GetSelection();
        Click(id);
        // A key sent before the list has opened would not reach it, so it gets a fixed time to
        // appear and its events are handled before the arrow key goes out.
        wxMilliSleep(300);
        wxYield();
        simulator_.Char(WXK_DOWN);
        wxYield();
        simulator_.Char(WXK_RETURN);
        return WaitFor([&] { return Choice(id).GetSelection() == before + 1; });
    }

    // Clicks a control: a check box on its box, anything else in its middle.
    void Click(int id) {
        wxWindow* control = dialog_.FindWindow(id);
        const wxRect area = control->GetScreenRect();
        // The box sits at the left end of the control and is about as wide as the control is high.
        // In a check box 200 wide and 20 high the click lands 10 from the left, not at 100 in the
        // label or the empty space behind it.
        const int x = dynamic_cast<wxCheckBox*>(control) ? area.height / 2 : area.width / 2;
        simulator_.MouseMove(area.x + x, area.y + area.height / 2);
        // Lets the dialog take in the move before the button goes down at the new place.
        wxYield();
        simulator_.MouseClick();
        wxYield();
    }

    // True once the value has flipped. On a check box that ignores clicks this waits out the full
    // limit and returns false, so the read-only mouse flips are tried with Click instead.
    bool Toggle(int id) {
        const bool before = CheckBox(id).GetValue();
        Click(id);
        return WaitFor([&] { return CheckBox(id).GetValue() != before; });
    }

    // Clicks into an edit, selects what it holds and types over it; true once the edit shows
    // `shown`.
    bool TypeInto(int id, const std::string& typed, const wxString& shown) {
        Click(id);
        // Keys go to whichever window has the focus, so typing must not begin before the click has
        // given it to this edit.
        if (!WaitFor([&] { return wxWindow::FindFocus() == &Edit(id); })) {
            return false;
        }
        // Selects the old text, which the first typed character then replaces. With nothing to
        // type, the selection has to be deleted by Backspace.
        simulator_.Char('a', wxMOD_CONTROL);
        if (typed.empty()) {
            simulator_.Char(WXK_BACK);
        } else {
            simulator_.Text(typed.c_str());
        }
        // What is shown may differ from what was typed: "1x02-4" in a resolution edit ends up as
        // "1024".
        return WaitFor([&] { return Edit(id).GetValue() == shown; });
    }

    void PressEscape() { simulator_.Char(WXK_ESCAPE); }
    void PressKey(int key) { simulator_.Char(key); }

    // The dialog lives in Run until ShowModal has returned, so it can still be asked here after
    // its modal state has ended.
    bool Closed() {
        return WaitFor([&] { return !dialog_.IsModal(); });
    }

private:
    CConfigToolDlg& dialog_;
    wxUIActionSimulator simulator_;
};

class ToolDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WxStarted()) {
            GTEST_SKIP() << noDisplayMessage;
        }
        // The handler holds a pointer to this fixture, and so TearDown has to replace it before
        // the fixture is destroyed.
        SetToolMessageHandler([this](const wxString& text, const wxString& caption) {
            messages.push_back({text, caption});
        });
    }

    void TearDown() override { SetToolMessageHandler({}); }

    std::filesystem::path ConfigPath() const { return folder / "config.ini"; }

    void WriteFixture() { WriteBytes(ConfigPath(), Encoded(FixtureConfig())); }

    // Shows the dialog modally, as the program does, and lets `script` use it; returns how the
    // dialog ended (wxID_ABORT when the script left it open).
    int Run(const std::function<void(Person&, CConfigToolDlg&)>& script) {
        // The settings files a test wants the dialog to find must be in the folder before this
        // point.
        CConfigToolDlg dialog(nullptr, ConfigPath());
        Person person(dialog);
        // ShowModal does not return until the dialog ends, so the script cannot simply follow it.
        // The timer is started first and fires inside the modal loop; the lambda may use the
        // locals by reference because they outlive that loop.
        wxTimer start;
        start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (person.WaitFor([&] { return dialog.IsShownOnScreen(); })) {
                script(person, dialog);
            }
            // A failed ASSERT in a script returns from the script alone and leaves the dialog
            // open. Ending it here keeps ShowModal from blocking for good, and wxID_ABORT makes
            // the test's check of the result fail too.
            if (dialog.IsModal()) {
                dialog.EndModal(wxID_ABORT);
            }
        });
        start.StartOnce(50);
        return dialog.ShowModal();
    }

    bool SavedWithoutMessages(Person& person) {
        // Closing is awaited before the messages are looked at, so one raised during the save is
        // counted. A test that expected a message earlier must clear `messages` before it calls
        // this.
        person.Click(wxID_OK);
        return person.Closed() && messages.empty();
    }

    ScratchFolder folder;
    std::vector<Message> messages;
};

TEST_F(ToolDialog, EachCheckBoxLandsAtItsOffset) {
    // Pairs each editable flag with its byte in config.ini. The sound and full screen flags stand
    // near the end of the file, at 276 and 278, behind the key table.
    const struct {
        int id;
        std::size_t offset;
    } boxes[] = {{idFreeRotation, 0}, {idShowSpace, 1},   {idMoveSpace, 2},
                 {idShowHint, 3},     {idPlaySound, 276}, {idFullScreen, 278}};
    for (const auto& box : boxes) {
        SCOPED_TRACE("check box " + std::to_string(box.id));
        // Written anew for each box, so that a round starts from the fixture and not from the
        // previous round's change.
        WriteFixture();
        const int result = Run([&](Person& person, CConfigToolDlg&) {
            ASSERT_TRUE(person.Toggle(box.id));
            EXPECT_TRUE(SavedWithoutMessages(person));
        });
        EXPECT_EQ(result, wxID_OK);
        Bytes expected = FixtureAsSaved();
        // Taken from the saved form, where flags are 0 or 1. Free rotation is 7 in the fixture, 1
        // when saved untouched and 0 after the toggle; show space goes from 0 to 1.
        expected[box.offset] = expected[box.offset] == 0 ? 1 : 0;
        ExpectSameBytes(ReadBytes(ConfigPath()), expected);
    }
}

TEST_F(ToolDialog, ShowsWhatItReadWithKeysAndMouseFlipsReadOnly) {
    WriteFixture();
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        const std::pair<int, bool> boxes[] = {{idFreeRotation, true}, {idShowSpace, false},
                                              {idMoveSpace, true},    {idShowHint, false},
                                              {idFullScreen, true},   {idPlaySound, false},
                                              {idFlipMouseX, true},   {idFlipMouseY, false}};
        for (const auto& [id, checked] : boxes) {
            EXPECT_EQ(person.CheckBox(id).GetValue(), checked) << "check box " << id;
        }
        EXPECT_EQ(person.Edit(idScreenWidth).GetValue(), "1280");
        EXPECT_EQ(person.Edit(idScreenHeight).GetValue(), "1024");
        for (int command = 0; command < bindableCommandCount; ++command) {
            wxTextCtrl& edit = person.Edit(KeyNameControl(command));
            EXPECT_EQ(edit.GetValue(), fixtureKeyNames[command]) << "command " << command;
            EXPECT_FALSE(edit.IsEnabled()) << "command " << command;
        }
        // A click on a mouse flip changes nothing; the click after it shows it was handled.
        person.Click(idFlipMouseX);
        person.Click(idFlipMouseY);
        // Events are handled in order, so once this toggle shows, the two clicks before it have
        // been dealt with and the flips can be checked.
        ASSERT_TRUE(person.Toggle(idShowSpace));
        EXPECT_TRUE(person.CheckBox(idFlipMouseX).GetValue());
        EXPECT_FALSE(person.CheckBox(idFlipMouseY).GetValue());
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    Bytes expected = FixtureAsSaved();
    // Byte 1 is the show space flag, the one edit of this script that counts.
    expected[1] = 1;
    ExpectSameBytes(ReadBytes(ConfigPath()), expected);
}

TEST_F(ToolDialog, DamagedKeyBindingsShowAsTheGameTakesThemAndAreCarriedAsRead) {
    WriteBytes(ConfigPath(), Encoded(DamagedFixtureConfig()));
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        // Fifteen letters of the name that has no end are shown, and the bytes in the file must
        // still come back whole.
        EXPECT_EQ(person.Edit(KeyNameControl(0)).GetValue(), std::string(15, 'K'));
        // Codes 0 and 300 are no keys, so the default bindings of commands 2 and 9 are shown in
        // place of the names stored beside them.
        EXPECT_EQ(person.Edit(KeyNameControl(2)).GetValue(), "Left");
        EXPECT_EQ(person.Edit(KeyNameControl(9)).GetValue(), "Esc");
        EXPECT_EQ(person.Edit(idScreenWidth).GetValue(), "800");
        EXPECT_EQ(person.Edit(idScreenHeight).GetValue(), "600");
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    // The screen size is the tool's to edit: it writes what it showed.
    GameConfig expected = DamagedFixtureConfig();
    // Only the size differs from what was read: 20 x 20 becomes the 800 x 600 on show. The damaged
    // codes and the name without a zero byte are expected back unchanged.
    expected.options.screenWidth = 800;
    expected.options.screenHeight = 600;
    ExpectSameBytes(ReadBytes(ConfigPath()), AsSaved(expected));
}

TEST_F(ToolDialog, NewResolutionLandsAndEverythingElseCarriesThrough) {
    WriteFixture();
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        // The resolution edits take digits only, whatever is typed.
        ASSERT_TRUE(person.TypeInto(idScreenWidth, "1x02-4", "1024"));
        ASSERT_TRUE(person.TypeInto(idScreenHeight, "768", "768"));
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes saved = ReadBytes(ConfigPath());
    // Int32At does not check its range, so the size is made certain before offsets 4 and 8 are
    // read.
    ASSERT_EQ(saved.size(), configFileSize);
    EXPECT_EQ(Int32At(saved, 4), 1024);
    EXPECT_EQ(Int32At(saved, 8), 768);
    Bytes expected = FixtureAsSaved();
    // The same two numbers are put into the untouched saved form, so the comparison covers the
    // rest of the file as well.
    test::PutInt32(expected, 4, 1024);
    test::PutInt32(expected, 8, 768);
    ExpectSameBytes(saved, expected);
}

TEST_F(ToolDialog, MissingFileShowsTheDefaultsAndIsWrittenWhole) {
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        const std::pair<int, bool> boxes[] = {{idFreeRotation, true}, {idShowSpace, true},
                                              {idMoveSpace, false},   {idShowHint, true},
                                              {idFullScreen, true},   {idPlaySound, true},
                                              {idFlipMouseX, false},  {idFlipMouseY, false}};
        for (const auto& [id, checked] : boxes) {
            EXPECT_EQ(person.CheckBox(id).GetValue(), checked) << "check box " << id;
        }
        EXPECT_EQ(person.Edit(idScreenWidth).GetValue(), "800");
        EXPECT_EQ(person.Edit(idScreenHeight).GetValue(), "600");
        const char* names[] = {"Up", "Down",  "Left", "Right", "W", "S", "A",
                               "D",  "Enter", "Esc",  "Tab",   "+", "-"};
        for (int command = 0; command < bindableCommandCount; ++command) {
            EXPECT_EQ(person.Edit(KeyNameControl(command)).GetValue(), names[command]);
        }
        // Looking at the whole folder also catches a temporary file or a kradin.ini made too
        // early.
        EXPECT_TRUE(folder.Entries().empty()) << "nothing is written before Save";
        ASSERT_TRUE(person.Toggle(idPlaySound));
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    GameConfig expected = DefaultConfig();
    // Sound was on by default and was toggled off. The rest of the file must equal the encoded
    // defaults, although there was no file to carry them over from.
    expected.media.playSound = 0;
    ExpectSameBytes(ReadBytes(ConfigPath()), Encoded(expected));
    EXPECT_FALSE(std::filesystem::exists(folder / preferencesFileName))
        << "untouched preferences leave no kradin.ini";
}

TEST_F(ToolDialog, MoreSettingsAreWrittenToKradinIniKeepingItsOtherLines) {
    WriteFixture();
    // Holds a comment and a key the dialog has no control for, both of which must survive the
    // save.
    const std::string mine = "# my settings\nmouse = turn\ntheme = dark\n";
    WriteBytes(folder / preferencesFileName, Bytes(mine.begin(), mine.end()));
    const int result = Run([&](Person& person, CConfigToolDlg& dialog) {
        EXPECT_EQ(person.Choice(idMouseMode).GetStringSelection(), "Turn the box");
        // The file names neither the animation, the gamepad nor undo, so these three checks are on
        // the values taken for absent keys: 0, on and on.
        EXPECT_EQ(person.Edit(idSlideAnimation).GetValue(), "0");
        EXPECT_TRUE(person.CheckBox(idGamepad).GetValue());
        EXPECT_TRUE(person.CheckBox(idUndo).GetValue());
        ASSERT_TRUE(person.ChooseNext(idMouseMode));
        EXPECT_EQ(person.Choice(idMouseMode).GetStringSelection(), "Point and click");
        ASSERT_TRUE(person.Toggle(idGamepad));
        ASSERT_TRUE(person.Toggle(idUndo));

        // The animation takes 0 to 300 milliseconds.
        ASSERT_TRUE(person.TypeInto(idSlideAnimation, "301", "301"));
        person.Click(wxID_OK);
        ASSERT_TRUE(person.WaitFor([&] { return !messages.empty(); }));
        EXPECT_EQ(messages.back().text, "Please enter an integer between 0 and 300.");
        EXPECT_TRUE(dialog.IsModal());
        // Emptied because SavedWithoutMessages would otherwise count the refusal just checked.
        messages.clear();
        ASSERT_TRUE(person.TypeInto(idSlideAnimation, "150", "150"));
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes written = ReadBytes(folder / preferencesFileName);
    // A key already in the file is changed on its own line, so mouse keeps its place above theme.
    // Keys that were absent are appended below, whether or not they were edited.
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "# my settings\nmouse = point\ntheme = dark\nslide_animation_ms = 150\n"
              "gamepad = off\nundo = off\n");
    ExpectSameBytes(ReadBytes(ConfigPath()), FixtureAsSaved());
}

// The switches of the marks that help to see the box show what kradin.ini holds and are saved;
// the tile numbers key, which no control shows, keeps the player's value.
TEST_F(ToolDialog, TheBoxMarksAreSwitchedAndTheTileNumbersKeyKept) {
    WriteFixture();
    // One mark is on and the other two are absent, so the toggles below cover both directions:
    // side_labels is rewritten as off in place, the others are appended as on.
    const std::string mine = "side_labels = on\ntile_numbers_key = F5\n";
    WriteBytes(folder / preferencesFileName, Bytes(mine.begin(), mine.end()));
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        EXPECT_FALSE(person.CheckBox(idSpaceMarker).GetValue());
        EXPECT_TRUE(person.CheckBox(idSideLabels).GetValue());
        EXPECT_FALSE(person.CheckBox(idTileNumbers).GetValue());
        ASSERT_TRUE(person.Toggle(idSpaceMarker));
        ASSERT_TRUE(person.Toggle(idSideLabels));
        ASSERT_TRUE(person.Toggle(idTileNumbers));
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes written = ReadBytes(folder / preferencesFileName);
    // The marks come after the four settings that a save adds when they are absent, and F5 stays
    // on its line.
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "side_labels = off\ntile_numbers_key = F5\nmouse = turn\nslide_animation_ms = 0\n"
              "gamepad = on\nundo = on\nspace_marker = on\ntile_numbers = on\n");
}

TEST_F(ToolDialog, RecommendedSettingsSetTheControlsForSaveToWrite) {
    WriteFixture();
    // The comment behind the mouse value is part of the check: the value is to change to point
    // while the rest of that line stays, with its spacing.
    const std::string mine =
        "# my settings\nmouse = turn  # for now\nundo = off\ngamepad = off\ntheme = dark\n";
    WriteBytes(folder / preferencesFileName, Bytes(mine.begin(), mine.end()));
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        EXPECT_FALSE(person.CheckBox(idUndo).GetValue());
        // An entry that holds no value yet takes the recommended one.
        ASSERT_TRUE(person.TypeInto(idSlideAnimation, "", ""));
        person.Click(idUseRecommended);
        // Undo was off in the file, so seeing it checked shows that the button has taken effect;
        // the other controls can be read from then on.
        ASSERT_TRUE(person.WaitFor([&] { return person.CheckBox(idUndo).GetValue(); }));
        EXPECT_EQ(person.Choice(idMouseMode).GetStringSelection(), "Point and click");
        EXPECT_EQ(person.Edit(idSlideAnimation).GetValue(), "120");
        EXPECT_TRUE(person.CheckBox(idGamepad).GetValue());
        for (const int id : {idHelp, idPreviews, idRememberDifficulty, idHints}) {
            EXPECT_TRUE(person.CheckBox(id).GetValue()) << id;
        }
        EXPECT_TRUE(person.CheckBox(idDesktopWindow).GetValue());
        EXPECT_TRUE(person.CheckBox(idStatistics).GetValue());
        for (const int id : {idGameCodes, idReplays}) {
            EXPECT_TRUE(person.CheckBox(id).GetValue()) << id;
        }
        EXPECT_EQ(person.Choice(idLanguage).GetStringSelection(), "The desktop's");
        // The button is for the settings in kradin.ini. Free rotation belongs to config.ini and
        // must still show the fixture's value.
        EXPECT_EQ(person.CheckBox(idFreeRotation).GetValue(), true) << "the game's options stay";
        EXPECT_EQ(ReadBytes(folder / preferencesFileName), Bytes(mine.begin(), mine.end()))
            << "nothing is written before Save";
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes written = ReadBytes(folder / preferencesFileName);
    // The three keys that were present keep their order and lines, theme among them, and the
    // recommended values for the absent keys follow at the end.
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "# my settings\nmouse = point  # for now\nundo = on\ngamepad = on\ntheme = dark\n"
              "slide_animation_ms = 120\n"
              "help = on\npreviews = on\nremember_difficulty = on\nspace_marker = on\n"
              "side_labels = on\ntile_numbers = on\ngame_codes = on\nreplays = on\n"
              "window = desktop\nhints = on\nstatistics = on\nlanguage = auto\n");
    ExpectSameBytes(ReadBytes(ConfigPath()), FixtureAsSaved());
}

// The language shows what kradin.ini holds, English when it holds none; the next item is
// written; a catalogue the list does not name shows no item, and the file keeps it untouched.
TEST_F(ToolDialog, TheLanguageIsChosenInMoreSettingsAndOneItDoesNotNameIsKept) {
    WriteFixture();
    struct Case {
        std::string before;
        std::string shown;
        bool chooseNext;
        std::string after;
    };
    // The lines a changed save adds for settings the file does not name. They stand before an
    // appended language, but after one that was already in the file.
    const std::string defaults = "mouse = turn\nslide_animation_ms = 0\ngamepad = on\nundo = on\n";
    // Without a file English is shown and the next item is written as auto. From de the next item
    // is es, changed in place. With sv nothing is selected or edited, and the file gets not even
    // the default lines.
    for (const Case& c : {Case{"", "English", true, defaults + "language = auto\n"},
                          Case{"language = de\n", "Deutsch", true, "language = es\n" + defaults},
                          Case{"language = sv\n", "", false, "language = sv\n"}}) {
        SCOPED_TRACE(c.before);
        // Clears what the previous case wrote; removing a file that is not there is no error.
        std::filesystem::remove(folder / preferencesFileName);
        if (!c.before.empty()) {
            WriteBytes(folder / preferencesFileName, Bytes(c.before.begin(), c.before.end()));
        }
        const int result = Run([&](Person& person, CConfigToolDlg&) {
            EXPECT_EQ(person.Choice(idLanguage).GetStringSelection(), c.shown);
            if (c.chooseNext) {
                ASSERT_TRUE(person.ChooseNext(idLanguage));
            }
            EXPECT_TRUE(SavedWithoutMessages(person));
        });
        EXPECT_EQ(result, wxID_OK);
        const Bytes written = ReadBytes(folder / preferencesFileName);
        EXPECT_EQ(std::string(written.begin(), written.end()), c.after);
    }
}

TEST_F(ToolDialog, HelpPreviewsRememberDifficultyAndHintsAreWrittenAndTheLastDifficultyKept) {
    WriteFixture();
    // The last difficulty has no control in the dialog, and help is already on. Both lines must
    // keep their place while previews, remember_difficulty and hints are appended.
    const std::string mine = "last_difficulty = hard\nhelp = on\n";
    WriteBytes(folder / preferencesFileName, Bytes(mine.begin(), mine.end()));
    const int result = Run([&](Person& person, CConfigToolDlg&) {
        EXPECT_TRUE(person.CheckBox(idHelp).GetValue());
        EXPECT_FALSE(person.CheckBox(idPreviews).GetValue());
        EXPECT_FALSE(person.CheckBox(idRememberDifficulty).GetValue());
        ASSERT_TRUE(person.Toggle(idPreviews));
        ASSERT_TRUE(person.Toggle(idRememberDifficulty));
        EXPECT_FALSE(person.CheckBox(idHints).GetValue());
        ASSERT_TRUE(person.Toggle(idHints));
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes written = ReadBytes(folder / preferencesFileName);
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "last_difficulty = hard\nhelp = on\nmouse = turn\nslide_animation_ms = 0\n"
              "gamepad = on\nundo = on\npreviews = on\nremember_difficulty = on\nhints = on\n");
}

TEST_F(ToolDialog, TheDesktopWindowIsChosenInMoreSettingsAndLeftOutUntilThen) {
    WriteFixture();
    const std::string mine = "window = desktop # resizable\nmouse = turn\n";
    // The two cases go opposite ways: with no file the box starts unchecked and window = desktop
    // is appended, while the file that has desktop is changed to classic on the same line, its
    // comment kept.
    for (const auto& [before, after] :
         {std::pair{std::string(), std::string("mouse = turn\nslide_animation_ms = 0\n"
                                               "gamepad = on\nundo = on\nwindow = desktop\n")},
          std::pair{mine, std::string("window = classic # resizable\nmouse = turn\n"
                                      "slide_animation_ms = 0\ngamepad = on\nundo = on\n")}}) {
        SCOPED_TRACE(before);
        std::filesystem::remove(folder / preferencesFileName);
        if (!before.empty()) {
            WriteBytes(folder / preferencesFileName, Bytes(before.begin(), before.end()));
        }
        const int result = Run([&](Person& person, CConfigToolDlg&) {
            // Only the second case has a file, and that file asks for the desktop window, so the
            // box must be checked exactly when `before` is not empty.
            EXPECT_EQ(person.CheckBox(idDesktopWindow).GetValue(), !before.empty());
            ASSERT_TRUE(person.Toggle(idDesktopWindow));
            EXPECT_TRUE(SavedWithoutMessages(person));
        });
        EXPECT_EQ(result, wxID_OK);
        const Bytes written = ReadBytes(folder / preferencesFileName);
        EXPECT_EQ(std::string(written.begin(), written.end()), after);
    }
}

TEST_F(ToolDialog, RejectedResolutionIsReportedAndWritesNothing) {
    WriteFixture();
    const Bytes before = ReadBytes(ConfigPath());
    const int result = Run([&](Person& person, CConfigToolDlg& dialog) {
        const char* widthMessage = "Please enter an integer between 320 and 16384.";
        const char* heightMessage = "Please enter an integer between 240 and 16384.";
        const struct {
            int id;
            const char* typed;
            const char* message;
        } entries[] = {{idScreenWidth, "", widthMessage},
                       {idScreenWidth, "0", widthMessage},
                       {idScreenWidth, "319", widthMessage},
                       {idScreenHeight, "20", heightMessage},
                       {idScreenHeight, "239", heightMessage},
                       {idScreenHeight, "16385", heightMessage},
                       {idScreenHeight, "99999999999", heightMessage}};
        for (const auto& entry : entries) {
            SCOPED_TRACE(std::string("entry \"") + entry.typed + "\"");
            ASSERT_TRUE(person.TypeInto(entry.id, entry.typed, entry.typed)) << "typing";
            // Messages pile up over the rounds, so each round waits for one more than it started
            // with and then looks at the last.
            const std::size_t shown = messages.size();
            person.Click(wxID_OK);
            ASSERT_TRUE(person.WaitFor([&] { return messages.size() == shown + 1; }))
                << "no message";
            EXPECT_EQ(messages.back().text, entry.message);
            EXPECT_EQ(messages.back().caption, "Error");
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_EQ(ReadBytes(ConfigPath()), before);
            // 800 is valid as a width and as a height. Putting it back leaves the next round with
            // a single bad entry, so the message can be tied to that entry.
            ASSERT_TRUE(person.TypeInto(entry.id, "800", "800")) << "typing a good side";
        }
        // The limits themselves must be accepted: 16384 is the largest side and 240 the smallest
        // height.
        ASSERT_TRUE(person.TypeInto(idScreenWidth, "16384", "16384"));
        ASSERT_TRUE(person.TypeInto(idScreenHeight, "240", "240"));
        messages.clear();
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes saved = ReadBytes(ConfigPath());
    EXPECT_EQ(Int32At(saved, 4), 16384);
    EXPECT_EQ(Int32At(saved, 8), 240);
}

TEST_F(ToolDialog, FailedSaveIsReportedAndKeepsWhatWasRead) {
    WriteFixture();
    const int result = Run([&](Person& person, CConfigToolDlg& dialog) {
        // The dialog has read the file by now. An empty folder under the same name makes the save
        // fail, and the checks below make sure it was neither replaced nor filled.
        std::filesystem::remove(ConfigPath());
        std::filesystem::create_directory(ConfigPath());
        ASSERT_TRUE(person.Toggle(idShowHint));
        person.Click(wxID_OK);
        ASSERT_TRUE(person.WaitFor([&] { return !messages.empty(); }));
        EXPECT_EQ(messages.back().text, toolSaveError);
        EXPECT_EQ(messages.back().caption, "Error");
        EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open to try again";
        EXPECT_TRUE(std::filesystem::is_directory(ConfigPath()));
        EXPECT_TRUE(std::filesystem::is_empty(ConfigPath()));

        // Once the file can be written, the next Save writes what was read plus the edit.
        std::filesystem::remove(ConfigPath());
        messages.clear();
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    Bytes expected = FixtureAsSaved();
    // Byte 3 is the show hint flag. The file was gone before the second Save, so the remaining
    // bytes can come only from what the dialog kept in memory, the toggle of the failed attempt
    // included.
    expected[3] = 1;
    ExpectSameBytes(ReadBytes(ConfigPath()), expected);
}

// kradin.ini goes through the same safe write as config.ini: when its write fails after
// config.ini's, the player is told, the old kradin.ini stays as it was with no temporary beside
// it, and the dialog stays open to try again.
TEST_F(ToolDialog, FailedPreferencesWriteIsReportedAndKeepsTheOldFile) {
    WriteFixture();
    const std::string mine = "# my settings\nmouse = turn\n";
    WriteBytes(folder / preferencesFileName, Bytes(mine.begin(), mine.end()));
    const int result = Run([&](Person& person, CConfigToolDlg& dialog) {
        // Without a change to one of the kradin.ini settings that file would not be written, and
        // there would be no second rename to fail.
        ASSERT_TRUE(person.Toggle(idGamepad));
        {
            // config.ini is renamed into place first, kradin.ini second.
            test::FailingWriteSteps steps(test::WriteFault{test::WriteStep::Rename, EIO, 1});
            person.Click(wxID_OK);
            ASSERT_TRUE(person.WaitFor([&] { return !messages.empty(); }));
            // Shows that the message came from the planned failure. The steps are uninstalled at
            // the end of this block, so the next Save uses the plain system calls.
            EXPECT_TRUE(steps.injected());
        }
        EXPECT_EQ(messages.back().text, preferencesSaveError);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(ReadBytes(folder / preferencesFileName), Bytes(mine.begin(), mine.end()));
        // Entries is sorted and lists everything, so a temporary file left by the failed write
        // would appear here.
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"config.ini", preferencesFileName}));

        messages.clear();
        EXPECT_TRUE(SavedWithoutMessages(person));
    });
    EXPECT_EQ(result, wxID_OK);
    const Bytes written = ReadBytes(folder / preferencesFileName);
    // The gamepad change from before the failure is still in the dialog and is written by the
    // second Save.
    EXPECT_EQ(std::string(written.begin(), written.end()),
              "# my settings\nmouse = turn\nslide_animation_ms = 0\ngamepad = off\nundo = on\n");
}

TEST_F(ToolDialog, CancelWritesNothing) {
    const struct {
        const char* how;
        bool withFile;
        bool escape;
    } ways[] = {{"Cancel button", true, false},
                {"Esc key", true, true},
                {"Cancel without a file", false, false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        std::filesystem::remove(ConfigPath());
        if (way.withFile) {
            WriteFixture();
        }
        const int result = Run([&](Person& person, CConfigToolDlg&) {
            // Three edits in different parts of the file give the cancel something to throw away.
            ASSERT_TRUE(person.Toggle(idFreeRotation));
            ASSERT_TRUE(person.Toggle(idPlaySound));
            ASSERT_TRUE(person.TypeInto(idScreenWidth, "640", "640"));
            if (way.escape) {
                person.PressEscape();
            } else {
                person.Click(wxID_CANCEL);
            }
            EXPECT_TRUE(person.Closed());
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(messages.empty());
        if (way.withFile) {
            // Compared with the fixture as encoded, not as saved: the flag that is 7 must still be
            // 7. A save without edits would have turned it into 1, so even that is caught.
            EXPECT_EQ(ReadBytes(ConfigPath()), Encoded(FixtureConfig()));
        } else {
            // With no file to begin with, cancelling must not create one from the defaults.
            EXPECT_TRUE(folder.Entries().empty());
        }
    }
}

TEST_F(ToolDialog, TheGuideButtonAndF1OpenTheGuideAndChangeNothing) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "F1" : "Guide button");
        WriteFixture();
        // Made before the dialog opens and destroyed at the end of the round, which brings PATH
        // back and gives each round a record of its own.
        const FakeViewers viewers({"yelp"});
        const int result = Run([&](Person& person, CConfigToolDlg& dialog) {
            if (key) {
                person.PressKey(WXK_F1);
            } else {
                person.Click(idGuide);
            }
            // Recorded answers at once, so WaitFor can go on handling the dialog's events between
            // the tries. WaitForRecord would block them, and is used after the dialog has closed.
            EXPECT_TRUE(person.WaitFor([&] { return viewers.Recorded(); }));
            EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open beside the guide";
            person.Click(wxID_CANCEL);
            EXPECT_TRUE(person.Closed());
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"yelp", "help:kradin"}));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(ReadBytes(ConfigPath()), Encoded(FixtureConfig()));
    }
    // With no viewer at all the tool says so, and stays.
    const FakeViewers none({});
    Run([&](Person& person, CConfigToolDlg&) {
        person.Click(idGuide);
        EXPECT_TRUE(person.WaitFor([&] { return !messages.empty(); }));
        // The end of the dialog is not awaited or checked here. If it were still open when the
        // script returns, Run would end it.
        person.Click(wxID_CANCEL);
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, toolMessageCaption);
    EXPECT_TRUE(messages[0].text.Contains("guide")) << messages[0].text;
}

} // namespace
} // namespace kradin
