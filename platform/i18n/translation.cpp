#include "platform/i18n/translation.h"

#include <iconv.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace kradin {

namespace {

// A language list is a few short codes; anything longer, or with other characters, names no
// catalogue.
constexpr std::size_t maxLanguagesLength = 64;

bool LanguageCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '@' || c == ':';
}

bool LanguageList(std::string_view text) {
    if (text.empty() || text.size() > maxLanguagesLength) {
        return false;
    }
    for (const char c : text) {
        if (!LanguageCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool Set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// The original texts: no catalogue stands for these locales.
bool Untranslated(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

std::string DesktopLanguages(const char* language, const char* lcAll, const char* lcMessages,
                             const char* lang) {
    const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : "";
    // gettext ignores LANGUAGE under the C locale itself.
    const bool plainC =
        *locale == '\0' || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
    const std::string chosen = Set(language) && !plainC ? language : locale;
    if (!LanguageList(chosen) || Untranslated(chosen)) {
        return "";
    }
    return chosen;
}

struct Catalogue {
    bool started = false;
    std::string language;
    std::string codeset = utf8Codeset;
};

Catalogue& Current() {
    static Catalogue catalogue;
    return catalogue;
}

// The first language of the list that has a catalogue in the folder.
std::string FirstWithCatalogue(const std::string& languages, const std::filesystem::path& folder) {
    std::size_t from = 0;
    while (from <= languages.size()) {
        const std::size_t colon = std::min(languages.find(':', from), languages.size());
        std::string code = languages.substr(from, colon - from);
        code = code.substr(0, code.find_first_of(".@"));
        for (std::string candidate = code; !candidate.empty();) {
            std::error_code error;
            const auto mo =
                folder / candidate / "LC_MESSAGES" / (std::string(translationDomain) + ".mo");
            if (std::filesystem::is_regular_file(mo, error)) {
                return candidate;
            }
            const auto underscore = candidate.find('_');
            candidate = underscore == std::string::npos ? "" : candidate.substr(0, underscore);
        }
        from = colon + 1;
    }
    return "";
}

} // namespace

std::string ChosenLanguages(std::string_view preference, const char* language, const char* lcAll,
                            const char* lcMessages, const char* lang) {
    if (preference == "auto") {
        return DesktopLanguages(language, lcAll, lcMessages, lang);
    }
    if (!LanguageList(preference) || Untranslated(preference)) {
        return "";
    }
    return std::string(preference);
}

std::string ChosenLanguages(std::string_view preference) {
    return ChosenLanguages(preference, std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                           std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void StartTranslation(const std::string& languages, const std::filesystem::path& localeFolder,
                      const char* codeset) {
    Catalogue& catalogue = Current();
    catalogue.codeset = codeset;
    catalogue.language = languages.empty() ? "" : FirstWithCatalogue(languages, localeFolder);
    catalogue.started = !catalogue.language.empty();
    if (!catalogue.started) {
        return;
    }
    // gettext picks the catalogue by LANGUAGE, which it honours under any locale but C; C.UTF-8
    // is in every glibc, so no locale of the language itself need be installed. Only the
    // messages category changes: numbers and the files' text keep the C conventions.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    setenv("LANGUAGE", catalogue.language.c_str(), 1);
    bindtextdomain(translationDomain, localeFolder.c_str());
    bind_textdomain_codeset(translationDomain, codeset);
    // Setting the domain again drops what gettext had looked up before.
    textdomain(translationDomain);
}

void StartTranslationFor(std::string_view preference, const char* codeset) {
    StartTranslation(ChosenLanguages(preference), LocaleBesideProgram(), codeset);
}

std::string DesktopText(const std::string& text) {
    const Catalogue& catalogue = Current();
    if (!catalogue.started || catalogue.codeset == utf8Codeset) {
        return text;
    }
    iconv_t converter = iconv_open(utf8Codeset, catalogue.codeset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return text;
    }
    // A byte of a single-byte code page becomes at most four of UTF-8.
    std::string in = text;
    std::string out(text.size() * 4, '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t converted = iconv(converter, &from, &fromLeft, &to, &toLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        return text;
    }
    out.resize(out.size() - toLeft);
    return out;
}

std::filesystem::path LocaleBesideProgram() {
    std::error_code code;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    return (program.parent_path() / KRADIN_LOCALE_FROM_PROGRAM).lexically_normal();
}

const char* Translate(const char* text) {
    if (!Current().started || text == nullptr || *text == '\0') {
        return text;
    }
    return dgettext(translationDomain, text);
}

const char* TranslateIn(const char* context, const char* text) {
    if (!Current().started || text == nullptr || *text == '\0') {
        return text;
    }
    // The catalogue keys such a text as "context\004text", as gettext's pgettext does.
    const std::string key = std::string(context) + '\004' + text;
    const char* translated = dgettext(translationDomain, key.c_str());
    return translated == key.c_str() || std::strcmp(translated, key.c_str()) == 0 ? text
                                                                                  : translated;
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern.substr(at, 2) == "%s" && value != values.end()) {
            text += *value++;
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

const std::string& TranslationLanguage() {
    return Current().language;
}

} // namespace kradin
