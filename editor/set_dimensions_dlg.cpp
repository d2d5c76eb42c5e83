/*
 * Lets the user pick three dimensions with radio buttons whose IDs carry the values. Each group
 * ties a run of consecutive IDs to one member: the constructor creates the buttons, OnInitDialog
 * checks the one that matches the member, and OnRadioButton writes a clicked value back. The
 * members are read when the dialog initialises, so a caller sets them before showing it.
 */
#include "editor/set_dimensions_dlg.h"

#include "editor/editor_ids.h"
#include "formats/puzzle_file.h"
#include "platform/wx/template_layout.h"
#include "platform/wx/translated.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

namespace kradin {
namespace {

// Both ends count: 2 to 16 makes 15 buttons.
constexpr int buttonsPerGroup = maxDimension - minDimension + 1;

} // namespace

CSetDimensionsDlg::CSetDimensionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Translated("Set Puzzle Dimensions")),
      groups_{{{firstWidthButton, widthButtonOffset, &width},
               {firstHeightButton, heightButtonOffset, &height},
               {firstDepthButton, depthButtonOffset, &depth}}} {
    const TemplateLayout layout(this, TemplateLayout::ButtonRowPixels(this));
    // The columns start 48 units apart and are 42 wide, which leaves gaps of 6. N_ only marks a
    // title for translation; CreateGroup looks it up.
    CreateGroup(groups_[0], N_("Width"), 6);
    CreateGroup(groups_[1], N_("Height"), 54);
    CreateGroup(groups_[2], N_("Depth"), 102);

    auto* ok = new wxButton(this, wxID_OK, Translated("OK"));
    ok->SetDefault();
    layout.Place(ok, 150, 174, 50, 12);
    auto* cancel = new wxButton(this, wxID_CANCEL, Translated("Cancel"));
    layout.Place(cancel, 150, 186, 50, 12);
    SetClientSize(layout.Size(202, 202));
    CentreOnParent();
}

void CSetDimensionsDlg::CreateGroup(Group& group, const char* title, int left) {
    const TemplateLayout layout(this, TemplateLayout::ButtonRowPixels(this));
    auto* box = new wxStaticBox(this, wxID_ANY, Translated(title));
    layout.Place(box, left, 6, 42, 192);
    // wxRB_GROUP starts a new group, and the radio buttons created after it join until the next
    // such flag. The hidden button therefore has to come first in its column, or the numbers would
    // join the previous one.
    group.none = new wxRadioButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    group.none->Hide();
    for (int i = 0; i < buttonsPerGroup; ++i) {
        const int value = minDimension + i;
        // The ID has to equal value plus the group's offset, since OnInitDialog finds the button
        // that way and OnRadioButton reverses it.
        auto* button = new wxRadioButton(this, group.firstId + i, std::to_string(value));
        // Rows are 12 units apart: 2 sits at 18 and 16 at 18 + 12 * 14 = 186, ending at 196,
        // inside the frame's lower edge at 198. Two-digit labels get more width.
        layout.Place(button, left + 12, 18 + 12 * i, value < 10 ? 20 : 24, 10);
    }
}

void CSetDimensionsDlg::OnInitDialog(wxInitDialogEvent&) {
    for (const Group& group : groups_) {
        const int value = *group.member;
        const bool shown = value >= minDimension && value <= maxDimension;
        auto* button =
            shown ? static_cast<wxRadioButton*>(FindWindow(value + group.offset)) : group.none;
        // Setting the value in code sends no radio button event, so a member outside the range
        // keeps its value until the user clicks a number in that column.
        button->SetValue(true);
    }
}

void CSetDimensionsDlg::OnRadioButton(wxCommandEvent& event) {
    const int id = event.GetId();
    for (const Group& group : groups_) {
        if (id >= group.firstId && id < group.firstId + buttonsPerGroup) {
            *group.member = id - group.offset;
        }
    }
}

// The message map: every radio button of a group reaches one handler, which reads its number.
// clang-format off
wxBEGIN_EVENT_TABLE(CSetDimensionsDlg, wxDialog)
    EVT_INIT_DIALOG(CSetDimensionsDlg::OnInitDialog)
    EVT_COMMAND_RANGE(firstWidthButton, lastWidthButton, wxEVT_RADIOBUTTON,
                      CSetDimensionsDlg::OnRadioButton)
    EVT_COMMAND_RANGE(firstHeightButton, lastHeightButton, wxEVT_RADIOBUTTON,
                      CSetDimensionsDlg::OnRadioButton)
    EVT_COMMAND_RANGE(firstDepthButton, lastDepthButton, wxEVT_RADIOBUTTON,
                      CSetDimensionsDlg::OnRadioButton)
wxEND_EVENT_TABLE()

} // namespace kradin
// clang-format on
