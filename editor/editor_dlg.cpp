/*
 * Runs the editor's main window: commands, shortcuts, drops and side buttons change one held
 * document_, which the buttons, boxes, title and preview window then show. Long work goes through
 * RunBusy, which runs it on another thread while this one keeps painting, so the work handed over
 * must touch no window. Commands that would discard the puzzle ask MaySetPuzzleAside first. With
 * Author Tools on, RecordChange gives history_ the old state of a change together with the
 * pictures it replaces, and undo and redo move document_ and origins_ through that history.
 */
#include "editor/editor_dlg.h"

#include "document/legacy_storage.h"
#include "editor/about_dlg.h"
#include "editor/clipboard_picture.h"
#include "editor/editor_ids.h"
#include "editor/held_text.h"
#include "editor/picture_drop.h"
#include "editor/place_picture_dlg.h"
#include "editor/preview_window.h"
#include "editor/prompts.h"
#include "editor/save_changes_dlg.h"
#include "editor/set_dimensions_dlg.h"
#include "editor/set_info_dlg.h"
#include "editor/split_picture_dlg.h"
#include "editor/test_play.h"
#include "platform/help/guide.h"
#include "platform/wx/app_icons.h"
#include "platform/wx/template_layout.h"
#include "platform/wx/translated.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/control.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <variant>
#include <vector>

namespace kradin {
namespace {

// Where each side's button sits in the net, in dialog units, indexed by PuzzleSide.
struct ButtonCell {
    // The top left corner; the size is the same for all the buttons.
    int x, y;
};
// The order must stay that of PuzzleSide, as the index is the side's number. Buttons are 102 x 96,
// so neighbours touch: 12 + 102 = 114 across and 12 + 96 = 108 down.
constexpr std::array<ButtonCell, SideCount> sideCells{{
    {12, 108},  // Front
    {114, 108}, // Right
    {216, 108}, // Back
    {318, 108}, // Left
    {12, 12},   // Top
    {12, 204},  // Bottom
}};

// A recent file's menu number is firstRecentFile plus its place in the list, and the handler is
// bound to just this range, so the range has to be as long as the longest list.
static_assert(lastRecentFile - firstRecentFile + 1 == RecentFiles::maxFiles);

constexpr const char* noClipboardPictureMessage = N_("Error: The clipboard holds no picture!");

std::filesystem::path ToPath(const wxString& path) {
    // Goes through the file system's encoding, which FromPath reverses. The converted buffer lives
    // until the end of the statement, by when the path has its own copy.
    return std::filesystem::path(path.fn_str().data());
}

wxString FromPath(const std::filesystem::path& path) {
    return wxString(path.c_str(), *wxConvFileName);
}

wxBitmap PreviewBitmap(const Picture& preview) {
    // A wxImage holds three bytes a pixel and a Picture four: pixel 2 is read from byte 8 and
    // written to byte 6. The alpha byte is dropped, as previews are opaque. Call this from the
    // window's thread only, since it makes a wxBitmap.
    wxImage image(preview.width, preview.height);
    unsigned char* rgb = image.GetData();
    for (std::size_t pixel = 0; pixel < preview.pixels.size() / 4; ++pixel) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            rgb[pixel * 3 + channel] = preview.pixels[pixel * 4 + channel];
        }
    }
    return wxBitmap(image);
}

// Leaves a button without a picture, as at start: only its caption shows. wxGTK keeps showing the
// last image of a button when its bitmap is merely reset, so a clear image takes its place first.
void ClearPreview(wxButton& button) {
    wxImage clear(1, 1);
    // Makes the alpha channel, which must exist before the next line can set a pixel in it.
    clear.SetAlpha();
    clear.SetAlpha(0, 0, wxIMAGE_ALPHA_TRANSPARENT);
    button.SetBitmapLabel(wxBitmap(clear));
    button.SetBitmapLabel(wxBitmapBundle());
}

std::array<Picture, SideCount> MakePreviewPictures(const PuzzleDocument& document) {
    // Gives plain pixel data and no bitmaps, so that it can run inside RunBusy. A side without a
    // picture gets a black preview; callers decide whether to show it or to clear the button.
    std::array<Picture, SideCount> previews;
    for (std::size_t side = 0; side < previews.size(); ++side) {
        previews[side] = SidePreviewPicture(document, static_cast<PuzzleSide>(side));
    }
    return previews;
}

bool SameHeldValues(const PuzzleInfo& a, const PuzzleInfo& b) {
    // Compares what would be stored: two sets of values that encode to the same bytes count as the
    // same.
    return EncodePuzzleHeader(BuildPuzzleHeader(a)) == EncodePuzzleHeader(BuildPuzzleHeader(b));
}

constexpr const char* editorTitle = N_("Kradin Editor");

} // namespace

