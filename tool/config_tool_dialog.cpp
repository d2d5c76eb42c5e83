/*
 * Lays out the settings dialog from a table in dialog units and moves its values between the
 * controls and two stores, the game's configuration and the preferences. The constructor reads
 * both stores into one ToolValues, and each control that shows a value gets a validator pointing
 * at its field there, so the struct must be filled before the controls are made. Saving runs the
 * validators the other way, lays the edited fields over what was read, and writes the
 * configuration first and then the preferences if they changed. The recommended settings travel
 * through the same struct and controls, and reach a file only on saving.
 */
#include "tool/config_tool_dialog.h"
#include "platform/wx/translated.h"

#include "platform/help/guide.h"
#include "platform/wx/app_icons.h"
#include "platform/wx/template_layout.h"
#include "tool/tool_message.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kradin {

namespace {

// Commands 0 to 7 have their key name entries numbered from idMoveUpKey; command 8 and those after
// it are numbered from idConfirmKey.
constexpr int movementKeyCount = 8;

// The dialog template, in dialog units, in tab order.
enum class Kind {
    DefaultButton,
    Button,
    GroupBox,
    Label,
    CheckBox,
    // Shows its value but is created disabled, so the user can't change it.
    FixedCheckBox,
    Number,
    // A disabled text entry whose id, not a member pointer, tells which command's key it names.
    KeyName,
    Choice
};

// One row of the dialog. Both kinds of check box must set flag, and a number entry or a choice
// must set number, because CreateControls applies these member pointers without testing them for
// null.
struct ControlTemplate {
    Kind kind;
    int id;
    const char* text;
    int x, y, width, height;
    // A pointer to member names a field without naming an object, so the table can be a
    // compile-time constant; CreateControls joins it with the dialog's own values_ to get an
    // address for the validator.
    bool ToolValues::*flag = nullptr;
    int ToolValues::*number = nullptr; // of a number entry or a choice
    // Both bounds are inclusive: RangeValidator accepts minValue and maxValue themselves.
    int minValue = 0;                  // of a number entry
    int maxValue = 0;
    // The order matters, because the number stored for a choice is the position of the chosen
    // item, counted from 0.
    std::span<const char* const> choices = {}; // of a choice, translated where marked
};

// The size of the client area in dialog units. The lowest and widest group box ends at 6 + 306 =
// 312 across and 198 + 112 = 310 down, so a larger group needs these raised too.
constexpr int dialogWidth = 316;
constexpr int dialogHeight = 316;

// The positions are the values of ToolValues::mouseMode: 0 for turning the box, 1 for pointing.
// PutPreferences and EditedPreferences rely on this order.
constexpr const char* mouseModeChoices[] = {N_("Turn the box"), N_("Point and click")};

// The `language` preference's values and the choice's items for them: no value for the original
// English texts, the desktop's, then each catalogue by its own name (not in the catalogues).
constexpr std::pair<std::string_view, const char*> languages[] = {
    {"", N_("English")},  {"auto", N_("The desktop's")},
    {"de", "Deutsch"},    {"es", "Español"},
    {"fr", "Français"},   {"it", "Italiano"},
    {"nl", "Nederlands"}, {"pt_BR", "Português (Brasil)"},
};

// Takes the item texts out of the language pairs in the same order, so one index serves both: item
// 2 reads "Deutsch" and languages[2] holds "de". Adding a pair extends the choice by itself.
constexpr auto languageChoices = [] {
    std::array<const char*, std::size(languages)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = languages[i].second;
    }
    return names;
}();

