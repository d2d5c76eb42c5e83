#include "editor/held_text.h"

#include <wx/strconv.h>

namespace kradin {
namespace {

const wxCSConv& WesternCodePage() {
    static const wxCSConv codePage(wxFONTENCODING_CP1252);
    return codePage;
}

} // namespace

wxString DisplayText(const std::string& held) {
    wxString shown;
    for (const char byte : held) {
        const wxString character(&byte, WesternCodePage(), 1);
        // The five bytes the code page leaves undefined are shown as the Latin-1 controls they
        // equal.
        shown += character.empty() ? wxString(&byte, wxConvISO8859_1, 1) : character;
    }
    return shown;
}

std::string HeldText(const wxString& shown) {
    std::string held;
    for (const wxUniChar character : shown) {
        const wxCharBuffer bytes = wxString(character).mb_str(WesternCodePage());
        held += bytes.length() == 1 ? bytes.data()[0] : '?';
    }
    return held;
}

} // namespace kradin
