#pragma once

#include "platform/result/result.h"

#include <wx/string.h>

#include <string>

namespace kradin {

// Puzzle texts are single bytes of the Western Windows code page (1252); the dialogs show them
// as Unicode. A text holding a character the code page has no byte for is refused, naming the
// character, as kradin-puzzle refuses it.
wxString DisplayText(const std::string& held);
Result<std::string> HeldText(const wxString& shown);

} // namespace kradin
