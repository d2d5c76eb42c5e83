/*
 * Routes each error text to one replaceable handler shared by the whole program, or to a modal box
 * while that handler is empty.
 */
#include "tool/tool_message.h"
#include "platform/wx/translated.h"

#include <wx/msgdlg.h>

namespace kradin {

namespace {

// Built on first call, so it is ready even during static initialisation.
ToolMessageHandler& CurrentHandler() {
    static ToolMessageHandler handler;
    return handler;
}

} // namespace

void ShowToolMessage(wxWindow* parent, const wxString& text) {
    if (CurrentHandler()) {
        CurrentHandler()(text, Translated(toolMessageCaption));
        return;
    }
    wxMessageBox(text, Translated(toolMessageCaption), wxOK | wxICON_ERROR, parent);
}

void SetToolMessageHandler(ToolMessageHandler handler) {
    CurrentHandler() = std::move(handler);
}

} // namespace kradin
