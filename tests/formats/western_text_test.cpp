/*
 * Checks the two conversions between the one-byte Western code page and UTF-8. Utf8FromWestern
 * gives plain text, while WesternFromUtf8 returns a Result that holds either the bytes or the
 * reason for refusing. The tests go there and back, then through known pairs, then through text
 * that must be refused.
 */
#include "formats/western_text.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

TEST(WesternText, EveryByteHasACharacterAndComesBackFromIt) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) {
        // Where char is signed, the bytes from 128 up are negative here.
        everyByte.push_back(static_cast<char>(byte));
    }
    const Result<std::string> back = WesternFromUtf8(Utf8FromWestern(everyByte));
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(*back, everyByte);
}

TEST(WesternText, BytesAreTheCharactersOfTheWindowsCodePage) {
    const struct {
        const char* stored;
        const char* utf8;
    } cases[] = {
        {"Caf\xE9", "Café"}, {"\x80", "€"},
        {"\x8C\x9C", "Œœ"},  {"\x93q\x94 \x85", "“q” …"},
        {"\x9F\xFF", "Ÿÿ"},  {"\x81\x9D", "\u0081\u009D"}, // left undefined by the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromWestern(c.stored), c.utf8) << c.utf8;
        const Result<std::string> stored = WesternFromUtf8(c.utf8);
        ASSERT_TRUE(stored) << c.utf8 << ": " << stored.message();
        EXPECT_EQ(*stored, c.stored) << c.utf8;
    }
}

TEST(WesternText, RefusesWhatItCannotStoreAndSaysWhy) {
    const struct {
        const char* utf8;
        const char* reason;
    } cases[] = {
        {"Pi\xE7", "the text is not UTF-8"},           // a Latin-1 byte
        {"\xC0\xAF", "the text is not UTF-8"},         // overlong form of '/'
        {"\xED\xA0\x80", "the text is not UTF-8"},     // a surrogate
        {"\xF4\x90\x80\x80", "the text is not UTF-8"}, // past U+10FFFF
        {"\xE2\x82", "the text is not UTF-8"},         // cut short
        {"\u4E2D", "the character \"\u4E2D\" (U+4E2D) is not one of the Western code page"},
        {"\u0101", "(U+0101)"},
        {"\u0080", "(U+0080)"}, // a control the code page puts the Euro sign in place of
        {"\U0001F600", "(U+1F600)"},
    };
    for (const auto& c : cases) {
        // Sound text comes first, so a fault further on still has to refuse the whole string. The
        // reason is looked for as a part of the message, which lets the short entries check just
        // the code point.
        const Result<std::string> stored = WesternFromUtf8(std::string("ok ") + c.utf8);
        ASSERT_FALSE(stored) << c.reason;
        EXPECT_NE(stored.message().find(c.reason), std::string::npos) << stored.message();
    }
}

} // namespace
} // namespace kradin
