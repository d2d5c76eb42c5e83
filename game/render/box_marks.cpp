/*
 * Builds the flat marks laid over the drawn box, such as outlines, arrows and rectangles, as
 * coloured triangles in screen pixels. ProjectCell turns a cell number into its four corners on
 * the screen, and the outline and arrow shapes are measured from those corners, so they follow the
 * box's turn and perspective. SpaceKeyArrows and FindTileNumbers read the puzzle state and answer
 * in cell numbers, which can be projected the same way. The Add functions only append to the
 * caller's list; nothing reaches the device until DrawMarks, and the list's order is the painting
 * order.
 */
#include "game/render/box_marks.h"

#include <algorithm>
#include <cmath>

namespace kradin {

namespace {

constexpr std::array<GameCommand, 4> moveCommands = {GameCommand::MoveUp, GameCommand::MoveDown,
                                                     GameCommand::MoveLeft, GameCommand::MoveRight};

// For each side, the cube corners at the top left, top right, bottom right and bottom left of
// its picture, seen from outside, with corners c0..c7 = (X0,Y1,Z0) (X1,Y1,Z0) (X0,Y0,Z0)
// (X1,Y0,Z0) (X0,Y1,Z1) (X1,Y1,Z1) (X0,Y0,Z1) (X1,Y0,Z1), as the box's squares have them.
constexpr std::array<std::array<int, 4>, SideCount> pictureCorners = {{
    {0, 1, 3, 2},
    {1, 5, 7, 3},
    {5, 4, 6, 7},
    {4, 0, 2, 6},
    {4, 5, 1, 0},
    {2, 3, 7, 6},
}};

ScreenPoint Middle(ScreenPoint a, ScreenPoint b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

ScreenPoint Minus(ScreenPoint a, ScreenPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// a + s b
ScreenPoint Along(ScreenPoint a, ScreenPoint b, float s) {
    return {a.x + s * b.x, a.y + s * b.y};
}

float Length(ScreenPoint a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// A slide is named by the way the space goes; the block it swaps with goes the opposite way.
SlideDirection Opposite(SlideDirection direction) {
    switch (direction) {
    case SlideDirection::SpaceUp:
        return SlideDirection::SpaceDown;
    case SlideDirection::SpaceDown:
        return SlideDirection::SpaceUp;
    case SlideDirection::SpaceLeft:
        return SlideDirection::SpaceRight;
    case SlideDirection::SpaceRight:
        return SlideDirection::SpaceLeft;
    }
    return direction;
}

bool Vertical(SlideDirection direction) {
    return direction == SlideDirection::SpaceUp || direction == SlideDirection::SpaceDown;
}

void AddTriangle(std::vector<MarkVertex>& triangles, ScreenPoint a, ScreenPoint b, ScreenPoint c,
                 std::uint32_t colour) {
    for (const ScreenPoint p : {a, b, c}) {
        triangles.push_back({p.x, p.y, 0.0f, 1.0f, colour});
    }
}

// The corners must run round the edge in order, either way, since the quad is split along the
// diagonal from corner 0 to corner 2; a crossed order would not fill it.
void AddQuad(std::vector<MarkVertex>& triangles, const std::array<ScreenPoint, 4>& corners,
             std::uint32_t colour) {
    AddTriangle(triangles, corners[0], corners[1], corners[2], colour);
    AddTriangle(triangles, corners[0], corners[2], corners[3], colour);
}

} // namespace

ScreenPoint CellOnScreen::Centre() const {
    // This is the mean of the four corners. Under perspective the two diagonals need not share a
    // midpoint, so both are used.
    return Middle(Middle(corners[0], corners[2]), Middle(corners[1], corners[3]));
}

// Sums the cross products of successive corners, which gives twice the signed area. The corners
// run clockwise seen from outside the box, so a side turned away runs the other way and gives a
// negative sum. A 10 x 10 square from (0, 0) gives 200 when facing; a cell seen edge-on gives 0
// and does not count as facing.
bool CellOnScreen::Facing() const {
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ScreenPoint a = corners[i];
        const ScreenPoint b = corners[(i + 1) % corners.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // The screen's y runs down, so clockwise is positive.
    return twiceArea > 0.0f;
}

float CellOnScreen::Size() const {
    // Towards gives half an extent, hence the doubling: a 40 x 30 cell has size 30. Up and left
    // are enough, because down and right are their exact negatives when measured from the mean of
    // the corners.
    return 2.0f * std::min(Length(Towards(SlideDirection::SpaceUp)),
                           Length(Towards(SlideDirection::SpaceLeft)));
}

// The vector from the centre to the middle of one edge, so its length is half a cell. Directions
// are those of the side's own picture: on a turned box SpaceUp may point sideways on the screen.
ScreenPoint CellOnScreen::Towards(SlideDirection direction) const {
    const auto [topLeft, topRight, bottomRight, bottomLeft] = corners;
    const ScreenPoint centre = Centre();
    switch (direction) {
    case SlideDirection::SpaceUp:
        return Minus(Middle(topLeft, topRight), centre);
    case SlideDirection::SpaceDown:
        return Minus(Middle(bottomLeft, bottomRight), centre);
    case SlideDirection::SpaceLeft:
        return Minus(Middle(topLeft, bottomLeft), centre);
    case SlideDirection::SpaceRight:
        return Minus(Middle(topRight, bottomRight), centre);
    }
    return {};
}

CellOnScreen ProjectCell(const BoxShell& shell, const PuzzleGeometry& geometry, int side, int cell,
                         const Matrix& worldViewProjection, const gpu::Viewport& box) {
    const int columns = shell.grid(side).columns;
    const Cubelet cube = shell.CellCubelet(side, cell / columns, cell % columns);
    const float size = geometry.cellSize();
    const float x0 = geometry.CubeStart(0, cube.x);
    const float y0 = geometry.CubeStart(1, cube.y);
    const float z0 = geometry.CubeStart(2, cube.z);
    const float x1 = x0 + size;
    const float y1 = y0 + size;
    const float z1 = z0 + size;
    // The order must be that of c0 to c7 above, as pictureCorners indexes into it.
    const std::array<Vec3, 8> cubeCorners = {{{x0, y1, z0},
                                              {x1, y1, z0},
                                              {x0, y0, z0},
                                              {x1, y0, z0},
                                              {x0, y1, z1},
                                              {x1, y1, z1},
                                              {x0, y0, z1},
                                              {x1, y0, z1}}};
    CellOnScreen onScreen;
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 ndc = Vec3TransformCoord(
            cubeCorners[static_cast<std::size_t>(pictureCorners[side][k])], worldViewProjection);
        // Maps -1..1 to the viewport, with y turned over because screen y runs down. With box.x
        // 100 and width 800, ndc.x 0.5 lands at 100 + 0.75 x 800 = 700.
        onScreen.corners[k] = {
            static_cast<float>(box.x) + (ndc.x + 1.0f) / 2.0f * static_cast<float>(box.width),
            static_cast<float>(box.y) + (1.0f - ndc.y) / 2.0f * static_cast<float>(box.height)};
    }
    return onScreen;
}

// Gives an arrow for each move command that has a neighbouring cell in the front side's grid, and
// none at all when that side does not hold the space. In both modes the arrow sits on the cell
// next to the space. On a 3 x 3 grid with the top side up and the space in cell 4, MoveUp marks
// cell 1 when the space moves, and cell 7, still pointing up, when blocks move.
std::vector<KeyArrow> SpaceKeyArrows(const BoxShell& shell, const ViewSides& view, bool moveSpace) {
    std::vector<KeyArrow> arrows;
    const int side = view.frontSide;
    const int space = shell.FindSpace(side);
    if (space < 0) {
        return arrows;
    }
    const SideGrid& grid = shell.grid(side);
    for (const GameCommand command : moveCommands) {
        const auto slide = CommandToSlide(command, side, view.upSide, moveSpace);
        if (!slide) {
            continue;
        }
        int row = space / grid.columns;
        int column = space % grid.columns;
        row += *slide == SlideDirection::SpaceUp ? -1 : *slide == SlideDirection::SpaceDown ? 1 : 0;
        column += *slide == SlideDirection::SpaceLeft    ? -1
                  : *slide == SlideDirection::SpaceRight ? 1
                                                         : 0;
        // Row and column are checked apart because a cell number alone would wrap: left of cell 3
        // in a 3-column grid would pass as cell 2, the end of the row above.
        if (row < 0 || row >= grid.rows || column < 0 || column >= grid.columns) {
            continue;
        }
        // Moving the space, the key points where the space goes; moving blocks, where the block
        // goes, into the space.
        arrows.push_back({row * grid.columns + column, moveSpace ? *slide : Opposite(*slide)});
    }
    return arrows;
}

void FindTileNumbers(const BoxShell& shell, int side, std::vector<TileNumber>& numbers) {
    numbers.clear();
    const SideGrid& grid = shell.grid(side);
    const auto cells = static_cast<int>(grid.cells.size());
    for (int cell = 0; cell < cells; ++cell) {
        const std::int32_t block = grid.cells[static_cast<std::size_t>(cell)];
        if (block == shell.spaceBlock()) {
            continue;
        }
        const std::int32_t tile = TileId(block, side);
        for (int home = 0; home < cells; ++home) {
            if (grid.homeTiles[static_cast<std::size_t>(home)] == tile) {
                // The number is the home cell counted from 1: a tile in cell 0 whose home is cell
                // 4 gives {0, 5, false}. A tile not found among this side's home tiles gets no
                // entry.
                numbers.push_back({cell, home + 1, home == cell});
                break;
            }
        }
    }
}

void AddOutline(std::vector<MarkVertex>& triangles, const CellOnScreen& cell, float inside,
                float outside, std::uint32_t colour) {
    const ScreenPoint centre = cell.Centre();
    std::array<ScreenPoint, 4> inner;
    std::array<ScreenPoint, 4> outer;
    for (std::size_t k = 0; k < 4; ++k) {
        const ScreenPoint diagonal = Minus(cell.corners[k], centre);
        const float length = Length(diagonal);
        // Along the diagonal, so that a square's edges move by the given pixels.
        const float perPixel = length > 0.0f ? std::sqrt(2.0f) / length : 0.0f;
        inner[k] = Along(cell.corners[k], diagonal, -inside * perPixel);
        outer[k] = Along(cell.corners[k], diagonal, outside * perPixel);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t next = (k + 1) % 4;
        AddQuad(triangles, {outer[k], outer[next], inner[next], inner[k]}, colour);
    }
}

void AddArrow(std::vector<MarkVertex>& triangles, const CellOnScreen& cell,
              SlideDirection direction, float scale, std::uint32_t colour) {
    // In half cells, about a point between the centre and the edge it points at, which leaves
    // the centre to a tile number; that point lies on the edges of both parts, so that a larger
    // arrow holds a smaller one.
    const ScreenPoint ahead = cell.Towards(direction);
    const ScreenPoint aside =
        cell.Towards(Vertical(direction) ? SlideDirection::SpaceRight : SlideDirection::SpaceDown);
    const ScreenPoint middle = Along(cell.Centre(), ahead, 0.55f);
    // At scale 1 the tip is at 0.55 + 0.6 x 0.7 = 0.97 of the way to the edge and the tail at
    // 0.13. A scale above about 1.07 carries the tip out of the cell.
    const float size = 0.7f * scale;
    AddTriangle(triangles, Along(middle, ahead, 0.6f * size), Along(middle, aside, 0.5f * size),
                Along(middle, aside, -0.5f * size), colour);
    const ScreenPoint back = Along(middle, ahead, -0.6f * size);
    AddQuad(triangles,
            {Along(middle, aside, 0.2f * size), Along(back, aside, 0.2f * size),
             Along(back, aside, -0.2f * size), Along(middle, aside, -0.2f * size)},
            colour);
}

void AddRectangle(std::vector<MarkVertex>& triangles, float left, float top, float right,
                  float bottom, std::uint32_t colour) {
    AddQuad(triangles, {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, colour);
}

void DrawMarks(gpu::Device& device, const std::vector<MarkVertex>& triangles) {
    if (triangles.empty()) {
        return;
    }
    // Saved before the first change and restored after the draw, so that the settings below do not
    // leak into later drawing.
    const gpu::Device::StateSnapshot saved = device.SaveState();
    device.SetTexture(nullptr);
    device.SetAlphaBlendEnable(true);
    // Without the depth test the marks are not hidden by the box, and later triangles cover
    // earlier ones, so a larger arrow meant as a border must be added before the smaller one.
    device.SetZEnable(false);
    // The winding of an arrow depends on its direction: up and right run one way, down and left
    // the other. Culling would drop one pair.
    device.SetCullCounterClockwise(false);
    device.SetColorArg1(gpu::ColorArg::Diffuse);
    device.SetColorOp(gpu::ColorOp::SelectArg1);
    device.SetAlphaOp(gpu::AlphaOp::BlendDiffuseAlpha);
    device.DrawPrimitiveUp(gpu::PrimitiveType::TriangleList, static_cast<int>(triangles.size() / 3),
                           triangles.data(), markFormat);
    device.RestoreState(saved);
}

} // namespace kradin