// The style has no resizable border, because the controls keep the fixed places CreateControls
// gives them.
CEditorDlg::CEditorDlg()
    : wxFrame(nullptr, wxID_ANY, Translated("Kradin Editor"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX) {
    SetIcons(AppIcons());
    SetProgramPath(ToPath(wxStandardPaths::Get().GetExecutablePath()));
    // Comes before ApplyAuthorTools, which needs the Edit menu, the guide item, the added
    // shortcuts and the Author Tools setting that are all set up here.
    CreateMenus();
    CreateControls();
    history_.Clear();
    ApplyAuthorTools();
}

void CEditorDlg::UpdateShortcuts() {
    // Every shortcut goes through this table; the menus' labels only show them.
    // F1 is About, as in the original editor, until Author Tools give it to the guide.
    std::vector<wxAcceleratorEntry> keys{{
        {wxACCEL_NORMAL, WXK_F1, authorTools_ ? menuGuide : keyAbout},
        {wxACCEL_CTRL, 'N', keyNew},
        {wxACCEL_CTRL, 'O', keyOpen},
        {wxACCEL_CTRL, 'S', keySave},
        {wxACCEL_CTRL, 'A', keySaveAs},
        {wxACCEL_CTRL, 'I', keySetInformation},
        {wxACCEL_CTRL, 'D', keySetDimensions},
    }};
    // Filled by the Append functions as they make their menus. An entry added after this call has
    // no effect until the table is built again.
    keys.insert(keys.end(), addedKeys_.begin(), addedKeys_.end());
    if (authorTools_) {
        keys.insert(keys.end(), {{wxACCEL_CTRL, 'Z', menuUndo},
                                 {wxACCEL_CTRL, 'Y', menuRedo},
                                 {wxACCEL_CTRL, 'P', menuPlacePicture}});
    }
    // The new table replaces the whole old one, so leaving the Author Tools entries out is enough
    // to switch their shortcuts off.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

void CEditorDlg::ApplyAuthorTools() {
    // Without the tools a save replaces the held pictures with the fitted ones; with them it works
    // on copies.
    document_.keepsOriginals = authorTools_;
    // Items of an earlier call go first, so calling this again never doubles them. Destroy deletes
    // each item, which is why the list of pointers is emptied right after.
    for (wxMenuItem* item : authorItems_) {
        editMenu_->Destroy(item);
    }
    authorItems_.clear();
    if (authorTools_) {
        // The fixed positions put Undo, Redo and a line above Paste; the rest follows below it.
        // The numbers hold only while the first three are inserted in this order.
        authorItems_ = {
            editMenu_->Insert(0, menuUndo, Translated("&Undo\tCtrl+Z"),
                              Translated("Take back the last change")),
            editMenu_->Insert(1, menuRedo, Translated("&Redo\tCtrl+Y"),
                              Translated("Make the change taken back again")),
            editMenu_->InsertSeparator(2),
            editMenu_->AppendSeparator(),
            editMenu_->Append(
                menuPlacePicture, Translated("Place P&icture...\tCtrl+P"),
                Translated("Move, resize, turn or mirror the picture of the side last clicked")),
            editMenu_->Append(
                menuSplitPicture, Translated("Spli&t Picture Over Sides..."),
                Translated("Lay one picture over several sides: a panorama, a cube map")),
        };
    }
    guideItem_->SetItemLabel(authorTools_ ? Translated("User &Guide\tF1")
                                          : Translated("User &Guide"));
    UpdateShortcuts();
    RefreshTitle();
}

wxString CEditorDlg::PuzzleName() const {
    return document_.fileName.empty() ? Translated("Untitled")
                                      : FromPath(document_.fileName.filename());
}

void CEditorDlg::RefreshTitle() {
    wxString title = Translated(editorTitle);
    // A changed puzzle without a file reads "*Untitled - Kradin Editor"; after a save as box.kdp
    // it reads "box.kdp - Kradin Editor".
    if (authorTools_) {
        // "*" as most desktop programs mark a document with unsaved changes.
        title = (history_.Changed() ? "*" : "") + PuzzleName() + " - " + title;
    }
    // Set only when it differs, as this runs after nearly every command.
    if (GetTitle() != title) {
        SetTitle(title);
    }
    // Undo and Redo are in the menu only with Author Tools on; without them the bar has no such
    // items to enable.
    if (auto* bar = GetMenuBar(); bar != nullptr && authorTools_) {
        bar->Enable(menuUndo, history_.CanUndo());
        bar->Enable(menuRedo, history_.CanRedo());
    }
}

bool CEditorDlg::MaySetPuzzleAside() {
    // Without the tools nothing is recorded, so there is no change to ask about and the command
    // goes ahead.
    if (!authorTools_ || !history_.Changed()) {
        return true;
    }
    CSaveChangesDlg question(this, PuzzleName());
    switch (question.ShowModal()) {
    case wxID_SAVE:
        // A save that fails or is cancelled in the file dialog gives false, which also stops the
        // command that asked.
        return SaveHeldPuzzle(document_.fileName.empty());
    case wxID_NO:
        return true;
    // Cancel, or the question closed without an answer, keeps the puzzle.
    default:
        return false;
    }
}

// Call this while info, placements and origins_ still hold their old values; the callers change
// those afterwards. `replaced` brings the pictures already moved out of the document. With Author
// Tools off they are simply dropped.
void CEditorDlg::RecordChange(EditHistory<Origins>::Replaced replaced) {
    if (authorTools_) {
        history_.Record(document_, std::move(replaced), origins_);
    }
}

void CEditorDlg::OnUndo(wxCommandEvent&) {
    MoveInHistory(true);
}

void CEditorDlg::OnRedo(wxCommandEvent&) {
    MoveInHistory(false);
}

void CEditorDlg::MoveInHistory(bool undo) {
    // The handlers are bound once, whether or not the tools are on, so each command of the tools
    // checks for itself.
    if (!authorTools_) {
        return;
    }
    // Stays empty when there is no step to take, and then nothing is redrawn.
    std::optional<std::vector<PuzzleSide>> moved;
    std::array<Picture, SideCount> previews;
    RunBusy([&] {
        moved = undo ? history_.Undo(document_, origins_) : history_.Redo(document_, origins_);
        if (moved) {
            previews = MakePreviewPictures(document_);
        }
    });
    if (!moved) {
        return;
    }
    // A step may have changed any side's placement or size, so every button is shown anew.
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (document_.pictures[side]) {
            MakePreview(static_cast<PuzzleSide>(side), previews[side]);
        } else {
            // The previews array holds a black square for an empty side; the button shows just its
            // caption instead.
            ClearPreview(*sideButtons_[side]);
        }
    }
    RefreshControls();
    RefreshPreview(allSides);
    RefreshTitle();
}

void CEditorDlg::ShowSidePlacement(PuzzleSide side) {
    MakePreview(side, SidePreviewPicture(document_, side));
    // The array lasts only for this call, so whoever receives the span must not keep it.
    RefreshPreview(std::array{side});
}

void CEditorDlg::OnPlacePicture(wxCommandEvent&) {
    if (authorTools_) {
        PlacePicture(selectedSide_);
    }
}

void CEditorDlg::OnSplitPicture(wxCommandEvent&) {
    if (!authorTools_) {
        return;
    }
    const auto chosen = ChooseFile(this, FileDialogKind::Open, imageFileWildcard);
    if (!chosen) {
        return;
    }
    // The dialog is given only the file's name. Decoding waits until OK, so a damaged image is
    // reported after the dialog has closed.
    CSplitPictureDlg dialog(this, FromPath(ToPath(*chosen).filename()));
    if (dialog.ShowModal() == wxID_OK) {
        SplitPicture(*chosen, dialog.layout(), dialog.dimensionsFollow());
    }
}

// Cuts one image into pieces for the sides the layout covers and leaves the other sides their
// pictures. Everything that can fail comes before the first change to the document, so a false
// result means the puzzle is as it was.
bool CEditorDlg::SplitPicture(const wxString& path, PictureLayout layout, bool dimensionsFollow) {
    const std::filesystem::path file = ToPath(path);
    std::optional<PictureResult> whole;
    std::array<std::optional<Picture>, SideCount> pieces;
    RunBusy([&] {
        whole.emplace(DecodePictureFile(file));
        if (*whole) {
            // The namespace is spelled out because the bare name would find this member function.
            pieces = kradin::SplitPicture(**whole, layout);
        }
    });
    if (!*whole) {
        ShowEditorMessage(this, ImageRefusalMessage(whole->message()), MessageIcon::Error);
        return false;
    }
    // A piece that is there but has no pixels stands for a cut that ran out of memory; one such
    // piece refuses the whole split.
    if (std::any_of(pieces.begin(), pieces.end(),
                    [](const auto& piece) { return piece && piece->pixels.empty(); })) {
        ShowEditorMessage(this,
                          ImageRefusalMessage(Translate("not enough memory to cut it into sides")),
                          MessageIcon::Error);
        return false;
    }
    EditHistory<Origins>::Replaced replaced;
    // Moving a picture out leaves the optional filled with an emptied picture, so the second loop
    // must give a piece to exactly the sides emptied here. Both loops test pieces[side] for that
    // reason.
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (pieces[side]) {
            replaced.emplace_back(static_cast<PuzzleSide>(side),
                                  std::move(document_.pictures[side]));
        }
    }
    // Comes after the pictures are moved out and before origins, placements and dimensions change,
    // so one step covers the whole split.
    RecordChange(std::move(replaced));
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (auto& piece = pieces[side]) {
            // The size is read before the piece is moved into the document two statements later.
            origins_[side] = PictureOrigin{PictureOrigin::Kind::ImageFile, file.filename().string(),
                                           piece->width, piece->height};
            document_.pictures[side] = std::move(piece);
            document_.placements[side].reset();
        }
    }
    if (dimensionsFollow) {
        FollowPictureShape(document_.info, {(*whole)->width, (*whole)->height}, layout);
    }
    std::array<Picture, SideCount> previews;
    // Made for all the sides, not only the new ones: new dimensions also change how a placed
    // picture lies on a side the layout left alone.
    RunBusy([&] { previews = MakePreviewPictures(document_); });
    for (std::size_t side = 0; side < SideCount; ++side) {
        if (document_.pictures[side]) {
            MakePreview(static_cast<PuzzleSide>(side), previews[side]);
        }
    }
    RefreshControls();
    RefreshPreview(allSides);
    RefreshTitle();
    return true;
}

