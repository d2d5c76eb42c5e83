#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

namespace kradin {

// Shows the puzzle's header values and lets the author change the name, the description and the
// picture resolution; the version number, the version flags and the options are shown only. OK
// stays open while a text holds a character the puzzle's code page cannot store.
class CSetInfoDlg : public wxDialog {
public:
    explicit CSetInfoDlg(wxWindow* parent);

    wxString name;
    wxString description;
    bool compatible = false;
    bool platformPc = false;
    bool platformXbox = false;
    bool platformGba = false;
    bool reserved1 = false;
    bool reserved2 = false;
    bool reserved3 = false;
    bool reserved4 = false;
    bool optionInternal = false;
    bool optionSudoku = false;
    int versionNumber = 0;
    int resolutionWidth = 512;
    int resolutionHeight = 512;
    int resolutionDepth = 512;

private:
    void CreateControls();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    // Every control into its member; a number box that does not hold a number prompts and leaves
    // its member as it was.
    void ExchangeFromControls();
    // Whether the name and the description can be stored; the first character that cannot is
    // named in a message, and the focus goes to its box.
    bool TextsFitTheCodePage();

    wxTextCtrl* nameEdit_ = nullptr;
    wxTextCtrl* descriptionEdit_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace kradin
