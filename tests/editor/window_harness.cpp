/*
 * Runs the editor's real windows under a test: starts wx, opens the editor, sends it simulated
 * mouse and key input, and pumps events until a condition holds or time runs out. A modal dialog
 * keeps the call that opened it from returning, so WithDialog starts a timer-driven ModalScript
 * first, and the script then acts from inside the dialog's own event loop. A hook that tracks the
 * open modal dialogs tells the script which one to act on. Messages and file choices go to
 * functions that record each request; file answers come from a queue the test fills beforehand.
 */
#include "tests/editor/window_harness.h"

#include "editor/editor_ids.h"
#include "tests/support/wx_start.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>

namespace kradin::test {
namespace {

constexpr auto patience = std::chrono::seconds(10);

// Every modal dialog passes through here as it is shown and as it closes; the desktop's file
// dialog too, which is not among the program's top-level windows.
class ModalDialogs final : public wxModalDialogHook {
public:
    // Called before the dialog is on the screen, which is why Top() still checks IsShown().
    int Enter(wxDialog* dialog) override {
        open_.push_back(dialog);
        return wxID_NONE; // show it as usual
    }
    // Erased by pointer, not popped, so dialogs need not close in the reverse order of opening.
    void Exit(wxDialog* dialog) override { std::erase(open_, dialog); }
    // The dialog on top, once it is on the screen.
    wxDialog* Top() const {
        return open_.empty() || !open_.back()->IsShown() ? nullptr : open_.back();
    }

private:
    // Not owned. The latest opened is at the back.
    std::vector<wxDialog*> open_;
};

ModalDialogs& ModalDialogsShown() {
    static ModalDialogs dialogs;
    return dialogs;
}

wxDialog* ModalDialog() {
    return ModalDialogsShown().Top();
}

// wx is started once for the whole test program; the answer is whether a display was there.
bool StartWx() {
    // The comma expression registers the hook only if wx has started, and then yields true. A
    // failed start is remembered as well and not tried again.
    static const bool started =
        test::StartWxOnce("editor_tests") && (ModalDialogsShown().Register(), true);
    return started;
}

void ClickAt(wxWindow& control) {
    wxUIActionSimulator simulator;
    // The middle of the control in screen coordinates: one at (100, 40) and 80 by 20 in size is
    // clicked at (140, 50).
    simulator.MouseMove(control.GetScreenRect().GetPosition() + control.GetSize() / 2);
    simulator.MouseClick();
}

} // namespace

// Needs at least one step, as Notify reads the current one before asking whether it is finished.
// The time limit covers the whole script, not each step, and counts from here, before the dialog
// is open.
void ModalScript::Run(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    timedOut_ = false;
    deadline_ = std::chrono::steady_clock::now() + patience;
    Start(50);
}

// Runs at most one step per tick, and the same step again at the next tick while it returns false.
// Without a dialog nothing happens, not even the deadline check; WithDialog's own wait covers a
// dialog that never comes.
void ModalScript::Notify() {
    wxDialog* dialog = ModalDialog();
    if (dialog == nullptr) {
        return;
    }
    if (std::chrono::steady_clock::now() > deadline_) {
        // The dialog has to be closed here, or the call showing it would not return and the test
        // would hang. The steps count as done, and timedOut_ tells this end from a normal one.
        timedOut_ = true;
        next_ = steps_.size();
        Stop();
        dialog->EndModal(wxID_CANCEL);
        return;
    }
    if (steps_[next_](*dialog)) {
        ++next_;
    }
    if (finished()) {
        Stop();
    }
}

ModalScript::Step ClickControl(int id) {
    return [id](wxDialog& dialog) {
        wxWindow* control = dialog.FindWindow(id);
        EXPECT_NE(control, nullptr) << "no control " << id;
        if (control != nullptr) {
            ClickAt(*control);
        }
        // A missing control has already failed the test; going on saves waiting for the deadline.
        return true;
    };
}

// A missing control is no failure here, so this can also wait for one that is yet to appear.
ModalScript::Step WaitForControl(int id, std::function<bool(wxWindow&)> condition) {
    return [id, condition](wxDialog& dialog) {
        wxWindow* control = dialog.FindWindow(id);
        return control != nullptr && condition(*control);
    };
}

namespace {

// Clicks the text box first, then does `act` on it once it has the focus.
ModalScript::Step OnceFocused(int id, std::function<void(wxTextCtrl&)> act) {
    // The step is called once per tick and std::function may copy it, so the flag is shared
    // between copies instead of living in the lambda.
    auto clicked = std::make_shared<bool>(false);
    return [id, act, clicked](wxDialog& dialog) {
        auto* box = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
        EXPECT_NE(box, nullptr) << "no text box " << id;
        if (box == nullptr) {
            return true;
        }
        if (!*clicked) {
            ClickAt(*box);
            *clicked = true;
            // The click still has to come back from the X server as an event, so the focus is
            // looked at on a later tick.
            return false;
        }
        if (wxWindow::FindFocus() != box) {
            return false;
        }
        // With everything selected, what is typed or pasted replaces the old text.
        box->SelectAll();
        act(*box);
        return true;
    };
}

} // namespace

ModalScript::Step TypeInto(int id, const std::string& text) {
    return OnceFocused(id, [text](wxTextCtrl&) {
        wxUIActionSimulator simulator;
        // Typing nothing would leave the selected text standing, so it is deleted.
        if (text.empty()) {
            simulator.Char(WXK_DELETE);
        } else {
            simulator.Text(text.c_str());
        }
    });
}

ModalScript::Step PasteInto(int id, const wxString& text) {
    return OnceFocused(id, [text](wxTextCtrl&) {
        EXPECT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object. It is closed before the key is sent,
        // so that the text box can open it for the paste.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        wxUIActionSimulator().Char('V', wxMOD_CONTROL);
    });
}

ModalScript::Step Inspect(std::function<void(wxDialog&)> check) {
    return [check](wxDialog& dialog) {
        check(dialog);
        return true;
    };
}

// Ends the dialog directly, without a click, so no button's handler runs.
ModalScript::Step EndWith(int id) {
    return [id](wxDialog& dialog) {
        dialog.EndModal(id);
        return true;
    };
}

void EditorWindowTest::SetUp() {
    if (!StartWx()) {
        GTEST_SKIP() << "no X display could be opened (DISPLAY unset or unreachable); the "
                        "editor's window tests need one, as under Xvfb";
    }
    // The editor keeps its settings (the recent puzzles) here, never in the user's own folder.
    setenv("XDG_CONFIG_HOME", settings_.path().c_str(), 1);
    // Messages are recorded instead of shown, as a message box would wait for an answer. The
    // function replaced is kept for TearDown.
    savedMessageFunction_ =
        SetMessageFunction([this](wxWindow*, const wxString& text, MessageIcon icon) {
            messages_.push_back({text.utf8_string(), icon});
        });
    savedFileChooser_ = SetFileChooser([this](wxWindow*, FileDialogKind kind,
                                              const wxString& wildcard) -> std::optional<wxString> {
        // Recorded before an answer is looked for, so a request counts even when the queue is
        // empty and no file is chosen.
        fileDialogs_.push_back({kind, wildcard.ToStdString()});
        if (answers_.empty()) {
            return std::nullopt;
        }
        const std::string answer = answers_.front();
        answers_.pop_front();
        return wxString(answer);
    });
}

void EditorWindowTest::TearDown() {
    if (editor_) {
        editor_->Destroy();
        // Destroy() leaves the deletion of a top-level window to idle time, so events are pumped
        // until editor_ reads as null.
        WaitUntil([this] { return !editor_; });
    }
    // Empty when SetUp skipped the test before replacing anything. Otherwise both functions must
    // go back, since the replacements hold a pointer to this fixture.
    if (savedMessageFunction_) {
        SetMessageFunction(savedMessageFunction_);
        SetFileChooser(savedFileChooser_);
    }
}

void EditorWindowTest::StartEditor(const wxString& commandLinePath) {
    auto* editor = new CEditorDlg;
    editor_ = editor;
    if (!commandLinePath.empty()) {
        editor->SetFileName(commandLinePath);
    }
    editor->InitDialog();
    editor->Move(0, 0);
    editor->Show();
    ASSERT_TRUE(WaitUntil([editor] { return editor->IsShownOnScreen(); }));
    // Keys go to the window under the pointer when no window manager gives out the focus.
    ParkPointer();
}

void EditorWindowTest::ParkPointer() {
    wxUIActionSimulator().MouseMove(editor_->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
    Settle();
}

// Pumps events for at least 200 ms, 20 rounds of 10; where there is something to watch for,
// WaitUntil returns sooner.
void EditorWindowTest::Settle() {
    // Long enough for the X server's answers to what was just sent to arrive and be handled.
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

bool EditorWindowTest::WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        // Checked after pumping and before the deadline, so the condition is tried at least once,
        // and a last time when the pumping itself used up the time.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        wxMilliSleep(10);
    }
}

void EditorWindowTest::PressKey(int key, int modifiers) {
    wxUIActionSimulator().Char(key, modifiers);
    Settle();
}

void EditorWindowTest::Click(int id) {
    wxWindow* control = editor_->FindWindow(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    ClickAt(*control);
}

// Hands the event straight to the editor without opening a menu, so its handler, with any modal
// dialog it shows, is done when this returns.
void EditorWindowTest::PickMenu(int id) {
    wxCommandEvent pick(wxEVT_MENU, id);
    pick.SetEventObject(editor_);
    editor_->GetEventHandler()->ProcessEvent(pick);
}

void EditorWindowTest::WithDialog(std::vector<ModalScript::Step> steps,
                                  const std::function<void()>& open) {
    ModalScript script;
    script.Run(std::move(steps));
    open();
    // Both are needed: the last step may only have clicked OK, with the dialog still to close.
    EXPECT_TRUE(WaitUntil([&] { return script.finished() && ModalDialog() == nullptr; }))
        << "the dialog never finished its script";
    EXPECT_FALSE(script.timedOut()) << "the dialog did not do what the script waited for";
}

void EditorWindowTest::AssignPicture(PuzzleSide side, const std::string& path) {
    // The answer is queued and the requests counted before the click, because the chooser may run
    // as soon as the click is handled. The wait ends once a file is asked for, which does not yet
    // mean that the picture is drawn.
    answers_.push_back(path);
    const std::size_t asked = fileDialogs_.size();
    Click(firstSideButton + static_cast<int>(side));
    ASSERT_TRUE(WaitUntil([&] { return fileDialogs_.size() > asked; }))
        << "clicking the " << SideName(side) << " button asked for no file";
}

// Only the file chooser goes back to the real one; messages are still recorded.
void EditorWindowTest::UseDesktopFileDialogs() {
    SetFileChooser(savedFileChooser_);
}

wxString EditorWindowTest::BoxText(int id) const {
    return static_cast<wxTextCtrl*>(editor_->FindWindow(id))->GetValue();
}

wxBitmap EditorWindowTest::Preview(PuzzleSide side) const {
    const auto* button =
        static_cast<wxButton*>(editor_->FindWindow(firstSideButton + static_cast<int>(side)));
    return button->GetBitmapLabel();
}

std::optional<ScreenColour> EditorWindowTest::FaceColour(PuzzleSide side,
                                                         wxPoint fromCentre) const {
    const wxRect button =
        editor_->FindWindow(firstSideButton + static_cast<int>(side))->GetScreenRect();
    const wxPoint at = button.GetPosition() + button.GetSize() / 2 + fromCentre;
    // Read from the screen, unlike Preview, which returns the button's own bitmap; a late repaint
    // or a window on top shows in the result.
    return ScreenPixel(at.x, at.y);
}

} // namespace kradin::test
