#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kradin::desktop {

// Where the fixture installed the build, and its prefix inside.
inline const std::filesystem::path installRoot = KRADIN_INSTALL_ROOT;
inline const std::filesystem::path installedPrefix = installRoot / "usr";
inline const std::filesystem::path installedShare = installedPrefix / "share";
inline const std::filesystem::path installedData = installedShare / "kradin";
inline constexpr const char* appId = KRADIN_APP_ID;
inline const std::filesystem::path sourceFolder = KRADIN_SOURCE_DIR;

struct CommandRun {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs a command line through the shell.
CommandRun RunShell(const std::string& command);

// A path quoted for the shell.
std::string Quoted(const std::filesystem::path& path);

// The keys of one group ("[Desktop Entry]") of a desktop entry or thumbnailer file.
std::map<std::string, std::string> DesktopGroup(const std::filesystem::path& file,
                                                const std::string& group);

} // namespace kradin::desktop
