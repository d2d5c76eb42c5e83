#include "tests/support/wx_start.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

namespace kradin::test {

bool StartWxOnce(const char* programName) {
    static const bool started = [programName] {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            return false;
        }
        // GTK's settings kept in memory, so that no test reads or writes the desktop's.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        static int argc = 1;
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

} // namespace kradin::test
