#pragma once

#include <cstdint>

namespace kradin {

// A picture's size as its header claims it, before anything is allocated for its pixels; wide
// enough for any value a header can hold.
struct HeaderSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

} // namespace kradin
