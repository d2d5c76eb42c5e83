#pragma once

#include "platform/i18n/translation.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

namespace kradin {

// Every message of the tool is an error, shown in a modal box captioned "Error".
inline constexpr const char* toolMessageCaption = N_("Error");

using ToolMessageHandler = std::function<void(const wxString& text, const wxString& caption)>;

// Shows a message over `parent` and waits until it is dismissed, or hands it to the handler.
void ShowToolMessage(wxWindow* parent, const wxString& text);

// Replaces the message box (tests record what would have been shown); an empty handler brings
// the message box back.
void SetToolMessageHandler(ToolMessageHandler handler);

} // namespace kradin
