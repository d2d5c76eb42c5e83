#pragma once

#include <wx/string.h>

#include <string>

namespace kradin {

// Puzzle texts are single bytes of the Western Windows code page (1252); the dialogs show them
// as Unicode. A character the code page cannot hold is stored as '?'.
wxString DisplayText(const std::string& held);
std::string HeldText(const wxString& shown);

} // namespace kradin
