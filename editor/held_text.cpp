/*
 * Converts texts both ways: DisplayText maps each byte to one character, while HeldText goes
 * through UTF-8 and can fail.
 */
#include "editor/held_text.h"

#include "formats/western_text.h"

namespace kradin {

wxString DisplayText(const std::string& held) {
    wxString shown;
    for (const char byte : held) {
        shown +=
            wxUniChar(static_cast<wxUint32>(WesternCharacter(static_cast<unsigned char>(byte))));
    }
    return shown;
}

Result<std::string> HeldText(const wxString& shown) {
    return WesternFromUtf8(shown.utf8_string());
}

} // namespace kradin
