/*
 * Converts text between the single-byte form puzzle texts are stored in and UTF-8, passing one
 * code point at a time between the two. Going to UTF-8, each byte is looked up and encoded, and no
 * byte can fail. Coming back, each sequence is decoded strictly and then mapped to its byte, and
 * the first one that is malformed or has no byte refuses the whole text. Both directions use the
 * same table, so a byte turned into UTF-8 comes back as itself.
 */
#include "formats/western_text.h"

#include "platform/i18n/translation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace kradin {
namespace {

// The characters of bytes 0x80 to 0x9F; every other byte is the character of its own value.
constexpr char32_t firstHighByte = 0x80;
// WesternByte searches this table backwards, so the entries must stay distinct: a repeated
// character would come back as the first byte that holds it.
constexpr std::array<char32_t, 32> highCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Does not check the range: callers pass table characters or ones NextCharacter has accepted.
// 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& text, char32_t character) {
    const auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | character >> 6);
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | character >> 12);
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | character >> 18);
        put(0x80 | (character >> 12 & 0x3F));
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

struct Utf8Lead {
    unsigned char mask, value; // the lead byte's marker bits
    std::size_t length;
    char32_t smallest; // below it the sequence is an overlong form
};
// A byte fits one row at most. Continuation bytes (0x80 to 0xBF) and 0xF8 upwards fit none, so
// they cannot start a character.
constexpr Utf8Lead utf8Leads[] = {
    {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// The character that starts at `at`, which then moves past it; nothing when the bytes there are
// not UTF-8.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
    // `at` must be below the text's size, which the loop in WesternFromUtf8 ensures.
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto* kind = std::find_if(std::begin(utf8Leads), std::end(utf8Leads),
                                    [&](const Utf8Lead& k) { return (lead & k.mask) == k.value; });
    // The end check has to come first, as `kind` may not be read there. The length check keeps the
    // loop below inside the text.
    if (kind == std::end(utf8Leads) || text.size() - at < kind->length) {
        return std::nullopt;
    }
    char32_t character = lead & static_cast<unsigned char>(~kind->mask);
    for (std::size_t i = 1; i < kind->length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        character = character << 6 | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // C0 80 decodes to 0, below the 0x80 of its row, and is refused; F4 90 80 80 gives 0x110000,
    // above the last code point.
    if (character < kind->smallest || character > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    at += kind->length;
    return character;
}

std::string Unplaceable(char32_t character) {
    std::string shown;
    AppendUtf8(shown, character);
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character));
    return Filled(Translate("the character \"%s\" (%s) is not one of the Western code page "
                            "(Windows-1252) that puzzle texts are stored in"),
                  {shown, codePoint});
}

} // namespace

char32_t WesternCharacter(unsigned char byte) {
    const bool high = byte >= firstHighByte && byte < firstHighByte + highCharacters.size();
    return high ? highCharacters[byte - firstHighByte] : byte;
}

std::optional<char> WesternByte(char32_t character) {
    // Characters 0x80 to 0x9F must go through the table: 0x81 is found there and keeps its value,
    // while 0x80 is absent and has no byte.
    if (character < firstHighByte || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    const auto found = std::find(highCharacters.begin(), highCharacters.end(), character);
    if (found == highCharacters.end()) {
        return std::nullopt;
    }
    return static_cast<char>(firstHighByte + (found - highCharacters.begin()));
}

std::string Utf8FromWestern(std::string_view western) {
    std::string text;
    for (const char byte : western) {
        AppendUtf8(text, WesternCharacter(static_cast<unsigned char>(byte)));
    }
    return text;
}

Result<std::string> WesternFromUtf8(std::string_view utf8) {
    std::string western;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto character = NextCharacter(utf8, at);
        if (!character) {
            return Failure{Fault::Refused, Translate("the text is not UTF-8")};
        }
        const auto byte = WesternByte(*character);
        if (!byte) {
            return Failure{Fault::Refused, Unplaceable(*character)};
        }
        western.push_back(*byte);
    }
    return western;
}

} // namespace kradin
