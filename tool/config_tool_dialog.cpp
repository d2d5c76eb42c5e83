#include "tool/config_tool_dialog.h"

#include "platform/wx/app_icons.h"
#include "platform/wx/template_layout.h"
#include "tool/tool_message.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace kradin {

namespace {

constexpr int movementKeyCount = 8;

// The dialog template, in dialog units, in tab order.
enum class Kind {
    DefaultButton,
    Button,
    GroupBox,
    Label,
    CheckBox,
    FixedCheckBox,
    Number,
    KeyName
};

struct ControlTemplate {
    Kind kind;
    int id;
    const char* text;
    int x, y, width, height;
    bool ToolValues::*flag = nullptr;
    int ToolValues::*number = nullptr;
    int minSide = 0; // of a resolution entry
};

constexpr int dialogWidth = 316;
constexpr int dialogHeight = 197;

constexpr ControlTemplate dialogTemplate[] = {
    {Kind::DefaultButton, wxID_OK, "Save", 252, 162, 50, 12},
    {Kind::Button, wxID_CANCEL, "Cancel", 252, 174, 50, 12},
    {Kind::GroupBox, wxID_ANY, "Game Configuration", 6, 6, 78, 66},
    {Kind::CheckBox, idFreeRotation, "Free Rotation", 12, 18, 66, 12, &ToolValues::freeRotation},
    {Kind::CheckBox, idShowSpace, "Show Space", 12, 30, 66, 12, &ToolValues::showSpace},
    {Kind::CheckBox, idMoveSpace, "Move Space", 12, 42, 66, 12, &ToolValues::moveSpace},
    {Kind::CheckBox, idShowHint, "Show Hint", 12, 54, 66, 12, &ToolValues::showHint},
    {Kind::GroupBox, wxID_ANY, "Graphics Configuration", 90, 6, 138, 66},
    {Kind::Label, wxID_ANY, "Horizontal Resolution:", 96, 18, 72, 12},
    {Kind::Number, idScreenWidth, "", 174, 18, 48, 12, nullptr, &ToolValues::screenWidth,
     minScreenWidth},
    {Kind::Label, wxID_ANY, "Vertical Resolution:", 96, 30, 72, 12},
    {Kind::Number, idScreenHeight, "", 174, 30, 48, 12, nullptr, &ToolValues::screenHeight,
     minScreenHeight},
    {Kind::CheckBox, idFullScreen, "Fullscreen Mode", 96, 54, 66, 12, &ToolValues::fullScreen},
    {Kind::GroupBox, wxID_ANY, "Sound Configuration", 234, 6, 78, 30},
    {Kind::CheckBox, idPlaySound, "Play Sound", 240, 18, 66, 12, &ToolValues::playSound},
    {Kind::GroupBox, wxID_ANY, "Control Configuration", 6, 78, 222, 114},
    {Kind::Label, wxID_ANY, "Move Up:", 12, 90, 48, 12},
    {Kind::KeyName, idMoveUpKey + 0, "", 60, 90, 48, 12},
    {Kind::Label, wxID_ANY, "Move Down:", 12, 102, 48, 12},
    {Kind::KeyName, idMoveUpKey + 1, "", 60, 102, 48, 12},
    {Kind::Label, wxID_ANY, "Move Left:", 12, 114, 48, 12},
    {Kind::KeyName, idMoveUpKey + 2, "", 60, 114, 48, 12},
    {Kind::Label, wxID_ANY, "Move Right:", 12, 126, 48, 12},
    {Kind::KeyName, idMoveUpKey + 3, "", 60, 126, 48, 12},
    {Kind::Label, wxID_ANY, "Rotate Up:", 12, 138, 48, 12},
    {Kind::KeyName, idMoveUpKey + 4, "", 60, 138, 48, 12},
    {Kind::Label, wxID_ANY, "Rotate Down:", 12, 150, 48, 12},
    {Kind::KeyName, idMoveUpKey + 5, "", 60, 150, 48, 12},
    {Kind::Label, wxID_ANY, "Rotate Left:", 12, 162, 48, 12},
    {Kind::KeyName, idMoveUpKey + 6, "", 60, 162, 48, 12},
    {Kind::Label, wxID_ANY, "Rotate Right:", 12, 174, 48, 12},
    {Kind::KeyName, idMoveUpKey + 7, "", 60, 174, 48, 12},
    {Kind::Label, wxID_ANY, "Confirm:", 126, 90, 48, 12},
    {Kind::KeyName, idConfirmKey + 0, "", 174, 90, 48, 12},
    {Kind::Label, wxID_ANY, "Cancel:", 126, 102, 48, 12},
    {Kind::KeyName, idConfirmKey + 1, "", 174, 102, 48, 12},
    {Kind::Label, wxID_ANY, "Pause/Menu:", 126, 114, 48, 12},
    {Kind::KeyName, idConfirmKey + 2, "", 174, 114, 48, 12},
    {Kind::Label, wxID_ANY, "Zoom In:", 126, 126, 48, 12},
    {Kind::KeyName, idConfirmKey + 3, "", 174, 126, 48, 12},
    {Kind::Label, wxID_ANY, "Zoom Out:", 126, 138, 48, 12},
    {Kind::KeyName, idConfirmKey + 4, "", 174, 138, 48, 12},
    {Kind::FixedCheckBox, idFlipMouseX, "Flip Mouse X Axis", 126, 162, 72, 12,
     &ToolValues::flipMouseX},
    {Kind::FixedCheckBox, idFlipMouseY, "Flip Mouse Y Axis", 126, 174, 72, 12,
     &ToolValues::flipMouseY},
};

int KeyNameCommand(int id) {
    return id < idConfirmKey ? id - idMoveUpKey : movementKeyCount + id - idConfirmKey;
}

std::optional<int> ParseScreenSide(const wxString& text, int minSide) {
    const std::string digits = text.ToStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value < minSide || value > maxScreenSide) {
        return std::nullopt;
    }
    return value;
}

