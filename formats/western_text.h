#pragma once

#include "platform/result/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace kradin {

// Puzzle texts are single bytes of the Western Windows code page (1252), as the game and the
// editor store them. The five bytes the code page leaves undefined stand for the Latin-1 controls
// of the same value, so that every byte has a character and comes back as it went.
char32_t WesternCharacter(unsigned char byte);
// The byte of a character, or nothing when the code page has none for it.
std::optional<char> WesternByte(char32_t character);

std::string Utf8FromWestern(std::string_view western);

// The stored form of a UTF-8 text; refused, naming the character, when the text is not UTF-8 or
// holds a character the code page has no byte for.
Result<std::string> WesternFromUtf8(std::string_view utf8);

} // namespace kradin
