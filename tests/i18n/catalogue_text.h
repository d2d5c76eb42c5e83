#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kradin::test {

// The languages of po/LINGUAS, as the build was configured with them.
std::vector<std::string> Languages();

// Every translation a .po file holds, its escapes read (\n, \", \\, \t).
std::vector<std::string> Translations(const std::filesystem::path& poFile);

// The build tree's compiled catalogues.
std::filesystem::path BuildLocaleFolder();

} // namespace kradin::test