// Lets the author try placements in a dialog, with the button and the preview window following
// each try. The tries are written into the document itself, so the old placement is put back
// before anything is recorded.
void CEditorDlg::PlacePicture(PuzzleSide side) {
    const auto index = static_cast<std::size_t>(side);
    if (!document_.pictures[index]) {
        ShowEditorMessage(
            this,
            wxString::FromUTF8(Filled(Translate("Error: The %s side has no picture to place!"),
                                      {ShownSideName(side)})),
            MessageIcon::Error);
        return;
    }
    // A copy, as the dialog's callback overwrites the held one.
    const std::optional<PicturePlacement> before = document_.placements[index];
    CPlacePictureDlg dialog(this, wxString::FromUTF8(ShownSideName(side)),
                            *document_.pictures[index], SideShape(side, document_.info),
                            before.value_or(PicturePlacement{}),
                            [this, side, index](const PicturePlacement& placement) {
                                document_.placements[index] = placement;
                                ShowSidePlacement(side);
                            });
    const bool placed = dialog.ShowModal() == wxID_OK;
    // Put back after OK as well as after Cancel: RecordChange below must find the document as it
    // was before the dialog.
    document_.placements[index] = before;
    // A plain stretch is what a side without a placement shows.
    std::optional<PicturePlacement> after;
    // The default placement is stored as none. Opening the dialog on an unplaced side and pressing
    // OK therefore compares equal and adds no undo step.
    if (dialog.placement() != PicturePlacement{}) {
        after = dialog.placement();
    }
    if (placed && after != before) {
        RecordChange();
        document_.placements[index] = after;
    }
    // Needed after Cancel too, since the button and the preview still show the last try.
    ShowSidePlacement(side);
    RefreshTitle();
}

void CEditorDlg::CreateMenus() {
    auto* file = new wxMenu;
    file->Append(menuFileNew, Translated("&New\tCtrl+N"));
    file->Append(menuFileOpen, Translated("&Open\tCtrl+O"));
    file->Append(menuFileSave, Translated("&Save\tCtrl+S"));
    file->Append(menuFileSaveAs, Translated("Save &As\tCtrl+A"));
    AppendRecentMenu(file);
    AppendPlayItem(file);
    file->AppendSeparator();
    file->Append(menuExit, Translated("Exit\tAlt+F4"));
    auto* settings = new wxMenu;
    settings->Append(menuSetDimensions, Translated("Set &Dimensions\tCtrl+D"));
    settings->Append(menuSetInformation, Translated("Set &Information\tCtrl+I"));
    AppendAuthorToolsItem(settings);

    auto* bar = new wxMenuBar;
    bar->Append(file, Translated("&File"));
    bar->Append(settings, Translated("&Settings"));
    // "About" is a command of the bar itself, with no menu under it.
    auto* about = new wxMenu;
    bar->Append(about, Translated("&About"));
    // Opening the empty menu stands in for a click on it. The command is queued instead of handled
    // here, so the modal dialog opens after the menu event is over; Skip lets other handlers see
    // the event.
    bar->Bind(wxEVT_MENU_OPEN, [this, about](wxMenuEvent& event) {
        if (event.GetMenu() == about) {
            wxCommandEvent command(wxEVT_MENU, menuAbout);
            command.SetEventObject(this);
            GetEventHandler()->AddPendingEvent(command);
        }
        event.Skip();
    });
    AppendEditMenu(bar);
    AppendViewMenu(bar);
    AppendHelpMenu(bar);
    SetMenuBar(bar);
}

