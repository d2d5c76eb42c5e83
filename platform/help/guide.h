#pragma once

#include "platform/result/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kradin {

// The guide's address for the desktop's help browser.
inline constexpr const char* guideUri = "help:kradin";

// The first executable file called `name` in the folders of `searchPath` (a PATH value); empty
// when there is none. An empty folder in the list means the working folder, as for a shell.
std::filesystem::path FindProgram(std::string_view name, std::string_view searchPath);

// The command that shows the guide, program first: yelp on the installed pages when it is on
// `searchPath`, else xdg-open on the HTML copy `htmlIndex`. Refused with the player's message
// when neither can be shown.
Result<std::vector<std::string>> GuideCommand(std::string_view searchPath,
                                              const std::filesystem::path& htmlIndex);

// The HTML copy's first page as installed with a program that lies in `programFolder` (a game's,
// editor's or tool's folder in the build tree likewise).
std::filesystem::path GuideIndexBeside(const std::filesystem::path& programFolder);

// The same for the running program.
std::filesystem::path InstalledGuideIndex();

// Starts the viewer GuideCommand chooses from the program's PATH, without a shell and without
// waiting for it; the message says why when it cannot be started.
Outcome<> OpenGuide(const std::filesystem::path& htmlIndex = InstalledGuideIndex());

} // namespace kradin
