#include "formats/game_folder.h"
#include "formats/preferences_file.h"
#include "platform/command_line/command_line.h"
#include "platform/wx/translated.h"
#include "platform/wx/wx_program.h"
#include "tool/config_tool_dialog.h"

#include <wx/app.h>

#include <array>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kradin {

// The application shows the one dialog modally and ends when it closes.
class CConfigToolApp : public wxApp {
public:
    bool OnInit() override {
        // The framework's settings key; the tool stores nothing there.
        SetVendorName("Local AppWizard-Generated Applications");
        SetAppName("KradinTool");
        // The tool works in the game folder by now: its kradin.ini chooses the language.
        StartWxTranslation(PreferencesFile::Read(".").Values().language);
        return true;
    }

    int OnRun() override {
        CConfigToolDlg dialog(nullptr, configFileName);
        SetTopWindow(&dialog);
        dialog.ShowModal();
        return 0;
    }
};

namespace {

// KradinTool edits the settings of the folder it is started in; kradin-settings, the tool as
// installed, those of the player's game folder.
#ifdef KRADIN_PLAYER_FOLDER_START
constexpr StartFolder bareStart = StartFolder::Player;
#else
constexpr StartFolder bareStart = StartFolder::Working;
#endif

constexpr int cannotMakeFolderExitCode = 1;

constexpr std::array<ProgramOption, 3> toolOptions = {{
    {"--folder", "DIR", N_("edit the settings of the game folder DIR, made when missing")},
    helpOption,
    versionOption,
}};

// Reads the command line and enters the folder whose settings are edited; the exit code when
// the tool is to end at once. Everything here runs before the window system is touched, so help
// and version need no display.
std::optional<int> EnterSettingsFolder(int argc, char** argv) {
    if (const auto start = BareGameFolder(bareStart)) {
        StartTranslationFor(PreferencesFile::Read(*start).Values().language);
    }
    const ProgramCommandLine program = {ProgramName(argv[0]), "", 0,
                                        N_("Edits the settings of the Kradin game."), toolOptions};
    const auto parsed = AnswerCommandLine(Arguments(argc, argv), program, std::cout, std::cerr);
    if (!parsed) {
        return ExitCodeOf(parsed.kind());
    }
    // None: the folder the tool is started in.
    const auto folder = ChooseGameFolder(parsed->Value("--folder"), bareStart);
    if (folder && !*folder) {
        return std::nullopt;
    }
    std::error_code code;
    if (folder) {
        std::filesystem::create_directories(**folder, code);
        std::filesystem::current_path(**folder, code);
        if (!code) {
            return std::nullopt;
        }
    }
    std::cerr << program.program << ": "
              << (folder
                      ? Translate("cannot work in ") + (*folder)->string() + ": " + code.message()
                      : folder.message())
              << "\n";
    return cannotMakeFolderExitCode;
}

} // namespace
} // namespace kradin

wxIMPLEMENT_APP_NO_MAIN(kradin::CConfigToolApp);

int main(int argc, char** argv) {
    if (const auto exitCode = kradin::EnterSettingsFolder(argc, argv)) {
        return *exitCode;
    }
    return kradin::RunWxProgram(argc, argv, kradin::ProgramName(argv[0]), kradin::DisplayNeed::Any);
}
