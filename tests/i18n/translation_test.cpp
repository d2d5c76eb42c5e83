#include "platform/i18n/translation.h"

#include "formats/file_io.h"
#include "formats/puzzle_file.h"
#include "formats/western_text.h"
#include "platform/font/font.h"
#include "platform/image/image.h"
#include "tests/i18n/catalogue_text.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

namespace kradin {
namespace {

TEST(ChosenLanguages, NoPreferenceIsTheOriginalTextsAndAutoFollowsTheLocaleAsGettextReadsIt) {
    struct Case {
        const char* preference;
        const char* language; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        // Whatever the desktop says, no preference keeps the original texts.
        {"", "de", "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", ""},
        {"de", nullptr, nullptr, nullptr, "fr_FR.UTF-8", "de"},
        {"pt_BR", nullptr, nullptr, nullptr, nullptr, "pt_BR"},
        // A value that names no catalogue, or a path, is the original texts.
        {"../../etc", nullptr, nullptr, nullptr, nullptr, ""},
        {"de fr", nullptr, nullptr, nullptr, nullptr, ""},
        {"C", nullptr, nullptr, nullptr, nullptr, ""},
        {"auto", nullptr, nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {"auto", "nl:de", nullptr, nullptr, "de_DE.UTF-8", "nl:de"},
        {"auto", nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"auto", nullptr, "", "it_IT.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"},
        // Under the C locale gettext ignores LANGUAGE, and so does the game.
        {"auto", "de", nullptr, nullptr, nullptr, ""},
        {"auto", "de", "C", nullptr, "de_DE.UTF-8", ""},
        {"auto", nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {"auto", "de", nullptr, nullptr, "C.UTF-8", "de"},
        {"auto", nullptr, nullptr, nullptr, "POSIX", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenLanguages(c.preference, c.language, c.lcAll, c.lcMessages, c.lang),
                  c.expected)
            << c.preference << " LANGUAGE=" << (c.language ? c.language : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST(Filled, PutsEachValueWhereItsPlaceholderStands) {
    EXPECT_EQ(Filled("Blocks in place: %s of %s", {"3", "7"}), "Blocks in place: 3 of 7");
    EXPECT_EQ(Filled("%s-mal gelöst.", {"12"}), "12-mal gelöst.");
    // Placeholders beyond the values stay; values beyond the placeholders are dropped.
    EXPECT_EQ(Filled("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(Filled("none", {"one"}), "none");
}

class CatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { StartTranslation("", test::BuildLocaleFolder()); }
};

TEST_F(CatalogueTest, ALanguageShowsItsTextsAndNoneBringsTheOriginalsBack) {
    const char* original = "Select Puzzle";
    EXPECT_EQ(Translate(original), original) << "the same text, not a copy: gettext not asked";

    StartTranslation("de", test::BuildLocaleFolder());
    EXPECT_EQ(TranslationLanguage(), "de");
    EXPECT_STREQ(Translate("Select Puzzle"), "Puzzle wählen");
    EXPECT_STREQ(Translate("a text no catalogue has"), "a text no catalogue has");
    // The same word in its own context.
    EXPECT_STREQ(TranslateIn("game setting", "Space"), "Lücke");
    EXPECT_STREQ(TranslateIn("no such context", "Space"), "Space");

    // The game's drawing takes Windows-1252 bytes; a message box UTF-8 again.
    StartTranslation("de_AT.UTF-8:fr", test::BuildLocaleFolder(), westernCodeset);
    EXPECT_EQ(TranslationLanguage(), "de") << "de_AT falls back on de";
    EXPECT_STREQ(Translate("Select Puzzle"), "Puzzle w\xE4hlen");
    EXPECT_EQ(DesktopText(Translate("Select Puzzle")), "Puzzle wählen");

    StartTranslation("xx", test::BuildLocaleFolder());
    EXPECT_EQ(TranslationLanguage(), "");
    EXPECT_EQ(Translate(original), original);
}

// A reader's refusal is worded when it is made, in the language chosen by then, with its
// values in the places that language gives them.
TEST_F(CatalogueTest, AReadersRefusalReadsInTheChosenLanguage) {
    test::ScratchFolder folder;
    const auto shortPuzzle = folder / "short.kdp";
    std::ofstream(shortPuzzle, std::ios::binary) << "0123456789";
    const auto unwritable = folder / "no such folder" / "file";
    const std::uint8_t byte = 0;
    const auto refusals = [&] {
        return std::array<std::string, 3>{ReadPuzzleForInspection(shortPuzzle).message(),
                                          DecodePictureFile(folder / "missing.png").message(),
                                          WriteFileReplacing(unwritable, &byte, 1).message()};
    };
    const std::string missing = (folder / "missing.png").string();
    EXPECT_EQ(refusals(), (std::array<std::string, 3>{
                              "the file is 10 bytes, shorter than its 160-byte header",
                              "not a readable file: " + missing, "cannot open it for writing"}));

    StartTranslation("de", test::BuildLocaleFolder());
    EXPECT_EQ(refusals(),
              (std::array<std::string, 3>{
                  "die Datei hat 10 Bytes, weniger als ihr Kopf von 160 Bytes",
                  "keine lesbare Datei: " + missing, "sie lässt sich nicht zum Schreiben öffnen"}));
}

// The game draws its texts in the title font, one Windows-1252 byte a character: every
// catalogue's every character must have a byte there and a glyph in the font.
TEST(Catalogues, EveryCharacterIsInTheGamesCodePageAndTheTitleFont) {
    FontResult font = Font::Load(KRADIN_TITLE_FONT, SubstituteFacePath, 24);
    ASSERT_TRUE(font) << font.message();
    ASSERT_FALSE(font->IsSubstitute()) << KRADIN_TITLE_FONT;
    ASSERT_FALSE(test::Languages().empty());
    for (const std::string& language : test::Languages()) {
        const auto translations =
            test::Translations(std::filesystem::path(KRADIN_PO_DIR) / (language + ".po"));
        ASSERT_FALSE(translations.empty()) << language;
        for (const std::string& text : translations) {
            const Result<std::string> western = WesternFromUtf8(text);
            ASSERT_TRUE(western) << language << ": " << text << ": " << western.message();
            for (const char byte : *western) {
                const auto code = static_cast<unsigned char>(byte);
                if (code <= ' ' || code == 0xA0) {
                    continue;
                }
                EXPECT_NE(font->GlyphFor(code).index, 0u)
                    << language << ": no glyph for " << Utf8FromWestern(std::string(1, byte))
                    << " in \"" << text << "\"";
            }
        }
    }
}

} // namespace
} // namespace kradin