// CreateControls makes the controls in this order, so moving a row changes the tab order. A group
// box stands before the rows it surrounds, as wxWidgets wants a static box created before the
// siblings inside it. The offsets added to idMoveUpKey and idConfirmKey must follow the order of
// the game's commands, since KeyNameCommand turns them back into indices of the key names.
constexpr ControlTemplate dialogTemplate[] = {
    {Kind::DefaultButton, wxID_OK, N_("Save"), 252, 162, 50, 12},
    {Kind::Button, wxID_CANCEL, N_("Cancel"), 252, 174, 50, 12},
    {Kind::GroupBox, wxID_ANY, N_("Game Configuration"), 6, 6, 78, 66},
    {Kind::CheckBox, idFreeRotation, N_("Free Rotation"), 12, 18, 66, 12,
     &ToolValues::freeRotation},
    {Kind::CheckBox, idShowSpace, N_("Show Space"), 12, 30, 66, 12, &ToolValues::showSpace},
    {Kind::CheckBox, idMoveSpace, N_("Move Space"), 12, 42, 66, 12, &ToolValues::moveSpace},
    {Kind::CheckBox, idShowHint, N_("Show Hint"), 12, 54, 66, 12, &ToolValues::showHint},
    {Kind::GroupBox, wxID_ANY, N_("Graphics Configuration"), 90, 6, 138, 66},
    {Kind::Label, wxID_ANY, N_("Horizontal Resolution:"), 96, 18, 72, 12},
    {Kind::Number, idScreenWidth, "", 174, 18, 48, 12, nullptr, &ToolValues::screenWidth,
     minScreenWidth, maxScreenSide},
    {Kind::Label, wxID_ANY, N_("Vertical Resolution:"), 96, 30, 72, 12},
    {Kind::Number, idScreenHeight, "", 174, 30, 48, 12, nullptr, &ToolValues::screenHeight,
     minScreenHeight, maxScreenSide},
    {Kind::CheckBox, idFullScreen, N_("Fullscreen Mode"), 96, 54, 66, 12, &ToolValues::fullScreen},
    {Kind::GroupBox, wxID_ANY, N_("Sound Configuration"), 234, 6, 78, 30},
    {Kind::CheckBox, idPlaySound, N_("Play Sound"), 240, 18, 66, 12, &ToolValues::playSound},
    {Kind::GroupBox, wxID_ANY, N_("Control Configuration"), 6, 78, 222, 114},
    {Kind::Label, wxID_ANY, N_("Move Up:"), 12, 90, 48, 12},
    {Kind::KeyName, idMoveUpKey + 0, "", 60, 90, 48, 12},
    {Kind::Label, wxID_ANY, N_("Move Down:"), 12, 102, 48, 12},
    {Kind::KeyName, idMoveUpKey + 1, "", 60, 102, 48, 12},
    {Kind::Label, wxID_ANY, N_("Move Left:"), 12, 114, 48, 12},
    {Kind::KeyName, idMoveUpKey + 2, "", 60, 114, 48, 12},
    {Kind::Label, wxID_ANY, N_("Move Right:"), 12, 126, 48, 12},
    {Kind::KeyName, idMoveUpKey + 3, "", 60, 126, 48, 12},
    {Kind::Label, wxID_ANY, N_("Rotate Up:"), 12, 138, 48, 12},
    {Kind::KeyName, idMoveUpKey + 4, "", 60, 138, 48, 12},
    {Kind::Label, wxID_ANY, N_("Rotate Down:"), 12, 150, 48, 12},
    {Kind::KeyName, idMoveUpKey + 5, "", 60, 150, 48, 12},
    {Kind::Label, wxID_ANY, N_("Rotate Left:"), 12, 162, 48, 12},
    {Kind::KeyName, idMoveUpKey + 6, "", 60, 162, 48, 12},
    {Kind::Label, wxID_ANY, N_("Rotate Right:"), 12, 174, 48, 12},
    {Kind::KeyName, idMoveUpKey + 7, "", 60, 174, 48, 12},
    {Kind::Label, wxID_ANY, N_("Confirm:"), 126, 90, 48, 12},
    {Kind::KeyName, idConfirmKey + 0, "", 174, 90, 48, 12},
    {Kind::Label, wxID_ANY, N_("Cancel:"), 126, 102, 48, 12},
    {Kind::KeyName, idConfirmKey + 1, "", 174, 102, 48, 12},
    {Kind::Label, wxID_ANY, N_("Pause/Menu:"), 126, 114, 48, 12},
    {Kind::KeyName, idConfirmKey + 2, "", 174, 114, 48, 12},
    {Kind::Label, wxID_ANY, N_("Zoom In:"), 126, 126, 48, 12},
    {Kind::KeyName, idConfirmKey + 3, "", 174, 126, 48, 12},
    {Kind::Label, wxID_ANY, N_("Zoom Out:"), 126, 138, 48, 12},
    {Kind::KeyName, idConfirmKey + 4, "", 174, 138, 48, 12},
    {Kind::FixedCheckBox, idFlipMouseX, N_("Flip Mouse X Axis"), 126, 162, 72, 12,
     &ToolValues::flipMouseX},
    {Kind::FixedCheckBox, idFlipMouseY, N_("Flip Mouse Y Axis"), 126, 174, 72, 12,
     &ToolValues::flipMouseY},
    {Kind::GroupBox, wxID_ANY, N_("More settings"), 6, 198, 306, 112},
    {Kind::Label, wxID_ANY, N_("Mouse:"), 12, 210, 48, 12},
    {Kind::Choice, idMouseMode, "", 60, 210, 78, 12, nullptr, &ToolValues::mouseMode, 0, 0,
     mouseModeChoices},
    {Kind::Label, wxID_ANY, N_("Slide Animation (ms):"), 150, 210, 72, 12},
    {Kind::Number, idSlideAnimation, "", 228, 210, 36, 12, nullptr, &ToolValues::slideAnimationMs,
     0, maxSlideAnimationMs},
    {Kind::CheckBox, idGamepad, N_("Gamepad"), 12, 224, 66, 12, &ToolValues::gamepad},
    {Kind::CheckBox, idUndo, N_("Undo (Ctrl+Z)"), 84, 224, 66, 12, &ToolValues::undo},
    {Kind::Button, idUseRecommended, N_("Use Recommended Settings"), 198, 223, 108, 14},
    {Kind::CheckBox, idHelp, N_("Help (F1)"), 12, 238, 66, 12, &ToolValues::help},
    {Kind::CheckBox, idPreviews, N_("Puzzle Previews"), 84, 238, 66, 12, &ToolValues::previews},
    {Kind::CheckBox, idRememberDifficulty, N_("Remember Difficulty"), 156, 238, 84, 12,
     &ToolValues::rememberDifficulty},
    {Kind::CheckBox, idHints, N_("Hints (H)"), 246, 238, 60, 12, &ToolValues::hints},
    {Kind::CheckBox, idSpaceMarker, N_("Space Marker"), 12, 252, 66, 12, &ToolValues::spaceMarker},
    {Kind::CheckBox, idSideLabels, N_("Side Labels"), 84, 252, 66, 12, &ToolValues::sideLabels},
    {Kind::CheckBox, idTileNumbers, N_("Tile Numbers"), 156, 252, 66, 12, &ToolValues::tileNumbers},
    {Kind::CheckBox, idDesktopWindow, N_("Desktop Window (F11: full screen)"), 12, 266, 120, 12,
     &ToolValues::desktopWindow},
    {Kind::CheckBox, idStatistics, N_("Statistics (F2)"), 156, 266, 84, 12,
     &ToolValues::statistics},
    {Kind::CheckBox, idGameCodes, N_("Game Codes"), 12, 280, 66, 12, &ToolValues::gameCodes},
    {Kind::CheckBox, idReplays, N_("Replays"), 84, 280, 66, 12, &ToolValues::replays},
    {Kind::Button, idGuide, N_("Guide (F1)"), 246, 279, 60, 14},
    {Kind::Label, wxID_ANY, N_("Language:"), 12, 294, 48, 12},
    {Kind::Choice, idLanguage, "", 60, 294, 96, 12, nullptr, &ToolValues::language, 0, 0,
     languageChoices},
};

