/*
 * Packs glyph bitmaps into one image, left to right on shelves stacked downwards. Insert starts a
 * new shelf when the current one is full, grows the image when needed and raises the version at
 * each insertion, which marks earlier copies as out of date.
 */
#include "platform/font/font.h"

#include <algorithm>
#include <cstring>

namespace kradin {

namespace {

// Empty pixels around every glyph, so that linear filtering never picks up a neighbour.
constexpr int GlyphGap = 1;

} // namespace

GlyphAtlas::GlyphAtlas(int width) : width_(std::max(width, 1)) {}

std::array<int, 2> GlyphAtlas::Insert(int width, int height, const std::uint8_t* rows, int pitch) {
    width = std::min(width, width_ - GlyphGap);
    if (shelfX_ + width + GlyphGap > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    const int x = shelfX_ + GlyphGap;
    const int y = shelfY_ + GlyphGap;
    shelfX_ = x + width;
    shelfHeight_ = std::max(shelfHeight_, height + GlyphGap);

    const int needed = shelfY_ + shelfHeight_ + GlyphGap;
    if (needed > height_) {
        // Only the height grows, so stored pixels keep their coordinates; doubling keeps resizes
        // rare.
        height_ = std::max(needed, 2 * height_);
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * width_ + x],
                    rows + static_cast<std::ptrdiff_t>(row) * pitch, width);
    }
    ++version_;
    return {x, y};
}

} // namespace kradin
