#pragma once

#include <string>

namespace kradin {

// What a program's windows need of the display.
enum class DisplayNeed {
    Any, // an X11 or a Wayland display, whichever GTK finds
    X11, // an X11 display (on a Wayland session, Xwayland's): wx's OpenGL canvas draws with GLX
};

// Runs the wx application made for this program (wxApp::SetInstance or wxIMPLEMENT_APP_NO_MAIN)
// as wxEntry does and returns its exit code. When no display it can use answers, the program
// says why on standard error, under its name `program`, and the exit code is 1.
int RunWxProgram(int& argc, char** argv, const std::string& program, DisplayNeed need);

} // namespace kradin
