#pragma once

#include "document/edit_history.h"
#include "document/puzzle_document.h"
#include "editor/recent_files.h"
#include "editor/side_captions.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class wxButton;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxPanel;

namespace kradin {

class PreviewWindow;

// The editor's main window. It holds one puzzle: the header values, the six side pictures and
// the file it belongs to; the side buttons, laid out as the cross-shaped net of the box, show a
// preview of each picture and choose a new one when clicked. Each button is captioned with its
// side and the side's sizes; a picture may also be dropped on it or pasted into the side last
// clicked, and a puzzle dropped on the window opens.
class CEditorDlg : public wxFrame {
public:
    CEditorDlg();

    // The puzzle file to open when the window starts (InitDialog); set before it is shown.
    void SetFileName(const wxString& path);

    const PuzzleDocument& document() const { return document_; }
    // Settings > Author Tools: the editor's own tools beyond the original's, off unless the
    // author turned them on.
    bool authorTools() const { return authorTools_; }
    // With Author Tools: whether the puzzle differs from the one last opened or saved.
    bool changed() const { return history_.Changed(); }

    // Where the editor's program lies: the game that test play starts is looked for beside it.
    // The running program's own path unless set.
    void SetProgramPath(const std::filesystem::path& path) { programPath_ = path; }

    // Gives a side the picture of an image file and shows its preview; a file that does not
    // decode is reported with why, and the side and its button stay as they were.
    bool LoadSidePicture(PuzzleSide side, const wxString& path);
    // Sets a side's button to show its preview, made from its picture by MakePreviewPicture.
    void MakePreview(PuzzleSide side, const Picture& preview);
    // Opens a puzzle in either form (Open), or in the flat form only (the start-up file).
    bool ReadLegacyPuzzle(const std::filesystem::path& path);
    bool ReadPuzzleFile(const std::filesystem::path& path);
    bool WritePuzzleFile(const std::filesystem::path& path);

private:
    void CreateMenus();
    // File > Play: the held puzzle tried in the game.
    void AppendPlayItem(wxMenu* file);
    // View > 3-D Preview.
    void AppendViewMenu(wxMenuBar* bar);
    // Help > User Guide.
    void AppendHelpMenu(wxMenuBar* bar);
    void CreateControls();
    // The held dimensions into their boxes.
    void RefreshControls();
    void RedrawNow();
    // Shows the held dimensions and the pictures of the `changed` sides in the 3-D preview, when
    // it is open.
    void RefreshPreview(std::span<const PuzzleSide> changed);
    // Each side's caption and tooltip, from the held values and pictures.
    void RefreshCaptions();
    void AcceptDroppedFiles();
    // Runs `assign` (which gives the side its picture, or says why not and changes nothing) under
    // the busy cursor, then shows the side's preview, or the message.
    bool AssignSidePicture(PuzzleSide side, PictureOrigin::Kind kind, const std::string& fileName,
                           const std::function<Outcome<>()>& assign);

    // File > Recent and the Edit menu, beyond the original menus.
    void AppendRecentMenu(wxMenu* file);
    void AppendEditMenu(wxMenuBar* bar);
    void AppendAuthorToolsItem(wxMenu* settings);
    // Shows or takes away what Author Tools bring: the Edit menu's Undo, Redo and Place Picture,
    // their shortcuts, the title's file name and change mark, and originals kept at save.
    void ApplyAuthorTools();
    // The formats the side pictures are read in (files, the clipboard, drops and the picture
    // dialog's filter): those of today with Author Tools, else the original's.
    PictureFormats PictureFormatsRead() const {
        return authorTools_ ? PictureFormats::Modern : PictureFormats::Classic;
    }
    void UpdateShortcuts();
    void RefreshTitle();
    wxString PuzzleName() const;
    // With Author Tools, a changed puzzle is set aside (New, Open, Exit, close) only once the
    // author has saved or discarded it; false when the author cancels or the save fails.
    bool MaySetPuzzleAside();
    // With Author Tools, records the held values as they are before a change, with the pictures
    // the change takes away.
    using Origins = std::array<std::optional<PictureOrigin>, SideCount>;
    void RecordChange(EditHistory<Origins>::Replaced replaced = {});
    void MoveInHistory(bool undo);
    // A side's button and the 3-D preview show the side as placed.
    void ShowSidePlacement(PuzzleSide side);
    void PlacePicture(PuzzleSide side);
    // Lays the picture of an image file over the sides as `layout` says.
    bool SplitPicture(const wxString& path, PictureLayout layout, bool dimensionsFollow);
    bool SaveHeldPuzzle(bool askForPath);
    void FillRecentMenu();
    // Puts a puzzle just opened or saved first in File > Recent (`keep`), or takes it off.
    void UpdateRecent(const std::filesystem::path& path, bool keep);
    // Opens a puzzle with `read`, one of the document's readers, and shows it, saying which sides
    // came without a picture because theirs could not be read.
    bool OpenPuzzle(const std::filesystem::path& path,
                    OpenedDocument (*read)(PuzzleDocument&, const std::filesystem::path&));
    // Runs work on the document (decoding, fitting, encoding) on a worker thread. Meanwhile the
    // window shows the busy cursor and keeps repainting, and input waits until the work is done.
    void RunBusy(const std::function<void()>& work);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnSetDimensions(wxCommandEvent& event);
    void OnSetInformation(wxCommandEvent& event);
    void OnSideButton(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    // The part of the editor's screen that windows may take.
    wxRect ScreenArea() const;
    void OnPreview(wxCommandEvent& event);
    void OnGuide(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnEditPaste(wxCommandEvent& event);
    void OnAuthorTools(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnPlacePicture(wxCommandEvent& event);
    void OnSplitPicture(wxCommandEvent& event);

    PuzzleDocument document_;
    std::array<wxButton*, SideCount> sideButtons_{};
    // Where each held picture came from, for its tooltip.
    std::array<std::optional<PictureOrigin>, SideCount> origins_;
    // The formats a side's picture is read in, from a file, the clipboard or a drop: the classic
    // ones unless the author asks for more.
    // The side a paste goes to: the one last clicked or given the focus.
    PuzzleSide selectedSide_ = SideFront;
    wxPanel* panel_ = nullptr;
    wxWeakRef<PreviewWindow> preview_;
    std::filesystem::path programPath_;
    // The shortcuts of the commands beyond the original menus, gathered as the menus are made.
    std::vector<wxAcceleratorEntry> addedKeys_;
    SystemEntropy entropy_;
    bool busy_ = false;
    // The window was asked to close while busy; it closes once the work is done.
    bool closeWhenIdle_ = false;
    // Where the editor keeps its settings; none when the environment names no folder for them.
    std::optional<std::filesystem::path> settingsFolder_;
    RecentFiles recentFiles_;
    wxMenu* recentMenu_ = nullptr;
    wxMenuItem* recentItem_ = nullptr;
    bool authorTools_ = false;
    EditHistory<Origins> history_;
    wxMenu* editMenu_ = nullptr;
    // The Edit menu's items that Author Tools bring, separators included.
    std::vector<wxMenuItem*> authorItems_;
    wxMenuItem* guideItem_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace kradin
