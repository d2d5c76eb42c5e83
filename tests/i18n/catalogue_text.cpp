/*
 * Gives the translation tests their data: the configured languages, the translated texts read
 * straight from a .po file, and the folder of compiled catalogues. The reader goes line by line
 * and knows only the parts of the format it needs.
 */
#include "tests/i18n/catalogue_text.h"

#include <fstream>
#include <sstream>

namespace kradin::test {

std::vector<std::string> Languages() {
    std::vector<std::string> languages;
    std::stringstream list(KRADIN_LINGUAS);
    for (std::string language; std::getline(list, language, ',');) {
        // Empty parts are dropped, so "de,,fr" gives two languages.
        if (!language.empty()) {
            languages.push_back(language);
        }
    }
    return languages;
}

namespace {

// The text of one quoted line of a .po file.
std::string Unquoted(const std::string& line) {
    std::string text;
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    for (auto at = open + 1; at < close; ++at) {
        // A backslash just before the closing quote has nothing to escape and is kept as it is.
        if (line[at] != '\\' || at + 1 >= close) {
            text += line[at];
            continue;
        }
        const char escaped = line[++at];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

} // namespace

std::vector<std::string> Translations(const std::filesystem::path& poFile) {
    std::vector<std::string> translations;
    std::ifstream file(poFile);
    bool inTranslation = false;
    for (std::string line; std::getline(file, line);) {
        // Plural forms, written "msgstr[0]", do not match.
        if (line.rfind("msgstr ", 0) == 0) {
            translations.push_back(Unquoted(line));
            inTranslation = true;
        } else if (inTranslation && line.rfind("\"", 0) == 0) {
            translations.back() += Unquoted(line);
        } else {
            // A msgid may run over several quoted lines too; the flag keeps those out.
            inTranslation = false;
        }
    }
    // The first is the header.
    if (!translations.empty()) {
        translations.erase(translations.begin());
    }
    return translations;
}

std::filesystem::path BuildLocaleFolder() {
    return KRADIN_BUILD_LOCALE_DIR;
}

} // namespace kradin::test
