#pragma once

#include "formats/config_file.h"
#include "formats/preferences_file.h"
#include "platform/i18n/translation.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <array>
#include <filesystem>

namespace kradin {

inline constexpr const char* toolSaveError = N_("Error: Cannot open config.ini file for writing!");
inline constexpr const char* preferencesSaveError =
    N_("Error: Cannot open kradin.ini file for writing!");

// Control ids of the dialog. The key-name edits follow the game commands: 1008 MoveUp to 1015
// RotateRight, then 1021 Confirm to 1025 ZoomOut.
enum ToolControl : int {
    idScreenWidth = 1000,
    idScreenHeight = 1001,
    idFreeRotation = 1002,
    idShowSpace = 1003,
    idMoveSpace = 1004,
    idShowHint = 1005,
    idFullScreen = 1006,
    idPlaySound = 1007,
    idMoveUpKey = 1008,
    idConfirmKey = 1021,
    idFlipMouseX = 1026,
    idFlipMouseY = 1027,
    idMouseMode = 1028,
    idSlideAnimation = 1029,
    idGamepad = 1030,
    idUndo = 1031,
    idUseRecommended = 1032,
    idHelp = 1033,
    idPreviews = 1034,
    idRememberDifficulty = 1035,
    idDesktopWindow = 1036,
    idSpaceMarker = 1037,
    idSideLabels = 1038,
    idTileNumbers = 1039,
    idHints = 1040,
    idStatistics = 1041,
    idGameCodes = 1042,
    idReplays = 1043,
    idGuide = 1044,
    idLanguage = 1045,
};

int KeyNameControl(int command);

// The values the controls exchange with the dialog.
struct ToolValues {
    bool freeRotation = false;
    bool showSpace = false;
    bool moveSpace = false;
    bool showHint = false;
    bool fullScreen = false;
    bool playSound = false;
    bool flipMouseX = false;
    bool flipMouseY = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::array<wxString, bindableCommandCount> keyNames;
    // The preferences of kradin.ini.
    int mouseMode = 0; // the choice's item: turn, point
    int slideAnimationMs = 0;
    bool gamepad = true;
    bool undo = true;
    bool help = false;
    bool previews = false;
    bool rememberDifficulty = false;
    bool desktopWindow = false;
    bool spaceMarker = false;
    bool sideLabels = false;
    bool tileNumbers = false;
    bool hints = false;
    bool statistics = false;
    bool gameCodes = false;
    bool replays = false;
    int language = 0; // the language choice's item, -1 for a language it does not list
};

// The configuration tool's one dialog. It edits the game options, the screen size, full screen
// and sound, shows the key bindings and mouse flips without changing them, and on "Save" writes
// the whole settings file with every byte it does not edit exactly as it was read, even one the
// game would repair. Below, "More settings" edits the preferences of kradin.ini in the same
// folder, which is written only when one of them changed; its "Use Recommended Settings" sets
// them as a player of today would want them, for Save to write.
class CConfigToolDlg : public wxDialog {
public:
    // Reads the settings from `configPath`, or takes the defaults when there is no such file. The
    // controls show the settings as the game would take them.
    CConfigToolDlg(wxWindow* parent, std::filesystem::path configPath);

private:
    void CreateControls();
    void OnSave(wxCommandEvent& event);
    void OnUseRecommended(wxCommandEvent& event);
    // "Guide" or F1: the user guide.
    void OnGuide(wxCommandEvent& event);
    GameConfig EditedConfig() const;
    Preferences EditedPreferences() const;
    void SetPreferenceValues(const Preferences& preferences);

    std::filesystem::path configPath_;
    GameConfig stored_; // as read, unrepaired
    PreferencesFile preferences_;
    ToolValues values_;

    wxDECLARE_EVENT_TABLE();
};

} // namespace kradin
