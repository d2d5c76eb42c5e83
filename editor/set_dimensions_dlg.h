#pragma once

#include <wx/dialog.h>

#include <array>

class wxRadioButton;

namespace kradin {

// Sets the box's dimensions: three columns of radio buttons, 2 to 16 cubelets each. A click
// takes effect on the member at once; the caller takes the members back only after OK.
class CSetDimensionsDlg : public wxDialog {
public:
    explicit CSetDimensionsDlg(wxWindow* parent);

    int width = 2;
    int height = 2;
    int depth = 2;

private:
    struct Group {
        int firstId;
        int offset; // a button's value is its ID less this
        int* member;
        // Checked when the member lies outside 2..16, so that no visible button shows checked.
        wxRadioButton* none = nullptr;
    };

    void CreateGroup(Group& group, const char* title, int left);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnRadioButton(wxCommandEvent& event);

    std::array<Group, 3> groups_;

    wxDECLARE_EVENT_TABLE();
};

} // namespace kradin
