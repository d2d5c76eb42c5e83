/*
 * Sends error texts to one replaceable handler shared by the whole program, or to wxMessageBox
 * while it is empty.
 */
#include "tool/tool_message.h"

#include <wx/msgdlg.h>

namespace kradin {

namespace {

ToolMessageHandler& CurrentHandler() {
    // Built empty on first call, so it is ready even during static initialization.
    static ToolMessageHandler handler;
    return handler;
}

} // namespace

void ShowToolMessage(wxWindow* parent, const wxString& text) {
    if (CurrentHandler()) {
        CurrentHandler()(text, toolMessageCaption);
        return;
    }
    wxMessageBox(text, toolMessageCaption, wxOK | wxICON_ERROR, parent);
}

void SetToolMessageHandler(ToolMessageHandler handler) {
    CurrentHandler() = std::move(handler);
}

} // namespace kradin