// The controls of "More settings" that show a preference.
constexpr int preferenceControls[] = {
    idMouseMode,   idSlideAnimation,     idGamepad,    idUndo,        idHelp,
    idPreviews,    idRememberDifficulty, idHints,      idSpaceMarker, idSideLabels,
    idTileNumbers, idDesktopWindow,      idStatistics, idGameCodes,   idReplays,
    idLanguage};

// What "Use Recommended Settings" sets, in kradin.ini's own words: what a player of today
// expects, pointing and clicking, slides that move, taking moves back and game controllers, help
// on F1, previews of the puzzles, the difficulty kept from one game to the next, the solver's
// hints, the marks that help to see the box, a window of the desktop, the statistics of every
// puzzle played, game codes and replays.
constexpr std::pair<std::string_view, std::string_view> recommendedSettings[] = {
    {"mouse", "point"},
    {"slide_animation_ms", "120"},
    {"undo", "on"},
    {"gamepad", "on"},
    {"help", "on"},
    {"previews", "on"},
    {"remember_difficulty", "on"},
    {"space_marker", "on"},
    {"side_labels", "on"},
    {"tile_numbers", "on"},
    {"window", "desktop"},
    {"hints", "on"},
    {"statistics", "on"},
    {"game_codes", "on"},
    {"replays", "on"},
    {"language", "auto"},
};

