#include "tests/e2e/harness.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kradin::e2e {
namespace {

namespace fs = std::filesystem;

// A display number no X server answers at: neither its socket nor its lock file
// exists.
std::string UnusedDisplay() {
    for (int number = 150; number < 1000; ++number) {
        const std::string digits = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + digits) && !fs::exists("/tmp/.X" + digits + "-lock")) {
            return ":" + digits;
        }
    }
    return ":999";
}

struct Ended {
    int exitCode = -1; // 124 when it was still running after the time allowed
    std::string errors;
};

// Runs a program in `folder` with no display named but those `displays` sets
// (as "DISPLAY=:5"), no SDL driver named and no sound card needed, for at most
// five seconds; what it wrote on standard error, and how it ended.
Ended RunWithoutDisplay(const fs::path& program, const fs::path& folder,
                        const std::string& displays) {
    const std::string command = "cd '" + folder.string() +
                                "' && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "
                                "SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory " +
                                displays + " timeout -k 1 5 '" + program.string() +
                                "' 2>&1 >/dev/null";
    Ended ended;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return ended;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        ended.errors += buffer.data();
    }
    const int status = pclose(pipe);
    ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

const fs::path binaries = KRADIN_BINARY_DIR;

// Every program, with DISPLAY naming a display no server answers at and with no
// DISPLAY at all, says on standard error that it has no display and ends at
// once with a failure; the game as its display device's failure is told, having
// no message box to show it in.
TEST(NoDisplayEndToEnd, EveryProgramSaysWhyAndEndsWithAFailure) {
    test::ScratchFolder folder;
    MakeGameFolder(folder.path(), {});
    struct Case {
        fs::path program;
        std::string displays;
        std::vector<std::string> said;
    };
    const std::string unused = UnusedDisplay();
    const std::vector<std::string> gameSays = {"Initialization Error", "Error: CreateDevice()"};
    const Case cases[] = {
        {binaries / "game" / "KradinWin", "DISPLAY=" + unused, gameSays},
        {binaries / "game" / "KradinWin", "", gameSays},
        {binaries / "editor" / "KradinEditor",
         "DISPLAY=" + unused,
         {"KradinEditor: cannot open the X11 display", "DISPLAY=" + unused}},
        {binaries / "editor" / "KradinEditor",
         "",
         {"KradinEditor: needs an X11 display", "DISPLAY is not set"}},
        // A Wayland session without Xwayland: the editor's canvas cannot draw on
        // Wayland.
        {binaries / "editor" / "KradinEditor",
         "WAYLAND_DISPLAY=kradin-test-wayland",
         {"KradinEditor: needs an X11 display", "Wayland", "Xwayland"}},
        {binaries / "tool" / "KradinTool",
         "DISPLAY=" + unused,
         {"KradinTool: cannot open a display", "DISPLAY=" + unused}},
        {binaries / "tool" / "KradinTool",
         "",
         {"KradinTool: cannot open a display", "DISPLAY not set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.filename().string() + " with " +
                     (c.displays.empty() ? "no display named" : c.displays));
        const Ended ended = RunWithoutDisplay(c.program, folder.path(), c.displays);
        EXPECT_NE(ended.exitCode, 124) << "still running after five seconds";
        EXPECT_EQ(ended.exitCode, 1) << ended.errors;
        for (const std::string& words : c.said) {
            EXPECT_NE(ended.errors.find(words), std::string::npos)
                << "standard error does not say \"" << words << "\":\n"
                << ended.errors;
        }
    }
}

} // namespace
} // namespace kradin::e2e
