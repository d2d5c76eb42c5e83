#pragma once

#include "platform/font/font.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace kradin::test {

inline const std::filesystem::path TitleFace = KRADIN_TITLE_FACE;

// Loads a face that the set-up installs; the test stops when it is not there.
inline Font LoadFace(const std::filesystem::path& file, int height) {
    FontResult result = Font::Load(file, SubstituteFacePath, height);
    if (!result) {
        throw std::runtime_error(result.message());
    }
    return std::move(*result);
}

// The union of the quads' screen rectangles.
inline TextRect InkBox(const std::vector<GlyphQuad>& quads) {
    TextRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const GlyphQuad& quad : quads) {
        box = {std::min(box.left, quad.screen.left), std::min(box.top, quad.screen.top),
               std::max(box.right, quad.screen.right), std::max(box.bottom, quad.screen.bottom)};
    }
    return box;
}

} // namespace kradin::test
