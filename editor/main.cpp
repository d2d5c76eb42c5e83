#include "editor/editor_dlg.h"

#include <wx/app.h>

namespace kradin {

// The editor program: one main window, holding the puzzle named on the command line when there
// is one; the program ends when the window closes.
class CEditorApp : public wxApp {
public:
    bool OnInit() override {
        SetVendorName("Bramblewick");
        SetAppName("KradinEditor");
        auto* dialog = new CEditorDlg;
        SetTopWindow(dialog);
        if (argc > 1) {
            dialog->SetFileName(argv[1]);
        }
        dialog->InitDialog();
        dialog->Show();
        return true;
    }
};

} // namespace kradin

wxIMPLEMENT_APP(kradin::CEditorApp);
