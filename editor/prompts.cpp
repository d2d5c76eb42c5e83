/*
 * Sends the editor's messages and file choices through two replaceable functions.
 * ShowEditorMessage and ChooseFile forward to whichever function sits in its slot at that moment;
 * each slot starts with the real modal dialog. The two Set functions swap a slot's content and
 * hand back the former one, so a caller can restore it later. The slots are shared by the whole
 * process and have no lock.
 */
#include "editor/prompts.h"
#include "platform/i18n/translation.h"
#include "platform/wx/translated.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <utility>

namespace kradin {
namespace {

long IconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return wxICON_ERROR;
    case MessageIcon::Warning:
        return wxICON_WARNING;
    case MessageIcon::None:
        break;
    }
    // Reached for None through the break above, so a message without an icon asks for none
    // explicitly.
    return wxICON_NONE;
}

void ShowMessageBox(wxWindow* parent, const wxString& text, MessageIcon icon) {
    wxMessageBox(text, editorCaption, wxOK | IconStyle(icon), parent);
}

std::optional<wxString> ShowFileDialog(wxWindow* parent, FileDialogKind kind,
                                       const wxString& wildcard) {
    // The titles the desktop gives these dialogs when the program names none.
    const bool open = kind == FileDialogKind::Open;
    wxFileDialog dialog(parent, open ? Translated("Open") : Translated("Save As"), wxEmptyString,
                        wxEmptyString, wildcard, open ? wxFD_OPEN : wxFD_SAVE);
    // Any result other than OK counts as a cancel, so callers have just one empty case to handle.
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.GetPath();
}

// The static is made at the first call, so the slot is ready whenever it is first used. It is
// returned by reference because SetMessageFunction replaces it in place.
MessageFunction& CurrentMessageFunction() {
    static MessageFunction function = ShowMessageBox;
    return function;
}

FileChooser& CurrentFileChooser() {
    static FileChooser chooser = ShowFileDialog;
    return chooser;
}

} // namespace

void ShowEditorMessage(wxWindow* parent, const wxString& text, MessageIcon icon) {
    CurrentMessageFunction()(parent, text, icon);
}

MessageFunction SetMessageFunction(MessageFunction function) {
    return std::exchange(CurrentMessageFunction(), std::move(function));
}

std::optional<wxString> ChooseFile(wxWindow* parent, FileDialogKind kind,
                                   const wxString& wildcard) {
    return CurrentFileChooser()(parent, kind, wildcard);
}

FileChooser SetFileChooser(FileChooser chooser) {
    return std::exchange(CurrentFileChooser(), std::move(chooser));
}

// Both results are string literals, so the pointer stays valid and the caller frees nothing. In a
// wildcard, "|" parts each description from its patterns and ";" parts the patterns.
const char* ImageFileWildcard(PictureFormats formats) {
    return formats == PictureFormats::Modern
               ? "Image Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;"
                 "*.avif)|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|"
                 "All Files (*.*)|*.*"
               : imageFileWildcard;
}

} // namespace kradin
