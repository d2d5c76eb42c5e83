/*
 * Builds one tiled icon in two forms, RGBA pixels and SVG text. Both take their squares from the
 * same layout function, which works out position, side and colour for a given size, so a change
 * there reaches both. The pixel form copies each square into a cleared picture, while the text
 * form writes one rect element per square.
 */
#include "platform/icon/app_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kradin {

namespace {

constexpr int tilesPerSide = 3;
// The size the scalable icon is drawn at, in its own units.
constexpr int scalableSize = 256;

using Colour = std::array<std::uint8_t, 4>;

std::uint8_t Blend(int from, int to, int step, int steps) {
    // Multiplying before dividing keeps the precision, and signed arithmetic lets a channel fall:
    // 200 to 40 at step 1 of 4 gives 160.
    return static_cast<std::uint8_t>(from + (to - from) * step / steps);
}

// The tiles shade from blue at the top left to amber at the bottom right, like one picture.
Colour TileColour(int row, int column) {
    // Steps run from 0 to 4, but step 4 is the space, so the last colour drawn is step 3: 190,
    // 142, 80.
    constexpr int steps = 2 * (tilesPerSide - 1);
    const int step = row + column;
    return {Blend(40, 240, step, steps), Blend(90, 160, step, steps), Blend(200, 40, step, steps),
            255};
}

struct Tile {
    int left, top, side;
    Colour colour;
};

// The tiles of the icon drawn `size` pixels square: all but the bottom right one, the space.
std::vector<Tile> Tiles(int size) {
    // At 16 pixels the cell is 5, the gap 1 and the margin 0, so squares of side 4 start at 0, 5
    // and 10. Below 6 pixels the side is zero or less and nothing gets filled.
    const int cell = size / tilesPerSide;
    const int gap = size >= 32 ? 2 : 1;
    const int margin = (size - cell * tilesPerSide) / 2;
    std::vector<Tile> tiles;
    for (int row = 0; row < tilesPerSide; ++row) {
        for (int column = 0; column < tilesPerSide; ++column) {
            const bool space = row == tilesPerSide - 1 && column == tilesPerSide - 1;
            if (!space) {
                tiles.push_back({margin + column * cell + gap / 2, margin + row * cell + gap / 2,
                                 cell - gap, TileColour(row, column)});
            }
        }
    }
    return tiles;
}

void FillSquare(Picture& picture, const Tile& tile) {
    for (int y = tile.top; y < tile.top + tile.side; ++y) {
        for (int x = tile.left; x < tile.left + tile.side; ++x) {
            // Nothing is clipped, so the tile must lie inside the picture.
            const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            std::copy(tile.colour.begin(), tile.colour.end(), picture.pixels.begin() + at);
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
    // Zero alpha keeps the gaps, margin and space transparent.
    picture.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    for (const Tile& tile : Tiles(size)) {
        FillSquare(picture, tile);
    }
    return picture;
}

std::string ScalableAppIcon() {
    const std::string size = std::to_string(scalableSize);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" +
                      size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    for (const Tile& tile : Tiles(scalableSize)) {
        // Holds the hash, six hex digits and the terminator.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", tile.colour[0], tile.colour[1],
                      tile.colour[2]);
        svg += "  <rect x=\"" + std::to_string(tile.left) + "\" y=\"" + std::to_string(tile.top) +
               "\" width=\"" + std::to_string(tile.side) + "\" height=\"" +
               std::to_string(tile.side) + "\" fill=\"" + colour + "\"/>\n";
    }
    return svg + "</svg>\n";
}

} // namespace kradin
