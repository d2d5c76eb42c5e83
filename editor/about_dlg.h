#pragma once

#include <wx/dialog.h>

namespace kradin {

// Who made the editor, and where to ask for help.
class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

} // namespace kradin