// The inverse of KeyNameControl: idMoveUpKey + 3 gives command 3, and idConfirmKey + 2 gives 8 + 2
// = 10. It needs the eight movement ids to lie below idConfirmKey, and is meant for key name ids
// alone, as other ids are not refused.
int KeyNameCommand(int id) {
    return id < idConfirmKey ? id - idMoveUpKey : movementKeyCount + id - idConfirmKey;
}

// Gives the number only if the whole text is one decimal integer within the inclusive bounds;
// otherwise it gives nothing, so callers never see a partly read value.
std::optional<int> ParseInRange(const wxString& text, int minValue, int maxValue) {
    const std::string digits = text.ToStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it can't use, so "12a" reads 12 but leaves end short
    // of the text's end and is refused. A number too large for an int sets error instead of
    // wrapping round.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value < minValue || value > maxValue) {
        return std::nullopt;
    }
    return value;
}

// What a number entry gets when it holds no value the game can use.
wxString RangeMessage(int minValue, int maxValue) {
    // A translation must keep both %d places, as the two integers are passed to them by position.
    return wxString::Format(Translated("Please enter an integer between %d and %d."), minValue,
                            maxValue);
}

// A number entry (a screen side, the slide animation's time): digits only while typing, and on
// saving a value the game can use.
class RangeValidator : public wxTextValidator {
public:
    // The validator writes through value later on, so the int must outlive the control; here it is
    // a field of the dialog's values_.
    RangeValidator(int* value, int minValue, int maxValue)
        : wxTextValidator(wxFILTER_DIGITS), value_(value), minValue_(minValue),
          maxValue_(maxValue) {}
    RangeValidator(const RangeValidator&) = default;

    // A wxWidgets control keeps a clone of the validator it is given, which is why CreateControls
    // can pass a temporary. The copy holds the same value_ pointer, so it still reads and writes
    // the dialog's field.
    wxObject* Clone() const override { return new RangeValidator(*this); }

    bool TransferToWindow() override {
        // ChangeValue sets the text without sending a text event, as SetValue would.
        GetTextEntry()->ChangeValue(wxString::Format("%d", *value_));
        return true;
    }

    // Text that is empty or out of range leaves the stored number as it was and returns false.
    // OnUseRecommended counts on this to keep the last usable number.
    bool TransferFromWindow() override {
        const auto value = ParseInRange(GetTextEntry()->GetValue(), minValue_, maxValue_);
        if (value) {
            *value_ = *value;
        }
        return value.has_value();
    }

    bool Validate(wxWindow* parent) override {
        if (ParseInRange(GetTextEntry()->GetValue(), minValue_, maxValue_)) {
            return true;
        }
        // The rejected entry gets the focus so that the user can correct it at once, and the
        // message then names its range. The false result makes the dialog's Validate fail, which
        // stops OnSave before it writes.
        GetWindow()->SetFocus();
        ShowToolMessage(parent, RangeMessage(minValue_, maxValue_));
        return false;
    }

private:
    // Borrowed, not owned: every clone points to the same int.
    int* value_;
    int minValue_;
    int maxValue_;
};

// Turns a check box's state into the byte the configuration holds, so a ticked flag is saved as
// exactly 1. ValuesOf reads more loosely and takes any nonzero byte as set.
std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

// The language choice's item for the preference; none (-1) for a catalogue it does not list.
int LanguageItem(std::string_view language) {
    for (std::size_t i = 0; i < std::size(languages); ++i) {
        // The whole value must match: "de" gives 2, while "pt" does not match "pt_BR" and falls
        // through to -1.
        if (languages[i].first == language) {
            return static_cast<int>(i);
        }
    }
    // -1 is also wxNOT_FOUND, so the choice shows no selected item and EditedPreferences then
    // leaves the language alone.
    return -1;
}

