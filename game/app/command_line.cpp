#include "game/app/command_line.h"

#include "formats/game_folder.h"
#include "platform/command_line/command_line.h"
#include "platform/window/message_box.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kradin {

namespace {

constexpr int cannotMakeFolderExitCode = 1;

constexpr std::array<ProgramOption, 4> gameOptions = {{
    {"--folder", "DIR", "play in DIR, made and completed with the game's files when needed"},
    {"--prepare", nullptr, "only make or complete the game folder, then exit"},
    helpOption,
    versionOption,
}};

// Makes and completes the game folder from the game's data beside the program, and enters it.
bool PrepareFolder(const std::filesystem::path& folder, std::string& error) {
    if (!CompleteGameFolder(DataBesideProgram(KRADIN_DATA_FROM_PROGRAM), KRADIN_TITLE_FONT, folder,
                            error)) {
        return false;
    }
    std::error_code code;
    std::filesystem::current_path(folder, code);
    if (code) {
        error = "cannot work in " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace

std::optional<int> EnterGameFolder(int argc, char** argv, StartFolder bare) {
    const ProgramCommandLine program = {
        ProgramName(argv[0]), "", 0,
        "Plays Kradin, the sliding-block picture puzzle, in its game folder.", gameOptions};
    const auto parsed = AnswerCommandLine(Arguments(argc, argv), program, std::cout, std::cerr);
    if (!parsed) {
        return parsed.error();
    }
    const bool prepareOnly = parsed->Has("--prepare");
    // None: the folder the game is started in, played in as it is.
    const auto folder = ChooseGameFolder(parsed->Value("--folder"), bare);
    if (folder && !*folder && !prepareOnly) {
        return std::nullopt;
    }
    std::string error = folder ? std::string() : folder.error();
    if (folder && PrepareFolder(folder->value_or("."), error)) {
        return prepareOnly ? std::optional<int>(0) : std::nullopt;
    }
    std::cerr << program.program << ": " << error << "\n";
    if (!prepareOnly) {
        ShowMessageBox("Error: cannot make the game folder: " + error, "Error",
                       MessageBoxIcon::Error);
    }
    return cannotMakeFolderExitCode;
}

} // namespace kradin
