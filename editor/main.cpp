#include "editor/editor_dlg.h"
#include "formats/game_folder.h"
#include "formats/preferences_file.h"
#include "platform/command_line/command_line.h"
#include "platform/wx/translated.h"
#include "platform/wx/wx_program.h"

#include <wx/app.h>

#include <array>
#include <iostream>
#include <optional>
#include <string>

namespace kradin {

namespace {

// The editor speaks the language the player chose for the game, in the game folder's kradin.ini.
std::string PlayerLanguage() {
    const auto folder = BareGameFolder(StartFolder::Player);
    return folder ? PreferencesFile::Read(*folder).Values().language : std::string();
}

} // namespace

// The editor program: one main window, holding the puzzle named on the command line when there
// is one; the program ends when the window closes.
class CEditorApp : public wxApp {
public:
    explicit CEditorApp(std::optional<std::string> puzzle) : puzzle_(std::move(puzzle)) {}

    bool OnInit() override {
        SetVendorName("Bramblewick");
        SetAppName("KradinEditor");
        StartWxTranslation(PlayerLanguage());
        auto* dialog = new CEditorDlg;
        SetTopWindow(dialog);
        if (puzzle_) {
            // Named as the framework names its own arguments.
            dialog->SetFileName(wxString(puzzle_->c_str(), wxConvLocal));
        }
        dialog->InitDialog();
        dialog->Show();
        return true;
    }

private:
    std::optional<std::string> puzzle_;
};

namespace {

constexpr std::array<ProgramOption, 2> editorOptions = {helpOption, versionOption};

} // namespace
} // namespace kradin

// The command line is read before the window system is touched, so help and version need no
// display.
int main(int argc, char** argv) {
    using namespace kradin;
    StartTranslationFor(PlayerLanguage());
    const ProgramCommandLine program = {ProgramName(argv[0]), "[PUZZLE.kdp]", 1,
                                        N_("Makes and edits Kradin puzzles."), editorOptions};
    const auto parsed = AnswerCommandLine(Arguments(argc, argv), program, std::cout, std::cerr);
    if (!parsed) {
        return ExitCodeOf(parsed.kind());
    }
    std::optional<std::string> puzzle;
    if (!parsed->operands.empty()) {
        puzzle = parsed->operands.front();
    }
    wxApp::SetInstance(new CEditorApp(std::move(puzzle)));
    // The 3-D preview's canvas draws with GLX, on X11 alone.
    return RunWxProgram(argc, argv, program.program, DisplayNeed::X11);
}
