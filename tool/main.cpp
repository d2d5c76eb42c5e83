#include "tool/config_tool_dialog.h"

#include <wx/app.h>

namespace kradin {

// The application shows the one dialog modally and ends when it closes.
class CConfigToolApp : public wxApp {
public:
    bool OnInit() override {
        // The framework's settings key; the tool stores nothing there.
        SetVendorName("Local AppWizard-Generated Applications");
        SetAppName("KradinTool");
        return true;
    }

    int OnRun() override {
        CConfigToolDlg dialog(nullptr, configFileName);
        SetTopWindow(&dialog);
        dialog.ShowModal();
        return 0;
    }
};

} // namespace kradin

wxIMPLEMENT_APP(kradin::CConfigToolApp);
