#pragma once

#include <wx/dialog.h>

namespace kradin {

// "Save changes to NAME?", asked before a changed puzzle is set aside (New, Open, Exit, closing
// the window). It ends with wxID_SAVE, wxID_NO (Discard) or wxID_CANCEL; Esc cancels.
class CSaveChangesDlg : public wxDialog {
public:
    CSaveChangesDlg(wxWindow* parent, const wxString& puzzleName);
};

// The text of the question, for the puzzle named so in the title.
wxString SaveChangesQuestion(const wxString& puzzleName);

} // namespace kradin
