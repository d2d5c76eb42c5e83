/*
 * Builds the modal question and reports the user's choice as the dialog's result. Save and Discard
 * get handlers that end the dialog with their own IDs, while Cancel is left to the standard
 * handling of wxDialog. Nothing is saved or dropped here: the caller acts on what ShowModal
 * returns.
 */
#include "editor/save_changes_dlg.h"

#include "editor/prompts.h"
#include "platform/wx/translated.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace kradin {

// The name is an argument and not part of the format, so a percent sign in it is shown as it is. A
// translation has to keep the %s.
wxString SaveChangesQuestion(const wxString& puzzleName) {
    return wxString::Format(Translated("Save changes to %s?"), puzzleName);
}

CSaveChangesDlg::CSaveChangesDlg(wxWindow* parent, const wxString& puzzleName)
    : wxDialog(parent, wxID_ANY, editorCaption) {
    auto* text = new wxBoxSizer(wxHORIZONTAL);
    text->Add(new wxStaticBitmap(this, wxID_ANY,
                                 wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)),
              0, wxALL, 10);
    text->Add(new wxStaticText(this, wxID_ANY,
                               SaveChangesQuestion(puzzleName) +
                                   Translated("\nYour changes are lost if you do not save them.")),
              1, wxALIGN_CENTER_VERTICAL | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_SAVE, Translated("&Save"));
    buttons->Add(save, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_NO, Translated("&Discard")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, Translated("Cancel")), 0, wxALL, 5);
    save->SetDefault();
    save->SetFocus();
    SetEscapeId(wxID_CANCEL);
    // Every button ends the dialog with its own number.
    for (const int id : {wxID_SAVE, wxID_NO}) {
        // The ID is captured by value because the handler runs long after the loop variable is
        // gone.
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); }, id);
    }

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(text, 0, wxEXPAND);
    all->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    // The dialog is fitted once all controls are in the sizers, and before centring, which depends
    // on the final size.
    SetSizerAndFit(all);
    CentreOnParent();
}

} // namespace kradin
