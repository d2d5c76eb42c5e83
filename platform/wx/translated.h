#pragma once

#include "platform/i18n/translation.h"

#include <wx/string.h>

#include <string>

namespace kradin {

// The chosen catalogue's text as wx shows it: the catalogues hold UTF-8, whatever the locale.
inline wxString Translated(const char* text) {
    return wxString::FromUTF8(Translate(text));
}

// Starts the program's translation (StartTranslationFor) and wx's own for its stock dialogs and
// buttons, from the wxstd catalogue the system installs for the same language.
void StartWxTranslation(std::string_view preference);

} // namespace kradin
