#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text that a table holds for the catalogue; it is translated where it is shown.
#ifndef N_
#define N_(text) text
#endif
// The same for a text translated with TranslateIn(context, text).
#ifndef NC_
#define NC_(context, text) text
#endif

namespace kradin {

// The catalogue's name, as the .mo files are installed: share/locale/<lang>/LC_MESSAGES/kradin.mo.
inline constexpr const char* translationDomain = "kradin";

// The languages gettext is to try, in order ("de", "pt_BR:pt"), for the `language` preference:
// empty (no preference) and anything that names no catalogue keep the original English texts;
// "auto" follows the desktop's locale as gettext reads it (LANGUAGE, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set), English when that is C or POSIX. The variables may be null,
// as an unset variable reads.
std::string ChosenLanguages(std::string_view preference, const char* language, const char* lcAll,
                            const char* lcMessages, const char* lang);

// The same from the running program's environment.
std::string ChosenLanguages(std::string_view preference);

// How the catalogue's texts reach the program: UTF-8 for the desktop's windows and terminals;
// the game draws single bytes of the Western Windows code page, as its puzzles store them.
inline constexpr const char* utf8Codeset = "UTF-8";
inline constexpr const char* westernCodeset = "CP1252";

// Shows every later text in the first of `languages` that has a catalogue in `localeFolder`,
// encoded in `codeset`; empty `languages` keeps (or brings back) the original English texts,
// whatever the locale.
void StartTranslation(const std::string& languages, const std::filesystem::path& localeFolder,
                      const char* codeset = utf8Codeset);

// Starts the translation the `language` preference asks for, from the catalogues installed with
// the program.
void StartTranslationFor(std::string_view preference, const char* codeset = utf8Codeset);

// The catalogues installed with the program: share/locale beside the folder of the program, in
// an install and in the build tree alike.
std::filesystem::path LocaleBesideProgram();

// The chosen catalogue's text for `text`; `text` itself when no catalogue is chosen or it has
// none for it.
const char* Translate(const char* text);

// The same for a text whose meaning depends on where it stands (a word that is a verb on one
// screen and a noun on another), told apart by `context` in the catalogue.
const char* TranslateIn(const char* context, const char* text);

// `pattern` with each "%s" replaced by the next of `values`, in order: a translated sentence
// keeps its numbers where its own language puts them.
std::string Filled(std::string_view pattern, std::initializer_list<std::string> values);

// A translated text in UTF-8, for a window of the desktop (a message box): as it is unless the
// translation was started in another codeset.
std::string DesktopText(const std::string& text);

// The language whose catalogue was started ("de"), empty for the original English texts.
const std::string& TranslationLanguage();

} // namespace kradin
