#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace kradin::test {

// A little-endian int32 of a file image, read or written in place.
inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

} // namespace kradin::test
