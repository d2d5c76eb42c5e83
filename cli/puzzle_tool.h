#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kradin {

// Exit codes of kradin-puzzle.
inline constexpr int toolSuccess = 0;
inline constexpr int toolFailure = 1; // a file that cannot be read, written or played
inline constexpr int toolUsage = 2;   // arguments that do not make a command

// Runs one kradin-puzzle command (the words after the program name) and returns its exit code.
int RunPuzzleTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kradin
