/*
 * Finds a program that can show the user guide and starts it as a separate process. OpenGuide
 * passes PATH to GuideCommand, which looks for each viewer with FindProgram and returns either an
 * argument list or a failure holding a translated message. The list goes to posix_spawn as it
 * stands, and a detached thread then waits for the child. The index path helpers work out where
 * the HTML copy lies from the running executable's own location.
 */
#include "platform/help/guide.h"

#include "platform/i18n/translation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kradin {

namespace fs = std::filesystem;

namespace {

constexpr const char* helpBrowser = "yelp";
constexpr const char* webOpener = "xdg-open";

bool IsExecutableFile(const fs::path& file) {
    std::error_code code;
    // Folders usually carry the execute bit too, so access alone would accept one; with the error
    // code, a missing file counts as a no instead of throwing.
    return fs::is_regular_file(file, code) && ::access(file.c_str(), X_OK) == 0;
}

// The viewer runs on after the program has forgotten it; a thread of its own reaps it, so that
// no finished viewer is left a zombie.
void ReapWhenDone(pid_t child) {
    // The child's id is captured by value because the thread outlives this call.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

fs::path FindProgram(std::string_view name, std::string_view searchPath) {
    std::size_t start = 0;
    // The end itself counts as a start, so a trailing colon still yields its empty folder: "/bin:"
    // gives "/bin" at 0, then "" at 5, and stops at 6.
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view folder = searchPath.substr(start, end - start);
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

Result<std::vector<std::string>> GuideCommand(std::string_view searchPath,
                                              const fs::path& htmlIndex) {
    if (const fs::path yelp = FindProgram(helpBrowser, searchPath); !yelp.empty()) {
        return std::vector<std::string>{yelp.string(), guideUri};
    }
    // In lines short enough for the game's message screen, which draws no line wider than
    // the window; the path stands on a line of its own.
    std::error_code code;
    // Checked only after yelp, which is given the guide's address and not this file.
    if (!fs::is_regular_file(htmlIndex, code)) {
        return Failure{
            Fault::Unavailable,
            Filled(Translate("The guide is not installed.\nNeither yelp nor\n%s\nwas found."),
                   {htmlIndex.string()})};
    }
    if (const fs::path opener = FindProgram(webOpener, searchPath); !opener.empty()) {
        return std::vector<std::string>{opener.string(), htmlIndex.string()};
    }
    return Failure{Fault::Unavailable,
                   Filled(Translate("No program to show the guide was found.\nInstall yelp, or "
                                    "open\n%s\nin a web browser."),
                          {htmlIndex.string()})};
}

fs::path GuideIndexBeside(const fs::path& programFolder) {
    return (programFolder / KRADIN_GUIDE_FROM_PROGRAM / "index.html").lexically_normal();
}

fs::path InstalledGuideIndex() {
    std::error_code code;
    return GuideIndexBeside(fs::read_symlink("/proc/self/exe", code).parent_path());
}

Outcome<> OpenGuide(const fs::path& htmlIndex) {
    const char* searchPath = std::getenv("PATH");
    Result<std::vector<std::string>> command =
        GuideCommand(searchPath != nullptr ? searchPath : "", htmlIndex);
    if (!command) {
        return command.failure();
    }
    // These pointers borrow the strings in the command, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> arguments;
    for (std::string& argument : *command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error number, hence strerror on the result and not on errno.
    if (const int error =
            ::posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
        error != 0) {
        return Failure{Fault::Unavailable, Filled(Translate("Cannot start %s: %s"),
                                                  {(*command)[0], std::strerror(error)})};
    }
    ReapWhenDone(child);
    return Done{};
}

} // namespace kradin
