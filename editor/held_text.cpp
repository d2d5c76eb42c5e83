/*
 * Texts are converted one character at a time in both directions.
 */
#include "editor/held_text.h"

#include "formats/western_text.h"

namespace kradin {

wxString DisplayText(const std::string& held) {
    wxString shown;
    for (const char byte : held) {
        // Plain char may be signed, so without the inner cast bytes from 0x80 up would turn
        // negative.
        shown +=
            wxUniChar(static_cast<wxUint32>(WesternCharacter(static_cast<unsigned char>(byte))));
    }
    return shown;
}

std::string HeldText(const wxString& shown) {
    std::string held;
    for (const wxUniChar character : shown) {
        held += WesternByte(character.GetValue()).value_or('?');
    }
    return held;
}

} // namespace kradin
