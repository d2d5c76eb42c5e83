#include "platform/icon/app_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kradin {

namespace {

constexpr int tilesPerSide = 3;

std::uint8_t Blend(int from, int to, int step, int steps) {
    return static_cast<std::uint8_t>(from + (to - from) * step / steps);
}

// The tiles shade from blue at the top left to amber at the bottom right, like one picture.
std::array<std::uint8_t, 4> TileColour(int row, int column) {
    constexpr int steps = 2 * (tilesPerSide - 1);
    const int step = row + column;
    return {Blend(40, 240, step, steps), Blend(90, 160, step, steps), Blend(200, 40, step, steps),
            255};
}

void FillSquare(Picture& picture, int left, int top, int side,
                const std::array<std::uint8_t, 4>& colour) {
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            std::copy(colour.begin(), colour.end(), picture.pixels.begin() + at);
        }
    }
}

} // namespace

Picture AppIcon(int size) {
    size = std::max(size, 1);
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.hasAlpha = true;
    picture.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    const int cell = size / tilesPerSide;
    const int gap = size >= 32 ? 2 : 1;
    const int margin = (size - cell * tilesPerSide) / 2;
    for (int row = 0; row < tilesPerSide; ++row) {
        for (int column = 0; column < tilesPerSide; ++column) {
            const bool space = row == tilesPerSide - 1 && column == tilesPerSide - 1;
            if (!space) {
                FillSquare(picture, margin + column * cell + gap / 2, margin + row * cell + gap / 2,
                           cell - gap, TileColour(row, column));
            }
        }
    }
    return picture;
}

} // namespace kradin
