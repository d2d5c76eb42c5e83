/*
 * Shows a puzzle's information and moves it between the dialog's members and its controls through
 * validators. Each edit field and check box has a validator that points at one member, so the
 * caller fills the members before showing the dialog and reads them after wxID_OK. The members are
 * written only in the course of OK: the texts are checked first, then the controls are read, the
 * resolutions clamped, and the results shown and read once more. Cancel leaves the members as they
 * were.
 */
#include "editor/set_info_dlg.h"

#include "document/puzzle_document.h"
#include "editor/editor_ids.h"
#include "editor/held_text.h"
#include "editor/prompts.h"
#include "platform/wx/template_layout.h"
#include "platform/wx/translated.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include <array>
#include <climits>
#include <string>
#include <utility>

namespace kradin {
namespace {

constexpr const char* notAnIntegerMessage = N_("Please enter an integer.");

// An integer in a digits-only box. A text that is not a number in range fails the exchange
// from the box and leaves the integer as it was.
class IntegerValidator : public wxTextValidator {
public:
    // The filter restricts what can be typed to digits, so a minus sign cannot be entered. The
    // pointed-to integer has to outlive the control.
    explicit IntegerValidator(int* value) : wxTextValidator(wxFILTER_DIGITS), value_(value) {}

    // A wxWindow stores a clone of the validator it is given, which is why a temporary can be
    // passed. Without this override the clone would be a plain wxTextValidator and lose both
    // transfers. The copy points at the same integer.
    wxObject* Clone() const override { return new IntegerValidator(*this); }

    bool TransferToWindow() override {
        // ChangeValue, unlike SetValue, sends no text event, so filling the box does not look like
        // typing.
        static_cast<wxTextCtrl*>(GetWindow())->ChangeValue(wxString::Format("%d", *value_));
        return true;
    }

    bool TransferFromWindow() override {
        long number = 0;
        const wxString text = static_cast<wxTextCtrl*>(GetWindow())->GetValue();
        // ToLong refuses an empty box. The range test matters where long is wider than int:
        // 3000000000 then parses but does not fit into an int.
        if (!text.ToLong(&number) || number < INT_MIN || number > INT_MAX) {
            return false;
        }
        *value_ = static_cast<int>(number);
        return true;
    }

private:
    int* value_;
};

// Position and width are in the units of TemplateLayout, not in pixels; the height is the same for
// every label and is given where they are placed.
struct Label {
    const char* text;
    int x, y, width;
};

// The table is a compile-time constant, so N_ only marks the texts; the lookup happens when the
// labels are created.
constexpr std::array<Label, 9> labels{{
    {N_("Puzzle Name:"), 12, 12, 44},
    {N_("Puzzle Description:"), 12, 30, 61},
    {N_("Puzzle Resolution:"), 12, 48, 61},
    {N_("W:"), 78, 48, 9},
    {N_("H:"), 138, 48, 9},
    {N_("D:"), 198, 48, 9},
    {N_("Version Number:"), 12, 66, 54},
    {N_("Version Flags:"), 12, 84, 46},
    {N_("Puzzle Options:"), 12, 138, 54},
}};

struct FlagBox {
    const char* text;
    int x, y;
};

// In ID order from firstFlagBox: the eight version flags, then Internal and Sudoku.
constexpr std::array<FlagBox, 10> flagBoxes{{
    {N_("Compatible"), 78, 84},
    {"PC", 78, 96},
    {"Xbox", 78, 108},
    {"GBA", 78, 120},
    {N_("Reserved"), 156, 84},
    {N_("Reserved"), 156, 96},
    {N_("Reserved"), 156, 108},
    {N_("Reserved"), 156, 120},
    {N_("Internal"), 78, 138},
    {N_("Sudoku"), 78, 150},
}};

} // namespace

CSetInfoDlg::CSetInfoDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Translated("Set Puzzle Information")) {
    CreateControls();
    // The size has to be set before centring, which would otherwise use the old one.
    SetClientSize(TemplateLayout(this, TemplateLayout::ButtonRowPixels(this)).Size(274, 173));
    CentreOnParent();
}

