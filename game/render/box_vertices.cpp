/*
 * Holds the box's drawable squares and moves them as blocks slide. Build comes first: it sizes one
 * vertex array per side, six vertices a block, and fills in positions, white colour and each
 * block's share of the side pictures, then the hint box. Arrange and ApplySlide afterwards change
 * positions, while texture coordinates stay with their block, so a block carries its piece of
 * picture wherever it goes. A block has the same offset in all the side arrays, which lets one
 * index reach its squares on every side.
 */
#include "game/render/box_vertices.h"

namespace kradin {

namespace {

struct Point {
    float x;
    float y;
    float z;
};

// For each side, the cube corners of its square's six vertices: the triangles (top left,
// top right, bottom left) and (top right, bottom right, bottom left) seen from outside, with
// corners c0..c7 = (X0,Y1,Z0) (X1,Y1,Z0) (X0,Y0,Z0) (X1,Y0,Z0) (X0,Y1,Z1) (X1,Y1,Z1) (X0,Y0,Z1)
// (X1,Y0,Z1).
constexpr std::array<std::array<int, squareVertices>, SideCount> squareCorners = {{
    {0, 1, 2, 1, 3, 2},
    {1, 5, 3, 5, 7, 3},
    {5, 4, 7, 4, 6, 7},
    {4, 0, 6, 0, 2, 6},
    {4, 5, 0, 5, 1, 0},
    {2, 3, 6, 3, 7, 6},
}};

// The texture corners in the same order: 0 is left or top, 1 right or bottom.
constexpr std::array<std::array<int, 2>, squareVertices> textureCorners = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}}};

// The order must match the corner numbers in squareCorners. Read as bits, 1 in the index picks x1,
// 2 picks y0 and 4 picks z1: corner 5 is 4 + 1, so (x1, y1, z1).
std::array<Point, 8> CubeCorners(float x0, float x1, float y0, float y1, float z0, float z1) {
    return {{{x0, y1, z0},
             {x1, y1, z0},
             {x0, y0, z0},
             {x1, y0, z0},
             {x0, y1, z1},
             {x1, y1, z1},
             {x0, y0, z1},
             {x1, y0, z1}}};
}

// Writes positions alone, leaving colour and texture coordinates as they were, so Build can set
// the three in separate steps.
void PlaceSquare(PuzzleVertex* square, int side, const std::array<Point, 8>& corners) {
    for (int k = 0; k < squareVertices; ++k) {
        const Point& p = corners[squareCorners[side][k]];
        square[k].x = p.x;
        square[k].y = p.y;
        square[k].z = p.z;
    }
}

void TextureSquare(PuzzleVertex* square, float uLeft, float uRight, float vTop, float vBottom) {
    for (int k = 0; k < squareVertices; ++k) {
        square[k].u = textureCorners[k][0] == 0 ? uLeft : uRight;
        square[k].v = textureCorners[k][1] == 0 ? vTop : vBottom;
    }
}

} // namespace

// The two ends set the direction and step off at once, so neither is held for two steps: 100 goes
// to 99, falls to 0, then goes to 1 and climbs. A value that starts within 0 to 100 stays there.
void SpacePulse::Step() {
    if (value == 0) {
        rising = true;
        value = 1;
    } else if (value == 100) {
        rising = false;
        value = 99;
    } else {
        value += rising ? 1 : -1;
    }
}

// The added half rounds to the nearest byte: a value of 25 gives 63.75, hence 64 and the colour
// 0x40FFFFFF.
std::uint32_t SpacePulse::Colour() const {
    const float alpha = static_cast<float>(value) * 0.01f;
    std::uint32_t a = 0;
    if (alpha >= 1.0f) {
        a = 255;
    } else if (alpha > 0.0f) {
        a = static_cast<std::uint32_t>(alpha * 255.0f + 0.5f);
    }
    return a << 24 | 0xFFFFFFu;
}

