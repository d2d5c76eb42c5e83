#include "platform/wx/wx_program.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <iostream>

namespace kradin {

namespace {

// A program that cannot start ends with this code.
constexpr int failedStartExitCode = 1;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The displays the environment names, as "DISPLAY=:0, WAYLAND_DISPLAY not set".
std::string DisplaysNamed() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        names += names.empty() ? "" : ", ";
        names += variable;
        names += Named(variable) ? std::string("=") + std::getenv(variable) : " not set";
    }
    return names;
}

// Why there is no X11 display to open; empty when the environment names one.
std::string WhyNoX11Display() {
    if (Named("DISPLAY")) {
        return "";
    }
    if (Named("WAYLAND_DISPLAY")) {
        return "this Wayland session offers none (DISPLAY is not set: is Xwayland running?)";
    }
    return "DISPLAY is not set";
}

} // namespace

int RunWxProgram(int& argc, char** argv, const std::string& program, DisplayNeed need) {
    if (need == DisplayNeed::X11) {
        // GTK would otherwise take a Wayland display first, where the canvas cannot draw.
        setenv("GDK_BACKEND", "x11", 1);
        if (const std::string why = WhyNoX11Display(); !why.empty()) {
            std::cerr << program << ": needs an X11 display: " << why << '\n';
            return failedStartExitCode;
        }
    }
    bool started = false;
    {
        // The framework's own word on a failed start would go to a message box it cannot show.
        const wxLogNull quiet;
        started = wxEntryStart(argc, argv);
    }
    if (!started) {
        std::cerr << program << ": cannot open "
                  << (need == DisplayNeed::X11 ? "the X11 display" : "a display") << " ("
                  << DisplaysNamed() << ")\n";
        return failedStartExitCode;
    }
    int code = failedStartExitCode;
    if (wxTheApp->CallOnInit()) {
        code = wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return code;
}

} // namespace kradin
