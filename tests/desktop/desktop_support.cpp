/*
 * Helpers for the installation tests: RunShell runs a command and collects its output and exit
 * code, Quoted makes paths fit to put into such a command, and DesktopGroup reads one group of a
 * key file into a map.
 */
#include "tests/desktop/desktop_support.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace kradin::desktop {

CommandRun RunShell(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, the same as a pipe that could
    // not be opened.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) {
        // A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::map<std::string, std::string> DesktopGroup(const std::filesystem::path& file,
                                                const std::string& group) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '[') {
            inGroup = line == "[" + group + "]";
        } else if (inGroup && line.find('=') != std::string::npos) {
            // Only the first equals sign splits, so values may contain more. A repeated key keeps
            // its last value.
            const auto equals = line.find('=');
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

} // namespace kradin::desktop
