#include "platform/wx/translated.h"

#include <wx/intl.h>
#include <wx/translation.h>

namespace kradin {

void StartWxTranslation(std::string_view preference) {
    StartTranslationFor(preference);
    const std::string& language = TranslationLanguage();
    if (language.empty()) {
        return;
    }
    // wx reads its catalogues itself; it takes the language by name, not from the locale.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxString::FromUTF8(language));
    translations->AddStdCatalog();
}

} // namespace kradin
