#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kradin {

// The text of a fixed-size field as stored: up to its first zero byte, or the whole field when
// it holds none, so that reading never runs past the field.
inline std::string_view FieldText(const char* field, std::size_t fieldSize) {
    const void* end = std::memchr(field, 0, fieldSize);
    const std::size_t length =
        end == nullptr ? fieldSize
                       : static_cast<std::size_t>(static_cast<const char*>(end) - field);
    return {field, length};
}

template <std::size_t N> std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// Whether the field holds the zero byte that ends its text.
template <std::size_t N> bool FieldEnded(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

} // namespace kradin
