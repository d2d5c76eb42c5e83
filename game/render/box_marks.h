#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/view_orientation.h"
#include "platform/gpu/device.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kradin {

// What is drawn over the box to help the player see it (the space's outline, the arrows of the
// keys that move the blocks beside it, the tiles' home numbers), found anew each frame from the
// box's own view, in back-buffer pixels.

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A cell's outward square as the screen shows it: its corners at the top left, top right, bottom
// right and bottom left of the side's picture.
struct CellOnScreen {
    std::array<ScreenPoint, 4> corners{};

    ScreenPoint Centre() const;
    // Whether the square turns its picture towards the eye: its corners run clockwise on the
    // screen.
    bool Facing() const;
    // The shorter of the two lines through the centre between opposite edges, in pixels.
    float Size() const;
    // From the centre to the middle of the edge the side's grid goes towards in `direction`.
    ScreenPoint Towards(SlideDirection direction) const;
};

// Where a cell (row by row) of a side is drawn through world x view x projection in the box's
// viewport.
CellOnScreen ProjectCell(const BoxShell& shell, const PuzzleGeometry& geometry, int side, int cell,
                         const Matrix& worldViewProjection, const gpu::Viewport& box);

// The block beside the space on the facing side that a movement key moves, and the way the
// arrow on it points: as the key does on the side's grid.
struct KeyArrow {
    int cell = 0;
    SlideDirection direction = SlideDirection::SpaceUp;
    bool operator==(const KeyArrow&) const = default;
};
// One for each movement key that moves a block; none when the space is not on the facing side.
std::vector<KeyArrow> SpaceKeyArrows(const BoxShell& shell, const ViewSides& view, bool moveSpace);

// A tile of a side with the number (from 1, row by row) of the side's cell it belongs in, and
// whether it is there.
struct TileNumber {
    int cell = 0;
    int number = 0;
    bool atHome = false;
    bool operator==(const TileNumber&) const = default;
};
// The side's tiles, in cell order: every block on it that carries a tile of it, the space left
// out.
void FindTileNumbers(const BoxShell& shell, int side, std::vector<TileNumber>& numbers);

// A pre-transformed, coloured vertex of the shapes drawn over the box.
struct MarkVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t colour;
};
static_assert(sizeof(MarkVertex) == 20);
inline constexpr std::uint32_t markFormat = gpu::XyzRhw | gpu::Diffuse;

// The marks' bright yellow, and the dark border that keeps it apart from any picture.
inline constexpr std::uint32_t markColour = 0xFFFFE040;
inline constexpr std::uint32_t markBorderColour = 0xB0000000;

// Triangles of the marks, added to a list.
// A band along the square's edges, from `inside` pixels within them to `outside` beyond.
void AddOutline(std::vector<MarkVertex>& triangles, const CellOnScreen& cell, float inside,
                float outside, std::uint32_t colour);
// An arrow in the square's plane on the half of it towards one edge, pointing there, `scale`
// times the ordinary size.
void AddArrow(std::vector<MarkVertex>& triangles, const CellOnScreen& cell,
              SlideDirection direction, float scale, std::uint32_t colour);
// A rectangle of the screen.
void AddRectangle(std::vector<MarkVertex>& triangles, float left, float top, float right,
                  float bottom, std::uint32_t colour);

// Draws the triangles untextured, blended by their colours' alpha, over everything, in the
// device's viewport; states put back afterwards.
void DrawMarks(gpu::Device& device, const std::vector<MarkVertex>& triangles);

} // namespace kradin
