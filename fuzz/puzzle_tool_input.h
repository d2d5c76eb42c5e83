// What kradin-puzzle does with a puzzle file it only reads: every report and the check.
#pragma once

#include "cli/puzzle_tool.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace kradin::fuzz {

inline void InspectWithPuzzleTool(const std::filesystem::path& path) {
    const std::vector<std::vector<std::string>> commands = {
        {"info", path.string()}, {"info", "--json", path.string()}, {"check", path.string()}};
    for (const std::vector<std::string>& args : commands) {
        std::ostringstream out;
        std::ostringstream err;
        RunPuzzleTool(args, out, err);
    }
}

} // namespace kradin::fuzz