// Changes only the fields that come from preferences, so SetPreferenceValues can call it on live
// values without losing the configuration fields. EditedPreferences is its reverse; a new
// preference needs a line in both, or it is shown but not saved, or the other way round.
void PutPreferences(const Preferences& preferences, ToolValues& values) {
    // Every mode but Point shows as item 0.
    values.mouseMode = preferences.mouse == MouseMode::Point ? 1 : 0;
    values.slideAnimationMs = preferences.slideAnimationMs;
    values.gamepad = preferences.gamepad;
    values.undo = preferences.undo;
    values.help = preferences.help;
    values.previews = preferences.previews;
    values.rememberDifficulty = preferences.rememberDifficulty;
    values.hints = preferences.hints;
    values.spaceMarker = preferences.spaceMarker;
    values.sideLabels = preferences.sideLabels;
    values.tileNumbers = preferences.tileNumbers;
    values.statistics = preferences.statistics;
    values.gameCodes = preferences.gameCodes;
    values.replays = preferences.replays;
    values.desktopWindow = preferences.window == WindowMode::Desktop;
    values.language = LanguageItem(preferences.language);
}

// Fills the struct from both stores. The two sources set separate fields, so the order of the two
// halves does not matter.
ToolValues ValuesOf(const GameConfig& config, const Preferences& preferences) {
    ToolValues values;
    PutPreferences(preferences, values);
    values.freeRotation = config.options.freeRotation != 0;
    values.showSpace = config.options.showSpace != 0;
    values.moveSpace = config.options.moveSpace != 0;
    values.showHint = config.options.showHint != 0;
    values.fullScreen = config.media.fullScreen != 0;
    values.playSound = config.media.playSound != 0;
    values.flipMouseX = config.controls.flipMouseX != 0;
    values.flipMouseY = config.controls.flipMouseY != 0;
    values.screenWidth = config.options.screenWidth;
    values.screenHeight = config.options.screenHeight;
    // The index is the command number, the same one KeyNameCommand works out from a control's id,
    // so each entry shows the key of its own command.
    for (int command = 0; command < bindableCommandCount; ++command) {
        values.keyNames[command] = KeyBindingName(config.controls.keys[command]);
    }
    return values;
}

} // namespace

// The inverse of KeyNameCommand: command 3 gives idMoveUpKey + 3, and command 10 gives
// idConfirmKey + 10 - 8, that is idConfirmKey + 2.
int KeyNameControl(int command) {
    return command < movementKeyCount ? idMoveUpKey + command
                                      : idConfirmKey + command - movementKeyCount;
}