void CEditorDlg::AppendPlayItem(wxMenu* file) {
    file->AppendSeparator();
    file->Append(menuPlay, Translated("&Play\tF5"),
                 Translated("Play the puzzle in the game at once, without saving it"));
    // The shortcut sends the menu item's own number, so the single Bind below serves both. It
    // starts to work when UpdateShortcuts next builds the table.
    addedKeys_.emplace_back(wxACCEL_NORMAL, WXK_F5, menuPlay);
    Bind(wxEVT_MENU, &CEditorDlg::OnPlay, this, menuPlay);
}

void CEditorDlg::AppendViewMenu(wxMenuBar* bar) {
    auto* view = new wxMenu;
    view->Append(menuPreview, Translated("3-D &Preview\tCtrl+3"),
                 Translated("Show the box as the game draws it"));
    addedKeys_.emplace_back(wxACCEL_CTRL, '3', menuPreview);
    bar->Append(view, Translated("&View"));
    Bind(wxEVT_MENU, &CEditorDlg::OnPreview, this, menuPreview);
}

void CEditorDlg::AppendHelpMenu(wxMenuBar* bar) {
    auto* help = new wxMenu;
    // Made without a shortcut in its label; ApplyAuthorTools writes the label again with F1 when
    // the tools take that key.
    guideItem_ = help->Append(menuGuide, Translated("User &Guide"),
                              Translated("Open the guide to Kradin and its editor"));
    bar->Append(help, Translated("&Help"));
    Bind(wxEVT_MENU, &CEditorDlg::OnGuide, this, menuGuide);
}

void CEditorDlg::AppendRecentMenu(wxMenu* file) {
    // Without a settings folder the list stays as it was constructed, and later changes to it are
    // neither made nor written.
    settingsFolder_ = EditorSettingsFolder();
    if (settingsFolder_) {
        recentFiles_ = RecentFiles::Read(*settingsFolder_);
    }
    recentMenu_ = new wxMenu;
    recentItem_ = file->AppendSubMenu(recentMenu_, Translated("&Recent"));
    Bind(wxEVT_MENU, &CEditorDlg::OnRecentFile, this, firstRecentFile, lastRecentFile);
    FillRecentMenu();
}

void CEditorDlg::AppendEditMenu(wxMenuBar* bar) {
    auto* edit = new wxMenu;
    editMenu_ = edit;
    edit->Append(menuEditPaste, Translated("&Paste\tCtrl+V"));
    addedKeys_.emplace_back(wxACCEL_CTRL, 'V', menuEditPaste);
    bar->Append(edit, Translated("&Edit"));
    Bind(wxEVT_MENU, &CEditorDlg::OnEditPaste, this, menuEditPaste);
}

void CEditorDlg::AppendAuthorToolsItem(wxMenu* settings) {
    // Read with the recent files, which AppendRecentMenu has read before the Settings menu.
    authorTools_ = recentFiles_.AuthorTools();
    settings->AppendSeparator();
    settings->AppendCheckItem(
        menuAuthorTools, Translated("&Author Tools"),
        Translated("The editor's own tools for placing pictures, undo and more"));
    settings->Check(menuAuthorTools, authorTools_);
    Bind(wxEVT_MENU, &CEditorDlg::OnAuthorTools, this, menuAuthorTools);
    // Bound by number and only once, although ApplyAuthorTools makes and destroys the items
    // themselves. The side buttons' context menu uses two of the same numbers.
    Bind(wxEVT_MENU, &CEditorDlg::OnUndo, this, menuUndo);
    Bind(wxEVT_MENU, &CEditorDlg::OnRedo, this, menuRedo);
    Bind(wxEVT_MENU, &CEditorDlg::OnPlacePicture, this, menuPlacePicture);
    Bind(wxEVT_MENU, &CEditorDlg::OnSplitPicture, this, menuSplitPicture);
}

void CEditorDlg::OnAuthorTools(wxCommandEvent&) {
    // The menu has toggled the check by the time its command arrives.
    authorTools_ = GetMenuBar()->IsChecked(menuAuthorTools);
    // Changes made without the tools were not recorded: the history starts again.
    history_.Clear();
    ApplyAuthorTools();
    // The choice then holds for this run only.
    if (!settingsFolder_) {
        return;
    }
    // Read afresh, as another editor may have changed the recent files meanwhile.
    recentFiles_ = RecentFiles::Read(*settingsFolder_);
    recentFiles_.SetAuthorTools(authorTools_);
    static_cast<void>(recentFiles_.Write(*settingsFolder_));
}

void CEditorDlg::FillRecentMenu() {
    // Items move up as the first is destroyed, so position 0 is taken until none is left.
    while (recentMenu_->GetMenuItemCount() > 0) {
        recentMenu_->Destroy(recentMenu_->FindItemByPosition(0));
    }
    const auto& paths = recentFiles_.Paths();
    for (std::size_t entry = 0; entry < paths.size(); ++entry) {
        // A tab in a label would start a shortcut.
        wxString shown = wxControl::EscapeMnemonics(FromPath(paths[entry]));
        shown.Replace("\t", " ");
        // The first path becomes "&1 ..." with the number firstRecentFile; OnRecentFile subtracts
        // that number again to find the path. List and menu must therefore change together.
        recentMenu_->Append(firstRecentFile + static_cast<int>(entry),
                            wxString::Format("&%zu %s", entry + 1, shown));
    }
    recentItem_->Enable(!paths.empty());
}

// Puts a path on the recent list or takes it off, then writes the list and fills the menu again.
void CEditorDlg::UpdateRecent(const std::filesystem::path& path, bool keep) {
    if (!settingsFolder_) {
        return;
    }
    // Another editor may have changed the list meanwhile: it is read afresh before the change.
    recentFiles_ = RecentFiles::Read(*settingsFolder_);
    std::error_code error;
    // Makes "box.kdp" and "sub/../box.kdp" one entry. The clean-up works on the text of the path
    // and follows no links.
    const std::filesystem::path absolute =
        std::filesystem::absolute(path, error).lexically_normal();
    if (keep) {
        recentFiles_.Add(absolute);
    } else {
        recentFiles_.Remove(absolute);
    }
    // A list that cannot be kept costs the author nothing but the list: nothing is reported.
    static_cast<void>(recentFiles_.Write(*settingsFolder_));
    FillRecentMenu();
}