void BoxVertices::Build(const BoxShell& solvedShell, const PuzzleGeometry& geometry) {
    blockCount_ = solvedShell.blockCount();
    const float cellSize = geometry.cellSize();
    for (auto& array : sides_) {
        // Texture coordinates start at zero, and stay so on the sides where the block has no home
        // tile.
        array.assign(static_cast<std::size_t>(blockCount_) * squareVertices,
                     PuzzleVertex{0.0f, 0.0f, 0.0f, opaqueWhite, 0.0f, 0.0f});
    }
    // Every block sits at the cube its home cells show; its squares face all six sides.
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = solvedShell.grid(side);
        // A side's picture spans 0 to 1 both ways, so with four columns, column 1 covers u from
        // 0.25 to 0.5.
        const float columnStep = 1.0f / static_cast<float>(grid.columns);
        const float rowStep = 1.0f / static_cast<float>(grid.rows);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                // Tiles are numbered six to a block, so the division finds the block: tile 13
                // belongs to block 2. A block with home tiles on several sides is met once for
                // each and placed again at the same cube.
                const std::int32_t block = grid.homeTiles[row * grid.columns + column] / 6;
                const Cubelet& cube = geometry.positionCube(block);
                const float x0 = geometry.CubeStart(0, cube.x);
                const float y0 = geometry.CubeStart(1, cube.y);
                const float z0 = geometry.CubeStart(2, cube.z);
                const auto corners =
                    CubeCorners(x0, x0 + cellSize, y0, y0 + cellSize, z0, z0 + cellSize);
                // All six squares are placed, not just this side's, because a slide exchanges the
                // block's positions in every side array.
                for (int face = 0; face < SideCount; ++face) {
                    PlaceSquare(&sides_[face][block * squareVertices], face, corners);
                }
                // A block shows its tile of this side's picture on this side only.
                TextureSquare(
                    &sides_[side][block * squareVertices], static_cast<float>(column) * columnStep,
                    static_cast<float>(column + 1) * columnStep, static_cast<float>(row) * rowStep,
                    static_cast<float>(row + 1) * rowStep);
            }
        }
    }
    const std::array<int, 3>& cubes = geometry.cubes();
    // Half the box's length along each axis, so the hint box is centred on the origin: three cubes
    // across give 1.5 cell sizes either way.
    const float hx = cellSize * static_cast<float>(cubes[0]) / 2.0f;
    const float hy = cellSize * static_cast<float>(cubes[1]) / 2.0f;
    const float hz = cellSize * static_cast<float>(cubes[2]) / 2.0f;
    const auto corners = CubeCorners(-hx, hx, -hy, hy, -hz, hz);
    for (int side = 0; side < SideCount; ++side) {
        PuzzleVertex* square = &hint_[side * squareVertices];
        for (int k = 0; k < squareVertices; ++k) {
            square[k].colour = opaqueWhite;
        }
        PlaceSquare(square, side, corners);
        TextureSquare(square, 0.0f, 1.0f, 0.0f, 1.0f);
    }
}

void BoxVertices::Arrange(std::span<const std::int32_t> stateVector) {
    for (auto& array : sides_) {
        // The copy keeps the home positions readable while the array is overwritten. For the state
        // {1, 0}, block 1 takes position 0 first; block 0 then needs block 1's old place, which
        // only the copy still has.
        const std::vector<PuzzleVertex> home = array;
        // A state shorter than the block count leaves the blocks it doesn't name where they are,
        // and surplus entries are ignored.
        for (std::size_t k = 0; k < stateVector.size() && k < home.size() / squareVertices; ++k) {
            const std::int32_t block = stateVector[k];
            if (block < 0 || block >= blockCount_) {
                continue;
            }
            for (int v = 0; v < squareVertices; ++v) {
                PuzzleVertex& target = array[block * squareVertices + v];
                const PuzzleVertex& source = home[k * squareVertices + v];
                target.x = source.x;
                target.y = source.y;
                target.z = source.z;
            }
        }
    }
}

void BoxVertices::SetSquareColour(std::int32_t block, std::uint32_t colour) {
    if (block < 0 || block >= blockCount_) {
        return;
    }
    for (auto& array : sides_) {
        for (int v = 0; v < squareVertices; ++v) {
            array[block * squareVertices + v].colour = colour;
        }
    }
}

// Both indices are checked before anything is written, so a bad one leaves colours and positions
// alone.
void BoxVertices::ApplySlide(std::int32_t spaceBlock, std::int32_t movedBlock) {
    if (movedBlock < 0 || movedBlock >= blockCount_ || spaceBlock < 0 ||
        spaceBlock >= blockCount_) {
        return;
    }
    SetSquareColour(spaceBlock, slidSpaceColour);
    for (auto& array : sides_) {
        // Vertex v is the same corner of the square in any block of one side's array, so swapping
        // vertex by vertex keeps the winding and the picture's upright position.
        for (int v = 0; v < squareVertices; ++v) {
            PuzzleVertex& space = array[spaceBlock * squareVertices + v];
            PuzzleVertex& moved = array[movedBlock * squareVertices + v];
            std::swap(space.x, moved.x);
            std::swap(space.y, moved.y);
            std::swap(space.z, moved.z);
        }
    }
}

} // namespace kradin