// Members are initialised in the order the class declares them, so configPath_ must come before
// stored_ and preferences_, and values_ after all three. The paths are read from configPath_, as
// the parameter has already been moved from. The controls are filled from the repaired
// configuration, while stored_ is the base for saving.
CConfigToolDlg::CConfigToolDlg(wxWindow* parent, std::filesystem::path configPath)
    : wxDialog(parent, wxID_ANY, Translated("Kradin Configuration Tool"), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      configPath_(std::move(configPath)), stored_(LoadStoredConfig(configPath_)),
      preferences_(PreferencesFile::Read(configPath_.parent_path())),
      values_(ValuesOf(RepairConfig(stored_), preferences_.Values())) {
    SetIcons(AppIcons());
    // Only makes the controls and ties them to values_; wxDialog moves the values into them
    // through their validators when the dialog is initialised for showing.
    CreateControls();
    wxAcceleratorEntry guideKey(wxACCEL_NORMAL, WXK_F1, idGuide);
    SetAcceleratorTable(wxAcceleratorTable(1, &guideKey));
    // Sets the client area, so the title bar and borders come on top of the template's size. This
    // has to precede the centring, which works from the window's current size.
    SetClientSize(TemplateLayout(this).Size(dialogWidth, dialogHeight));
    CentreOnScreen();
}

// Makes one control for each table row, converting its place and size from dialog units to pixels
// for this window. The dialog is the parent and deletes its controls, so the bare new expressions
// need no matching delete.
void CConfigToolDlg::CreateControls() {
    const TemplateLayout layout(this);
    for (const ControlTemplate& control : dialogTemplate) {
        const wxPoint position = layout.Point(control.x, control.y);
        const wxSize size = layout.Size(control.width, control.height);
        switch (control.kind) {
        case Kind::DefaultButton:
            (new wxButton(this, control.id, Translated(control.text), position, size))
                ->SetDefault();
            break;
        case Kind::Button:
            new wxButton(this, control.id, Translated(control.text), position, size);
            break;
        case Kind::GroupBox:
            new wxStaticBox(this, control.id, Translated(control.text), position, size);
            break;
        case Kind::Label: {
            // The text sits level with the text of the edit beside it; like a check box, a label
            // is no narrower than its text, which may run into the gap before the edit.
            auto* label = new wxStaticText(this, control.id, Translated(control.text), position);
            const wxSize best = label->GetBestSize();
            // Half the spare height goes above the text: with a row 20 pixels high and text 14
            // high, the label moves down by (20 - 14) / 2 = 3.
            label->SetSize(position.x, position.y + (size.GetHeight() - best.GetHeight()) / 2,
                           std::max(size.GetWidth(), best.GetWidth()), best.GetHeight());
            break;
        }
        case Kind::CheckBox:
        case Kind::FixedCheckBox: {
            // GTK draws a check box no narrower than its text; the template's width is a floor.
            auto* box =
                new wxCheckBox(this, control.id, Translated(control.text), position, wxDefaultSize,
                               0, wxGenericValidator(&(values_.*control.flag)));
            // The best width can be asked for only once the control exists, so the box is made at
            // its default size and sized here.
            box->SetSize(std::max(size.GetWidth(), box->GetBestSize().GetWidth()),
                         size.GetHeight());
            // The fixed boxes stay greyed. EditedConfig does not copy their values back either, so
            // enabling one here would not be enough to make it editable.
            box->Enable(control.kind == Kind::CheckBox);
            break;
        }
        case Kind::Number:
            // The validator gets the address of the field in values_ and the row's bounds, so the
            // limits shown in the message and those checked on saving are the same.
            new wxTextCtrl(
                this, control.id, "", position, size, 0,
                RangeValidator(&(values_.*control.number), control.minValue, control.maxValue));
            break;
        case Kind::Choice: {
            wxArrayString choices;
            for (const char* choice : control.choices) {
                choices.Add(Translated(choice));
            }
            // For a choice, the generic validator with an int pointer carries the position of the
            // selected item both ways, and -1 when nothing is selected.
            new wxChoice(this, control.id, position, size, choices, 0,
                         wxGenericValidator(&(values_.*control.number)));
            break;
        }
        // The entry only shows the key's name; it is disabled, and EditedConfig does not read the
        // name back, so the key bindings are saved as they were stored.
        case Kind::KeyName:
            (new wxTextCtrl(this, control.id, "", position, size, 0,
                            wxGenericValidator(&values_.keyNames[KeyNameCommand(control.id)])))
                ->Disable();
            break;
        }
    }
}

// Starts from a copy of the stored configuration, so whatever the dialog does not edit, such as
// the key bindings and the mouse axis flips, is carried over. It reads values_, not the controls,
// so the transfer from the window must come first.
GameConfig CConfigToolDlg::EditedConfig() const {
    GameConfig edited = stored_;
    // The values are matched to the members by position, so they must keep the order in which the
    // options are declared.
    edited.options = {Flag(values_.freeRotation), Flag(values_.showSpace), Flag(values_.moveSpace),
                      Flag(values_.showHint),     values_.screenWidth,     values_.screenHeight};
    edited.media.playSound = Flag(values_.playSound);
    edited.media.fullScreen = Flag(values_.fullScreen);
    return edited;
}

Preferences CConfigToolDlg::EditedPreferences() const {
    // What the dialog does not edit (the difficulty the game last played, the tile numbers key)
    // stays as read.
    Preferences edited = preferences_.Values();
    // Only item 1 means Point; any other value, even -1 for no selection, gives Turn.
    edited.mouse = values_.mouseMode == 1 ? MouseMode::Point : MouseMode::Turn;
    edited.slideAnimationMs = values_.slideAnimationMs;
    edited.gamepad = values_.gamepad;
    edited.undo = values_.undo;
    edited.help = values_.help;
    edited.previews = values_.previews;
    edited.rememberDifficulty = values_.rememberDifficulty;
    edited.hints = values_.hints;
    edited.spaceMarker = values_.spaceMarker;
    edited.sideLabels = values_.sideLabels;
    edited.tileNumbers = values_.tileNumbers;
    edited.statistics = values_.statistics;
    edited.gameCodes = values_.gameCodes;
    edited.replays = values_.replays;
    edited.window = values_.desktopWindow ? WindowMode::Desktop : WindowMode::Classic;
    // An item not chosen keeps a language the list does not name, as read.
    if (values_.language >= 0 && values_.language < static_cast<int>(std::size(languages))) {
        // The position chosen leads back to the preference's own value: item 3, "Español", gives
        // "es".
        edited.language = languages[static_cast<std::size_t>(values_.language)].first;
    }
    return edited;
}

// Refreshes just the preference controls. TransferDataToWindow would refill every control and
// throw away a resolution or check box the user has changed but not yet saved.
void CConfigToolDlg::SetPreferenceValues(const Preferences& preferences) {
    PutPreferences(preferences, values_);
    for (const int id : preferenceControls) {
        // Neither pointer is tested, so each id listed in preferenceControls must belong to a
        // control in the dialog that has a validator.
        FindWindow(id)->GetValidator()->TransferToWindow();
    }
}

// Gathers the current preferences, lays the recommended ones over them and shows the result.
// Nothing is written, and preferences_ keeps what was read, so cancelling afterwards discards the
// change.
void CConfigToolDlg::OnUseRecommended(wxCommandEvent&) {
    // What the controls show now, so that a preference the recommendations leave alone stays
    // as it is shown; a number entry that holds no value keeps its last one.
    for (const int id : preferenceControls) {
        // The result is ignored on purpose of the next step: an unusable number must not stop the
        // button from working.
        FindWindow(id)->GetValidator()->TransferFromWindow();
    }
    // A temporary PreferencesFile serves to turn the textual keys and values into typed
    // preferences; it is never written.
    PreferencesFile recommended;
    recommended.Set(EditedPreferences());
    for (const auto& [key, value] : recommendedSettings) {
        // Runs after the shown preferences are set, so a recommended value wins: a slide time of
        // 300 in the dialog becomes 120.
        recommended.Set(key, value);
    }
    SetPreferenceValues(recommended.Values());
}

// Checks, then writes the configuration, then the preferences, and closes the dialog only when all
// of it succeeded. The event is not skipped, so wxDialog's own handling of the OK button does not
// run as well.
void CConfigToolDlg::OnSave(wxCommandEvent&) {
    // A rejected resolution entry has been reported and keeps the dialog open, with nothing
    // written.
    if (!Validate() || !TransferDataFromWindow()) {
        return;
    }
    // A failure here leaves the dialog open with the entries intact and the preferences file
    // untouched.
    if (!SaveConfig(configPath_, stored_, EditedConfig())) {
        ShowToolMessage(this, Translated(toolSaveError));
        return;
    }
    const Preferences edited = EditedPreferences();
    // Unchanged preferences are not written, so saving only game options leaves that file alone.
    if (edited != preferences_.Values()) {
        // The changes go into a copy, so after a failed write preferences_ still holds the old
        // values and the next Save finds a difference and tries again. The configuration has
        // already been saved by then.
        PreferencesFile rewritten = preferences_;
        rewritten.Set(edited);
        if (!rewritten.Write(configPath_.parent_path())) {
            ShowToolMessage(this, Translated(preferencesSaveError));
            return;
        }
        // Done only after the write succeeded, which keeps preferences_ in step with the file.
        preferences_ = std::move(rewritten);
    }
    EndModal(wxID_OK);
}

void CConfigToolDlg::OnGuide(wxCommandEvent&) {
    if (const Outcome<> opened = OpenGuide(); !opened) {
        // The message is UTF-8, so it is converted explicitly and does not depend on the current
        // locale's encoding.
        ShowToolMessage(this, wxString::FromUTF8(opened.message()));
    }
}

// The message map: "Save" runs the save, "Use Recommended Settings" sets the preferences' controls,
// "Guide" and F1 (a shortcut, so a menu command) open the user guide; "Cancel", Esc and the close
// box end the dialog unsaved.
// clang-format off
wxBEGIN_EVENT_TABLE(CConfigToolDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CConfigToolDlg::OnSave)
    EVT_BUTTON(idUseRecommended, CConfigToolDlg::OnUseRecommended)
    EVT_BUTTON(idGuide, CConfigToolDlg::OnGuide)
    EVT_MENU(idGuide, CConfigToolDlg::OnGuide)
wxEND_EVENT_TABLE()

} // namespace kradin
// clang-format on
