/*
 * Passes the words after the program name to RunPuzzleTool and exits with its result.
 */
#include "cli/puzzle_tool.h"

#include <iostream>

int main(int argc, char** argv) {
    return kradin::RunPuzzleTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                 std::cerr);
}
