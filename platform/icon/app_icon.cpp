#include "platform/icon/app_icon.h"

#include <algorithm>
#include <cmath>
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

// A colour as SVG writes it.
std::string Hex(const Colour& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
    return text;
}

// The puzzle file's sheet, in shares of the icon's side: a page narrower than it is tall, whose
// top right corner is folded over, and the programs' icon on it below the fold.
struct Point {
    double x, y;
};
constexpr double sheetLeft = 0.14;
constexpr double sheetRight = 0.86;
constexpr double sheetTop = 0.04;
constexpr double sheetBottom = 0.96;
constexpr double foldSide = 0.22;
constexpr double emblemLeft = 0.22;
constexpr double emblemTop = 0.34;
constexpr double emblemSide = 0.56;
constexpr Colour paper = {246, 246, 242, 255};
constexpr Colour foldPaper = {214, 214, 208, 255};
constexpr Colour edge = {120, 120, 116, 255};

// The sheet with its corner cut, and the fold lying over the cut; both convex, listed clockwise.
const std::vector<Point> sheetOutline = {{sheetLeft, sheetTop},
                                         {sheetRight - foldSide, sheetTop},
                                         {sheetRight, sheetTop + foldSide},
                                         {sheetRight, sheetBottom},
                                         {sheetLeft, sheetBottom}};
const std::vector<Point> foldOutline = {{sheetRight - foldSide, sheetTop},
                                        {sheetRight, sheetTop + foldSide},
                                        {sheetRight - foldSide, sheetTop + foldSide}};

// How far a point lies inside a convex outline listed clockwise (y down), negative outside.
double Inside(const std::vector<Point>& outline, Point p) {
    double inside = 1e9;
    for (std::size_t at = 0; at < outline.size(); ++at) {
        const Point& from = outline[at];
        const Point& to = outline[(at + 1) % outline.size()];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        inside = std::min(
            inside, ((to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x)) / length);
    }
    return inside;
}

// Fills an outline given in shares of the picture's side, with an edge one pixel wide.
void FillOutline(Picture& picture, const std::vector<Point>& outline, const Colour& fill) {
    const double side = picture.width;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double inside = Inside(outline, {(x + 0.5) / side, (y + 0.5) / side}) * side;
            if (inside > 0) {
                const Colour& colour = inside < 1 ? edge : fill;
                const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
                std::copy(colour.begin(), colour.end(), picture.pixels.begin() + at);
            }
        }
    }
}

std::string SvgPolygon(const std::vector<Point>& outline, const Colour& fill) {
    std::string points;
    for (const Point& p : outline) {
        points += (points.empty() ? "" : " ") + std::to_string(std::lround(p.x * scalableSize)) +
                  "," + std::to_string(std::lround(p.y * scalableSize));
    }
    return "  <polygon points=\"" + points + "\" fill=\"" + Hex(fill) + "\" stroke=\"" + Hex(edge) +
           "\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n";
}

std::string SvgTiles(const std::vector<Tile>& tiles) {
    std::string svg;
    for (const Tile& tile : tiles) {
        svg += "  <rect x=\"" + std::to_string(tile.left) + "\" y=\"" + std::to_string(tile.top) +
               "\" width=\"" + std::to_string(tile.side) + "\" height=\"" +
               std::to_string(tile.side) + "\" fill=\"" + Hex(tile.colour) + "\"/>\n";
    }
    return svg;
}

// A square picture of `size` pixels a side, wholly transparent: what every icon is drawn on.
Picture ClearSquare(int size) {
    Picture picture;
    picture.width = size;
    picture.height = size;
    picture.hasAlpha = true;
    picture.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    return picture;
}

std::string SvgStart() {
    const std::string size = std::to_string(scalableSize);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
           "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
}

} // namespace

Picture AppIcon(int size) {
    size = std::max(size, 1);
    Picture picture = ClearSquare(size);
    for (const Tile& tile : Tiles(size)) {
        FillSquare(picture, tile);
    }
    return picture;
}

std::string ScalableAppIcon() {
    return SvgStart() + SvgTiles(Tiles(scalableSize)) + "</svg>\n";
}

Picture PuzzleFileIcon(int size) {
    size = std::max(size, 1);
    Picture picture = ClearSquare(size);
    FillOutline(picture, sheetOutline, paper);
    FillOutline(picture, foldOutline, foldPaper);
    const int emblemPixels = static_cast<int>(std::lround(emblemSide * size));
    const int left = static_cast<int>(std::lround(emblemLeft * size));
    const int top = static_cast<int>(std::lround(emblemTop * size));
    for (Tile tile : Tiles(emblemPixels)) {
        tile.left += left;
        tile.top += top;
        FillSquare(picture, tile);
    }
    return picture;
}

std::string ScalablePuzzleFileIcon() {
    const double scale = emblemSide;
    char placed[96];
    std::snprintf(placed, sizeof placed, "  <g transform=\"translate(%ld %ld) scale(%g)\">\n",
                  std::lround(emblemLeft * scalableSize), std::lround(emblemTop * scalableSize),
                  scale);
    return SvgStart() + SvgPolygon(sheetOutline, paper) + SvgPolygon(foldOutline, foldPaper) +
           placed + SvgTiles(Tiles(scalableSize)) + "  </g>\n</svg>\n";
}

} // namespace kradin
