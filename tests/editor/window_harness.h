#pragma once

#include "editor/editor_dlg.h"
#include "editor/prompts.h"
#include "tests/editor/screen_pixel.h"
#include "tests/support/scratch_folder.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxDialog;

// Drives the editor's real windows in this process as a person would: clicks and key presses
// go through the X server (XTest), modal dialogs are answered from a timer. Messages and the
// desktop's file dialogs go through the editor's replaceable prompts, recorded and answered here.
namespace kradin::test {

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

struct FileDialogRequest {
    FileDialogKind kind;
    std::string wildcard;
};

// Steps run against the modal dialog on top, one a timer tick; a step returns false to be tried
// again on the next tick (to wait for what an earlier step caused).
class ModalScript : public wxTimer {
public:
    using Step = std::function<bool(wxDialog& dialog)>;

    void Run(std::vector<Step> steps);
    bool finished() const { return next_ == steps_.size(); }
    // The dialog did not do what the script waited for in time; it was cancelled.
    bool timedOut() const { return timedOut_; }

    void Notify() override;

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool timedOut_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

// Step makers for ModalScript.
ModalScript::Step ClickControl(int id);
ModalScript::Step WaitForControl(int id, std::function<bool(wxWindow&)> condition);
// Clicks into a text box, selects what it holds and types the text over it (an empty text
// deletes it).
ModalScript::Step TypeInto(int id, const std::string& text);
// The same, the text pasted over what the box holds (Ctrl+V) from the clipboard, as an author
// enters characters that no key of the keyboard gives.
ModalScript::Step PasteInto(int id, const wxString& text);
ModalScript::Step Inspect(std::function<void(wxDialog&)> check);
// Closes the dialog as its button `id` would.
ModalScript::Step EndWith(int id);

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window as the program does, with the file named on its command line.
    void StartEditor(const wxString& commandLinePath = wxEmptyString);

    // Handles whatever events arrive for a short while.
    void Settle();
    // Processes what has arrived until `condition` holds; false when it never did.
    bool WaitUntil(const std::function<bool()>& condition);
    // A key pressed over the main window (modifiers as wxMOD_CONTROL), then handled.
    void PressKey(int key, int modifiers = wxMOD_NONE);
    // The mouse clicks a control of the main window.
    void Click(int id);
    // A pick from the menu bar.
    void PickMenu(int id);
    // Runs `steps` against the next modal dialog, then does `open` (which shows it) and waits
    // for the script to finish.
    void WithDialog(std::vector<ModalScript::Step> steps, const std::function<void()>& open);

    // Loads a picture for a side as the user would: the side's button, then the image file.
    void AssignPicture(PuzzleSide side, const std::string& path);
    // Moves the mouse pointer into the main window's corner, off every control, so that no
    // button is drawn lit up under it.
    void ParkPointer();

    // From here on the desktop's real file dialogs are shown.
    void UseDesktopFileDialogs();

    wxString BoxText(int id) const;
    // The preview a side's button shows, or an invalid bitmap.
    wxBitmap Preview(PuzzleSide side) const;
    // The colour the screen shows at a point of a side's button, given from the button's centre.
    std::optional<ScreenColour> FaceColour(PuzzleSide side, wxPoint fromCentre) const;

    wxWeakRef<CEditorDlg> editor_;
    std::vector<ShownMessage> messages_;
    std::vector<FileDialogRequest> fileDialogs_;
    // What the file dialogs answer, in turn; nothing left means the user cancels.
    std::deque<std::string> answers_;
    // The configuration folder of the editor started here (XDG_CONFIG_HOME).
    ScratchFolder settings_;

private:
    MessageFunction savedMessageFunction_;
    FileChooser savedFileChooser_;
};

} // namespace kradin::test
