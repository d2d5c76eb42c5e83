#include "cli/puzzle_tool.h"
#include "formats/game_folder.h"
#include "formats/preferences_file.h"
#include "platform/i18n/translation.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace kradin;
    // The tool speaks the language the player chose for the game.
    if (const auto folder = BareGameFolder(StartFolder::Player)) {
        StartTranslationFor(PreferencesFile::Read(*folder).Values().language);
    }
    return RunPuzzleTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