// What a resolution entry gets when it is not a side the game can draw with.
wxString ScreenSideMessage(int minSide) {
    return wxString::Format("Please enter an integer between %d and %d.", minSide, maxScreenSide);
}

// A resolution entry: digits only while typing, and on saving a screen side the game can use.
class ScreenSideValidator : public wxTextValidator {
public:
    ScreenSideValidator(int* value, int minSide)
        : wxTextValidator(wxFILTER_DIGITS), value_(value), minSide_(minSide) {}
    ScreenSideValidator(const ScreenSideValidator&) = default;

    wxObject* Clone() const override { return new ScreenSideValidator(*this); }

    bool TransferToWindow() override {
        GetTextEntry()->ChangeValue(wxString::Format("%d", *value_));
        return true;
    }

    bool TransferFromWindow() override {
        const auto side = ParseScreenSide(GetTextEntry()->GetValue(), minSide_);
        if (side) {
            *value_ = *side;
        }
        return side.has_value();
    }

    bool Validate(wxWindow* parent) override {
        if (ParseScreenSide(GetTextEntry()->GetValue(), minSide_)) {
            return true;
        }
        GetWindow()->SetFocus();
        ShowToolMessage(parent, ScreenSideMessage(minSide_));
        return false;
    }

private:
    int* value_;
    int minSide_;
};

std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

ToolValues ValuesOf(const GameConfig& config) {
    ToolValues values;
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
    for (int command = 0; command < bindableCommandCount; ++command) {
        values.keyNames[command] = KeyBindingName(config.controls.keys[command]);
    }
    return values;
}

} // namespace

int KeyNameControl(int command) {
    return command < movementKeyCount ? idMoveUpKey + command
                                      : idConfirmKey + command - movementKeyCount;
}

CConfigToolDlg::CConfigToolDlg(wxWindow* parent, std::filesystem::path configPath)
    : wxDialog(parent, wxID_ANY, "Kradin Configuration Tool", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX),
      configPath_(std::move(configPath)), stored_(LoadStoredConfig(configPath_)),
      values_(ValuesOf(RepairConfig(stored_))) {
    SetIcons(AppIcons());
    CreateControls();
    SetClientSize(TemplateLayout(this).Size(dialogWidth, dialogHeight));
    CentreOnScreen();
}

void CConfigToolDlg::CreateControls() {
    const TemplateLayout layout(this);
    for (const ControlTemplate& control : dialogTemplate) {
        const wxPoint position = layout.Point(control.x, control.y);
        const wxSize size = layout.Size(control.width, control.height);
        switch (control.kind) {
        case Kind::DefaultButton:
            (new wxButton(this, control.id, control.text, position, size))->SetDefault();
            break;
        case Kind::Button:
            new wxButton(this, control.id, control.text, position, size);
            break;
        case Kind::GroupBox:
            new wxStaticBox(this, control.id, control.text, position, size);
            break;
        case Kind::Label: {
            // The text sits level with the text of the edit beside it.
            auto* label = new wxStaticText(this, control.id, control.text, position);
            const int height = label->GetBestSize().GetHeight();
            label->SetSize(position.x, position.y + (size.GetHeight() - height) / 2,
                           size.GetWidth(), height);
            break;
        }
        case Kind::CheckBox:
        case Kind::FixedCheckBox: {
            // GTK draws a check box no narrower than its text; the template's width is a floor.
            auto* box = new wxCheckBox(this, control.id, control.text, position, wxDefaultSize, 0,
                                       wxGenericValidator(&(values_.*control.flag)));
            box->SetSize(std::max(size.GetWidth(), box->GetBestSize().GetWidth()),
                         size.GetHeight());
            box->Enable(control.kind == Kind::CheckBox);
            break;
        }
        case Kind::Number:
            new wxTextCtrl(this, control.id, "", position, size, 0,
                           ScreenSideValidator(&(values_.*control.number), control.minSide));
            break;
        case Kind::KeyName:
            (new wxTextCtrl(this, control.id, "", position, size, 0,
                            wxGenericValidator(&values_.keyNames[KeyNameCommand(control.id)])))
                ->Disable();
            break;
        }
    }
}

GameConfig CConfigToolDlg::EditedConfig() const {
    GameConfig edited = stored_;
    edited.options = {Flag(values_.freeRotation), Flag(values_.showSpace), Flag(values_.moveSpace),
                      Flag(values_.showHint),     values_.screenWidth,     values_.screenHeight};
    edited.media.playSound = Flag(values_.playSound);
    edited.media.fullScreen = Flag(values_.fullScreen);
    return edited;
}

void CConfigToolDlg::OnSave(wxCommandEvent&) {
    // A rejected resolution entry has been reported and keeps the dialog open, with nothing
    // written.
    if (!Validate() || !TransferDataFromWindow()) {
        return;
    }
    std::string messageText;
    if (!SaveConfig(configPath_, stored_, EditedConfig(), messageText)) {
        ShowToolMessage(this, toolSaveError);
        return;
    }
    EndModal(wxID_OK);
}

// The message map: "Save" runs the save; "Cancel", Esc and the close box end the dialog unsaved.
// clang-format off
wxBEGIN_EVENT_TABLE(CConfigToolDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CConfigToolDlg::OnSave)
wxEND_EVENT_TABLE()

} // namespace kradin
// clang-format on