// The order of creation is also the order in which Tab visits the controls and
// ExchangeFromControls reads them.
void CSetInfoDlg::CreateControls() {
    const TemplateLayout layout(this, TemplateLayout::ButtonRowPixels(this));
    for (const Label& label : labels) {
        layout.PlaceLabel(new wxStaticText(this, wxID_ANY, Translated(label.text)), label.x,
                          label.y, label.width, 12);
    }

    // The validator is cloned but keeps the address of the member, so transfers go straight to
    // name.
    nameEdit_ = new wxTextCtrl(this, nameBox, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(&name));
    layout.Place(nameEdit_, 78, 12, 72, 12);
    descriptionEdit_ = new wxTextCtrl(this, descriptionBox, wxEmptyString, wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&description));
    layout.Place(descriptionEdit_, 78, 30, 192, 12);

    struct NumberBox {
        int id;
        int* value;
        int x, y, width;
    };
    // Each row joins a control to the member its validator fills; a new number needs only a row
    // here and a label.
    const std::array<NumberBox, 4> numberBoxes{{
        {resolutionWidthBox, &resolutionWidth, 90, 48, 36},
        {resolutionHeightBox, &resolutionHeight, 150, 48, 36},
        {resolutionDepthBox, &resolutionDepth, 210, 48, 36},
        {versionNumberBox, &versionNumber, 78, 66, 40},
    }};
    for (const NumberBox& box : numberBoxes) {
        auto* edit = new wxTextCtrl(this, box.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    0, IntegerValidator(box.value));
        layout.Place(edit, box.x, box.y, box.width, 12);
    }
    // Disabling stops the typing only. The validator still shows the number and reads it back with
    // the others.
    FindWindow(versionNumberBox)->Disable();

    // The order has to match flagBoxes, because one index picks the text, the place, the ID and
    // the member. Index 2, for example, joins "Xbox", firstFlagBox + 2 and platformXbox; a swap in
    // one table alone would show a flag under the wrong name.
    const std::array<bool*, 10> flags{&compatible,     &platformPc,  &platformXbox, &platformGba,
                                      &reserved1,      &reserved2,   &reserved3,    &reserved4,
                                      &optionInternal, &optionSudoku};
    for (std::size_t i = 0; i < flagBoxes.size(); ++i) {
        auto* check =
            new wxCheckBox(this, firstFlagBox + static_cast<int>(i), Translated(flagBoxes[i].text),
                           wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(flags[i]));
        layout.Place(check, flagBoxes[i].x, flagBoxes[i].y, 54, 12);
        check->Disable();
    }

    auto* ok = new wxButton(this, wxID_OK, Translated("OK"));
    ok->SetDefault();
    layout.Place(ok, 222, 144, 50, 12);
    layout.Place(new wxButton(this, wxID_CANCEL, Translated("Cancel")), 222, 156, 50, 12);
}

void CSetInfoDlg::OnInitDialog(wxInitDialogEvent&) {
    // This handler takes the place of the standard one for the event, which would have done the
    // transfer, so it has to fill the controls itself.
    TransferDataToWindow();
    nameEdit_->SetMaxLength(maxNameLength);
    descriptionEdit_->SetMaxLength(maxDescriptionLength);
}

// Reads every control, going on after a failure. Each number that cannot be read brings its own
// message and leaves its member unchanged: two empty resolution boxes give two messages. Controls
// without a validator, such as labels and buttons, are passed over.
void CSetInfoDlg::ExchangeFromControls() {
    for (wxWindow* child : GetChildren()) {
        wxValidator* validator = child->GetValidator();
        if (validator != nullptr && !validator->TransferFromWindow()) {
            ShowEditorMessage(this, Translated(notAnIntegerMessage), MessageIcon::Warning);
        }
    }
}

// Tests both texts without storing anything. It stops at the first one HeldText refuses, names it
// in the message and puts the focus there, so the user can correct it.
bool CSetInfoDlg::TextsFitTheCodePage() {
    const std::array<std::pair<wxTextCtrl*, const char*>, 2> texts{{
        {nameEdit_, "name"},
        {descriptionEdit_, "description"},
    }};
    for (const auto& [edit, what] : texts) {
        const Result<std::string> held = HeldText(edit->GetValue());
        if (!held) {
            ShowEditorMessage(this,
                              wxString::FromUTF8(Translate("Error: In the puzzle ") +
                                                 std::string(what) + ", " + held.message() + "!"),
                              MessageIcon::Error);
            edit->SetFocus();
            return false;
        }
    }
    return true;
}

void CSetInfoDlg::OnOK(wxCommandEvent&) {
    // This comes before any exchange, so a refused text leaves all the members untouched and the
    // dialog open.
    if (!TextsFitTheCodePage()) {
        return;
    }
    ExchangeFromControls();
    // Clamped after the exchange, so the limits hold for typed values and also for a member that
    // kept its old value because its box could not be read.
    resolutionWidth = ClampResolution(resolutionWidth);
    resolutionHeight = ClampResolution(resolutionHeight);
    resolutionDepth = ClampResolution(resolutionDepth);
    // Writes the clamped values into the boxes, which also replaces any text that could not be
    // read. If the width box was empty, the first exchange warned and kept the old width; that
    // width, clamped, now fills the box, so the second exchange succeeds without another warning.
    TransferDataToWindow();
    ExchangeFromControls();
    // This handler replaces the standard one for OK, so it has to end the dialog itself.
    EndModal(wxID_OK);
}

// The message map: OK clamps the resolutions before the dialog closes.
// clang-format off
wxBEGIN_EVENT_TABLE(CSetInfoDlg, wxDialog)
    EVT_INIT_DIALOG(CSetInfoDlg::OnInitDialog)
    EVT_BUTTON(wxID_OK, CSetInfoDlg::OnOK)
wxEND_EVENT_TABLE()

} // namespace kradin
// clang-format on