void CEditorDlg::OnRecentFile(wxCommandEvent& event) {
    const auto entry = static_cast<std::size_t>(event.GetId() - firstRecentFile);
    if (entry >= recentFiles_.Paths().size()) {
        return;
    }
    // A copy, taken before the question: saving from there, or opening the file, replaces
    // recentFiles_, which would leave a reference dangling and could put another file at this
    // position.
    const std::filesystem::path path = recentFiles_.Paths()[entry];
    if (!MaySetPuzzleAside()) {
        return;
    }
    // Opened as File > Open opens; an entry that no longer opens is taken off the list.
    if (!ReadLegacyPuzzle(path)) {
        UpdateRecent(path, false);
    }
    RefreshControls();
}

// The clipboard gives either a copied file's path, which is loaded like a chosen file, or image
// bytes, which are decoded here. The picture goes to the side whose button last had the focus or,
// with the tools on, last opened its context menu.
void CEditorDlg::OnEditPaste(wxCommandEvent&) {
    const auto pasted = ReadClipboardPicture(PictureFormatsRead());
    if (!pasted) {
        ShowEditorMessage(this, Translated(noClipboardPictureMessage), MessageIcon::Error);
        return;
    }
    if (const auto* file = std::get_if<wxString>(&*pasted)) {
        LoadSidePicture(selectedSide_, *file);
        return;
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(*pasted);
    // Fixed here, so that the decoding and the recording are about the same side even if the
    // selection moves.
    const PuzzleSide side = selectedSide_;
    // The work refers to `bytes` and `side` on this stack frame, which is sound because the call
    // returns only after the work has ended. Pasted bytes have no file name, so an empty one is
    // passed.
    AssignSidePicture(side, PictureOrigin::Kind::Clipboard, {}, [&] {
        return SetSidePicture(document_, side, DecodePicture(bytes, PictureFormatsRead()));
    });
}

void CEditorDlg::CreateControls() {
    panel_ = new wxPanel(this);
    const TemplateLayout layout(panel_);
    for (int side = 0; side < SideCount; ++side) {
        const ButtonCell& cell = sideCells[static_cast<std::size_t>(side)];
        // Made with a caption, so that the preview is shown above it rather than in its place.
        auto* button =
            new wxButton(panel_, firstSideButton + side,
                         wxString::FromUTF8(ShownSideName(static_cast<PuzzleSide>(side))));
        button->SetBitmapPosition(wxTOP);
        layout.Place(button, cell.x, cell.y, 102, 96);
        // Paste and Place Picture act on selectedSide_, which follows the focus from here. Skip
        // leaves the button its own handling of the event.
        button->Bind(wxEVT_SET_FOCUS, [this, side](wxFocusEvent& event) {
            selectedSide_ = static_cast<PuzzleSide>(side);
            event.Skip();
        });
        button->Bind(wxEVT_CONTEXT_MENU, [this, side](wxContextMenuEvent& event) {
            if (!authorTools_) {
                event.Skip();
                return;
            }
            // Set here as well, so that the menu's commands act on this side without relying on
            // the button having taken the focus.
            selectedSide_ = static_cast<PuzzleSide>(side);
            wxMenu menu;
            menu.Append(menuPlacePicture, Translated("Place P&icture..."));
            menu.Append(menuSplitPicture, Translated("Spli&t Picture Over Sides..."));
            PopupMenu(&menu);
        });
        sideButtons_[static_cast<std::size_t>(side)] = button;
    }
    // Needs the buttons the loop above has just stored.
    AcceptDroppedFiles();

    layout.Place(new wxStaticBox(panel_, wxID_ANY, Translated("Current Dimensions")), 324, 222, 84,
                 66);
    struct DimensionRow {
        const char* label;
        int id;
        int* value;
        int y;
    };
    // The validators keep these pointers for as long as the boxes live. document_.info must
    // therefore be assigned in place, as the code here does, and never move to another address.
    const std::array<DimensionRow, 3> rows{{
        {N_("Width:"), widthBox, &document_.info.width, 234},
        {N_("Height:"), heightBox, &document_.info.height, 252},
        {N_("Depth:"), depthBox, &document_.info.depth, 270},
    }};
    for (const DimensionRow& row : rows) {
        layout.PlaceLabel(new wxStaticText(panel_, wxID_ANY, Translated(row.label)), 330, row.y, 30,
                          12);
        auto* box = new wxTextCtrl(panel_, row.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   0, wxGenericValidator(row.value));
        layout.Place(box, 360, row.y, 42, 12);
        // The boxes only show the values; they change through the Set Dimensions dialog.
        box->Disable();
    }
    SetClientSize(layout.Size(430, 311));
}

void CEditorDlg::SetFileName(const wxString& path) {
    // Only notes the path. OnInitDialog reads the file later, so this has to be called before that
    // event.
    document_.fileName = ToPath(path);
}

void CEditorDlg::OnInitDialog(wxInitDialogEvent&) {
    // Should the named file not open, the editor starts on a new puzzle all the same.
    const std::filesystem::path named = document_.fileName;
    document_.info = StartPuzzleInfo();
    document_.fileName.clear();
    if (!named.empty()) {
        ReadPuzzleFile(named);
    }
    RefreshControls();
}

void CEditorDlg::RefreshControls() {
    // The validators copy width, height and depth from document_.info into the boxes. Call this
    // after any change to them, as nothing else updates the boxes.
    panel_->TransferDataToWindow();
    RefreshCaptions();
}

void CEditorDlg::RefreshCaptions() {
    for (int side = 0; side < SideCount; ++side) {
        const auto index = static_cast<std::size_t>(side);
        wxButton& button = *sideButtons_[index];
        const bool hasPicture = document_.pictures[index].has_value();
        const wxString caption =
            SideCaption(static_cast<PuzzleSide>(side), document_.info, hasPicture);
        // Setting an equal label again would only cost a redraw.
        if (button.GetLabel() != caption) {
            button.SetLabel(caption);
        }
        if (hasPicture && origins_[index]) {
            // The tool tip holds a file name in the file system's encoding, so it is converted
            // back as FromPath does.
            button.SetToolTip(wxString(SideToolTip(*origins_[index]).c_str(), *wxConvFileName));
        } else {
            button.UnsetToolTip();
        }
    }
}

// Dropped files are taken once the drop is over, as if chosen in a dialog.
void CEditorDlg::AcceptDroppedFiles() {
    for (int side = 0; side < SideCount; ++side) {
        sideButtons_[static_cast<std::size_t>(side)]->SetDropTarget(
            new FileDrop([this, side](const wxString& path) {
                // The path is captured by value, since the reference ends with the drop while this
                // runs later.
                CallAfter([this, side, path] {
                    LoadSidePicture(static_cast<PuzzleSide>(side), path);
                    RefreshControls();
                });
                return true;
            }));
    }
    panel_->SetDropTarget(new FileDrop([this](const wxString& path) {
        // Away from the side buttons only puzzle files are taken; false refuses the drop.
        if (!IsPuzzleFileName(path)) {
            return false;
        }
        CallAfter([this, path] {
            // Asked after the drop is over, so no modal question holds up the program the file was
            // dragged from.
            if (MaySetPuzzleAside()) {
                ReadLegacyPuzzle(ToPath(path));
                RefreshControls();
            }
        });
        return true;
    }));
}

void CEditorDlg::RedrawNow() {
    // Refresh only marks the window for painting; Update paints it before the next step runs.
    Refresh();
    Update();
}

namespace {

// Where the preview window goes: beside the editor on its right, so that it hides nothing of
// it, or else on its left; where neither side has room, as far right as the screen allows.
// Always wholly on the screen, as far as the screen can hold it.
wxPoint PreviewPlace(const wxRect& editor, const wxSize& size, const wxRect& area) {
    constexpr int gap = 8;
    // GetRight is the last column inside, hence the + 1. An editor over columns 100 to 899 puts
    // the window at 908; with a width of 600 it ends at 1508, which fits a screen 1920 wide.
    int x = editor.GetRight() + 1 + gap;
    if (x + size.x > area.GetRight() + 1) {
        // With the editor over 1000 to 1799 the right side would need 2408 columns, so the window
        // goes to 1000 - 8 - 600 = 392. Were that off the screen, it would end at the right edge,
        // at 1920 - 600 = 1320.
        const int left = editor.GetLeft() - gap - size.x;
        x = left >= area.GetLeft() ? left : area.GetRight() + 1 - size.x;
    }
    const int y = std::min(editor.GetTop(), area.GetBottom() + 1 - size.y);
    // The lower limits come last, so a window larger than the screen keeps its top left corner in
    // view.
    return {std::max(x, area.GetLeft()), std::max(y, area.GetTop())};
}

} // namespace

wxRect CEditorDlg::ScreenArea() const {
    const int display = wxDisplay::GetFromWindow(this);
    // A window on no known display is measured against the first one. The client area leaves out
    // task bars and the like.
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void CEditorDlg::RefreshPreview(std::span<const PuzzleSide> changed) {
    if (preview_) {
        preview_->ShowPuzzle(document_, changed);
    }
}

void CEditorDlg::OnPreview(wxCommandEvent&) {
    // The place is worked out only when the window is made, so one the author has moved stays
    // there. Raise brings forward a window that is already open.
    if (!preview_) {
        preview_ = new PreviewWindow(this, document_);
        preview_->Move(PreviewPlace(GetScreenRect(), preview_->GetSize(), ScreenArea()));
    }
    preview_->Show();
    preview_->Raise();
}

void CEditorDlg::OnPlay(wxCommandEvent&) {
    std::optional<Result<std::filesystem::path>> puzzle;
    // The held document itself is passed, saved or not.
    RunBusy([&] { puzzle.emplace(WriteTrialPuzzle(document_, entropy_)); });
    if (!*puzzle) {
        ShowEditorMessage(this, puzzle->message(), MessageIcon::Error);
        return;
    }
    if (const Result<long> started = PlayTrialPuzzle(programPath_, **puzzle); !started) {
        ShowEditorMessage(this, started.message(), MessageIcon::Error);
    }
}

void CEditorDlg::OnClose(wxCloseEvent& event) {
    // RunBusy is still on the stack and waiting, and its work uses this object, so the window must
    // not be destroyed now. The wish to close is noted for it.
    if (busy_) {
        closeWhenIdle_ = true;
        return;
    }
    // A close that cannot be vetoed skips the question; OnExit uses that, having asked already.
    if (event.CanVeto() && !MaySetPuzzleAside()) {
        event.Veto();
        return;
    }
    Destroy();
}

// Runs `work` on another thread and returns when it has ended, so callers may let it write their
// local variables by reference. Meanwhile document_ belongs to the work.
void CEditorDlg::RunBusy(const std::function<void()>& work) {
    const wxBusyCursor busyCursor;
    busy_ = true;
    // The start-up file is read before the program's event loop runs, and tests call the
    // handlers outside any: then a loop of its own serves the wait.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The activator is declared after the loop it activates, so it is destroyed first and the loop
    // is no longer active when it goes.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activate;
    if (loop == nullptr) {
        ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activate = std::make_unique<wxEventLoopActivator>(ownLoop.get());
        loop = ownLoop.get();
    }
    // The async policy is needed: a deferred task would never report ready, and the loop below
    // would not end.
    std::future<void> done = std::async(std::launch::async, work);
    // Painting and the window's own events go on; clicks and keys are held back until the work
    // is done, so that no command runs on a document in the middle of a change.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
    }
    busy_ = false;
    if (closeWhenIdle_) {
        // Not forced: a changed puzzle is still asked about.
        CallAfter([this] { Close(); });
    }
    // Throws again whatever the work threw. It comes after busy_ is cleared, so an exception does
    // not leave the window refusing to close.
    done.get();
}

void CEditorDlg::OnExit(wxCommandEvent&) {
    if (MaySetPuzzleAside()) {
        // Forced, so that OnClose does not ask the same question a second time.
        Close(true);
    }
}

void CEditorDlg::OnFileNew(wxCommandEvent&) {
    if (!MaySetPuzzleAside()) {
        return;
    }
    StartNewPuzzle(document_);
    history_.Clear();
    RefreshTitle();
    // The origins belong to the pictures StartNewPuzzle has removed; they are kept outside the
    // document and so are cleared separately.
    origins_ = {};
    for (wxButton* button : sideButtons_) {
        ClearPreview(*button);
    }
    RefreshControls();
    RedrawNow();
    RefreshPreview(allSides);
}

void CEditorDlg::OnSideButton(wxCommandEvent& event) {
    // The button's number minus firstSideButton is the side, the reverse of how CreateControls
    // numbers them.
    const auto chosen =
        ChooseFile(this, FileDialogKind::Open, ImageFileWildcard(PictureFormatsRead()));
    if (!chosen) {
        return;
    }
    LoadSidePicture(static_cast<PuzzleSide>(event.GetId() - firstSideButton), *chosen);
    RefreshControls();
}

bool CEditorDlg::LoadSidePicture(PuzzleSide side, const wxString& path) {
    const std::filesystem::path file = ToPath(path);
    // Loads from a file by handing AssignSidePicture the decoding step; the namespace picks the
    // document's function and not this member.
    return AssignSidePicture(side, PictureOrigin::Kind::ImageFile, file.filename().string(), [&] {
        return kradin::LoadSidePicture(document_, side, file, PictureFormatsRead());
    });
}

// The common path for files and pasted images: `assign` decodes and stores the picture on the
// other thread, then this one records the change and shows it. False means the picture was refused
// and the author has been told.
bool CEditorDlg::AssignSidePicture(PuzzleSide side, PictureOrigin::Kind kind,
                                   const std::string& fileName,
                                   const std::function<Outcome<>()>& assign) {
    const auto index = static_cast<std::size_t>(side);
    Outcome<> loaded = Done{};
    Picture preview;
    // Kept aside for the history, which takes it once the new picture is in.
    std::optional<Picture> previous;
    if (authorTools_) {
        // Moved, not copied, to spare a second set of pixels. Without the tools the old picture
        // stays in the document, where a refused one does not overwrite it.
        previous = std::move(document_.pictures[index]);
    }
    RunBusy([&] {
        loaded = assign();
        if (loaded) {
            preview = MakePreviewPicture(document_.pictures[index]);
        }
    });
    // A picture that is refused leaves the side as it was.
    if (!loaded) {
        if (authorTools_) {
            document_.pictures[index] = std::move(previous);
        }
        ShowEditorMessage(this, loaded.message(), MessageIcon::Error);
        return false;
    }
    if (authorTools_) {
        // The picture is already new here, but the side's placement and origin are still the old
        // ones, which is the state the history has to be given. `previous` is empty when the side
        // had no picture.
        RecordChange({{side, std::move(previous)}});
        // A placement belongs to the picture it was made on.
        document_.placements[index].reset();
        RefreshTitle();
    }
    RefreshPreview(std::array{side});
    const Picture& picture = *document_.pictures[index];
    // The size is that of the picture as decoded, before any fitting.
    origins_[index] = PictureOrigin{kind, fileName, picture.width, picture.height};
    MakePreview(side, preview);
    RefreshControls();
    return true;
}

void CEditorDlg::MakePreview(PuzzleSide side, const Picture& preview) {
    sideButtons_[static_cast<std::size_t>(side)]->SetBitmapLabel(PreviewBitmap(preview));
}

void CEditorDlg::OnFileOpen(wxCommandEvent&) {
    // Asked before the file dialog, so a puzzle the author wants to keep never gets as far as
    // choosing another.
    if (!MaySetPuzzleAside()) {
        return;
    }
    const auto chosen = ChooseFile(this, FileDialogKind::Open, puzzleFileWildcard);
    if (!chosen) {
        return;
    }
    ReadLegacyPuzzle(ToPath(*chosen));
    RefreshControls();
}

bool CEditorDlg::ReadLegacyPuzzle(const std::filesystem::path& path) {
    return OpenPuzzle(path, ReadLegacyPuzzleDocument);
}

bool CEditorDlg::ReadPuzzleFile(const std::filesystem::path& path) {
    return OpenPuzzle(path, ReadPuzzleDocument);
}

// Opens a puzzle with the reader it is given; both readers share this signature, so messages,
// previews, origins and history are handled in one place.
bool CEditorDlg::OpenPuzzle(const std::filesystem::path& path,
                            OpenedDocument (*read)(PuzzleDocument&, const std::filesystem::path&)) {
    std::optional<OpenedDocument> opened;
    std::array<Picture, SideCount> previews;
    RunBusy([&] {
        opened.emplace(read(document_, path));
        // `*opened` is the reader's result and `**opened` its text. Previews are made only for a
        // document that was read.
        if (*opened) {
            previews = MakePreviewPictures(document_);
        }
    });
    if (!*opened) {
        ShowEditorMessage(this, opened->message(), MessageIcon::Error);
        return false;
    }
    for (int side = 0; side < SideCount; ++side) {
        const auto index = static_cast<std::size_t>(side);
        // Done for each side, so one whose picture could not be decoded shows black instead of the
        // former puzzle's picture.
        MakePreview(static_cast<PuzzleSide>(side), previews[index]);
        origins_[index].reset();
        if (const auto& picture = document_.pictures[index]) {
            origins_[index] = PictureOrigin{PictureOrigin::Kind::Puzzle, path.filename().string(),
                                            picture->width, picture->height};
        }
    }
    UpdateRecent(path, true);
    // Undo must not lead back into the puzzle held before; the opened one counts as unchanged.
    history_.Clear();
    RefreshTitle();
    RefreshControls();
    RedrawNow();
    RefreshPreview(allSides);
    // The puzzle opens all the same; the author is told which sides came without a picture.
    if (const std::string& unread = **opened; !unread.empty()) {
        ShowEditorMessage(this, unread, MessageIcon::Error);
    }
    return true;
}

void CEditorDlg::OnFileSave(wxCommandEvent&) {
    // The result can be ignored, as a failure has already been shown.
    SaveHeldPuzzle(document_.fileName.empty());
}

void CEditorDlg::OnFileSaveAs(wxCommandEvent&) {
    SaveHeldPuzzle(true);
}

// Gives true only when the file has been written, which MaySetPuzzleAside relies on before a
// puzzle is discarded.
bool CEditorDlg::SaveHeldPuzzle(bool askForPath) {
    if (!askForPath) {
        return WritePuzzleFile(document_.fileName);
    }
    const auto chosen = ChooseFile(this, FileDialogKind::Save, puzzleFileWildcard);
    if (!chosen) {
        return false;
    }
    const SaveAsPath target = SaveAsPathFor(std::string(chosen->fn_str().data()));
    // The message only informs: the save goes on with the longer path.
    if (target.extensionAdded) {
        ShowEditorMessage(this, noExtensionMessage, MessageIcon::None);
    }
    return WritePuzzleFile(target.path);
}

bool CEditorDlg::WritePuzzleFile(const std::filesystem::path& path) {
    Outcome<> written = Done{};
    RunBusy([&] {
        // The maker keeps a reference to entropy_, a member, which outlives the call.
        written = WritePuzzleDocument(document_, path, NewPuzzleId(std::time(nullptr), entropy_));
    });
    if (!written) {
        ShowEditorMessage(this, written.message(), MessageIcon::Error);
        return false;
    }
    UpdateRecent(path, true);
    // Comes before RefreshTitle, which takes the "*" from the history.
    history_.MarkSaved();
    RefreshTitle();
    return true;
}

void CEditorDlg::OnSetDimensions(wxCommandEvent&) {
    CSetDimensionsDlg dialog(this);
    dialog.width = document_.info.width;
    dialog.height = document_.info.height;
    dialog.depth = document_.info.depth;
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // OK without a change adds no undo step. The recording comes before the assignments, while the
    // old dimensions are still held.
    if (dialog.width != document_.info.width || dialog.height != document_.info.height ||
        dialog.depth != document_.info.depth) {
        RecordChange();
    }
    document_.info.width = dialog.width;
    document_.info.height = dialog.height;
    document_.info.depth = dialog.depth;
    RefreshControls();
    // The list is empty because no picture has changed, only the shape of the box.
    RefreshPreview({});
    // Placed pictures follow the sides' new shapes.
    if (std::any_of(document_.placements.begin(), document_.placements.end(),
                    [](const auto& placement) { return placement.has_value(); })) {
        for (const PuzzleSide side : allSides) {
            if (document_.placements[static_cast<std::size_t>(side)]) {
                ShowSidePlacement(side);
            }
        }
    }
    RefreshTitle();
}

void CEditorDlg::OnSetInformation(wxCommandEvent&) {
    PuzzleInfo& info = document_.info;
    CSetInfoDlg dialog(this);
    dialog.versionNumber = info.versionNumber;
    dialog.name = DisplayText(info.name);
    dialog.description = DisplayText(info.description);
    dialog.resolutionWidth = info.resolutionWidth;
    dialog.resolutionHeight = info.resolutionHeight;
    dialog.resolutionDepth = info.resolutionDepth;
    // Each row ties a held flag to the dialog's copy of it. The loops below run over the rows once
    // in each direction, so a new flag needs one row here and no other line.
    const std::array<std::pair<bool*, bool*>, 10> flags{{
        {&info.compatible, &dialog.compatible},
        {&info.platformPc, &dialog.platformPc},
        {&info.platformXbox, &dialog.platformXbox},
        {&info.platformGba, &dialog.platformGba},
        {&info.reserved1, &dialog.reserved1},
        {&info.reserved2, &dialog.reserved2},
        {&info.reserved3, &dialog.reserved3},
        {&info.reserved4, &dialog.reserved4},
        {&info.optionInternal, &dialog.optionInternal},
        {&info.optionSudoku, &dialog.optionSudoku},
    }};
    for (const auto& [held, shown] : flags) {
        *shown = *held;
    }
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // Kept to tell whether OK changed anything and to give the history the old values.
    const PuzzleInfo before = info;
    info.versionNumber = dialog.versionNumber;
    // The dialog closes with OK only once both texts can be stored.
    for (const auto& [held, shown] :
         {std::pair{&info.name, &dialog.name}, std::pair{&info.description, &dialog.description}}) {
        // A text that cannot be converted leaves the held one as it was.
        if (Result<std::string> text = HeldText(*shown)) {
            *held = std::move(*text);
        }
    }
    info.resolutionWidth = dialog.resolutionWidth;
    info.resolutionHeight = dialog.resolutionHeight;
    info.resolutionDepth = dialog.resolutionDepth;
    for (const auto& [held, shown] : flags) {
        *held = *shown;
    }
    // Compared as stored bytes, so pressing OK on unchanged values adds no undo step.
    if (authorTools_ && !SameHeldValues(before, info)) {
        // Recorded as the values were, then given the dialog's again.
        PuzzleInfo after = info;
        info = before;
        RecordChange();
        info = std::move(after);
        RefreshTitle();
    }
    // The resolutions give the sides' picture sizes.
    RefreshPreview(allSides);
    // Width, height and depth are not changed here, so the boxes need no refresh; the captions are
    // made from the info and do.
    RefreshCaptions();
}

void CEditorDlg::OnGuide(wxCommandEvent&) {
    if (const Outcome<> opened = OpenGuide(); !opened) {
        ShowEditorMessage(this, wxString::FromUTF8(opened.message()), MessageIcon::Error);
    }
}

void CEditorDlg::OnAbout(wxCommandEvent&) {
    CAboutDlg dialog(this);
    dialog.ShowModal();
}

// The message map: a menu item and its shortcut carry different numbers and reach one handler.
// clang-format off
wxBEGIN_EVENT_TABLE(CEditorDlg, wxFrame)
    EVT_INIT_DIALOG(CEditorDlg::OnInitDialog)
    EVT_CLOSE(CEditorDlg::OnClose)
    EVT_MENU(menuExit, CEditorDlg::OnExit)
    EVT_MENU(menuFileNew, CEditorDlg::OnFileNew)
    EVT_MENU(keyNew, CEditorDlg::OnFileNew)
    EVT_MENU(menuFileOpen, CEditorDlg::OnFileOpen)
    EVT_MENU(keyOpen, CEditorDlg::OnFileOpen)
    EVT_MENU(menuFileSave, CEditorDlg::OnFileSave)
    EVT_MENU(keySave, CEditorDlg::OnFileSave)
    EVT_MENU(menuFileSaveAs, CEditorDlg::OnFileSaveAs)
    EVT_MENU(keySaveAs, CEditorDlg::OnFileSaveAs)
    EVT_MENU(menuAbout, CEditorDlg::OnAbout)
    EVT_MENU(keyAbout, CEditorDlg::OnAbout)
    EVT_MENU(menuSetDimensions, CEditorDlg::OnSetDimensions)
    EVT_MENU(keySetDimensions, CEditorDlg::OnSetDimensions)
    EVT_MENU(menuSetInformation, CEditorDlg::OnSetInformation)
    EVT_MENU(keySetInformation, CEditorDlg::OnSetInformation)
    EVT_COMMAND_RANGE(firstSideButton, lastSideButton, wxEVT_BUTTON, CEditorDlg::OnSideButton)
wxEND_EVENT_TABLE()

} // namespace kradin
// clang-format on
