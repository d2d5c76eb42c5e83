#pragma once

#include "game/puzzle/box_shell.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kradin {

// A vertex of the box: position, colour (ARGB) and texture coordinates into one side picture.
struct PuzzleVertex {
    float x;
    float y;
    float z;
    std::uint32_t colour;
    float u;
    float v;
};
static_assert(sizeof(PuzzleVertex) == 24);

inline constexpr int squareVertices = 6;
inline constexpr float cubeletGap = 0.01f;
inline constexpr std::uint32_t opaqueWhite = 0xFFFFFFFF;
// The space's colour right after a slide.
inline constexpr std::uint32_t slidSpaceColour = 0xBFFFFFFF;

// Each side's axis (x 0, y 1, z 2) and whether its squares face the axis' positive end.
struct SideAxis {
    int axis;
    bool positive;
};
inline constexpr std::array<SideAxis, SideCount> sideAxes = {
    {{2, false}, {0, true}, {2, true}, {0, false}, {1, true}, {1, false}}};

// The space's alpha in hundredths and which way it is going; it runs on from game to game.
struct SpacePulse {
    int value = 100;
    bool rising = false;
};

// The box as small cubes with gaps: for every side picture, an array holding each block's square
// that faces that side (block b's square is vertices 6b..6b+5), and the hint box showing the six
// whole pictures. A slide exchanges two blocks' squares; nothing is ever rebuilt during play.
class PuzzleGeometry {
public:
    // Every block at its home cube with the tiles of its home sides, and the hint box; the
    // space's pulse goes on from `pulse`.
    void Build(const BoxShell& solvedShell, SpacePulse pulse = {});
    // Puts block stateVector[k] where home position k's square is, for every k; the arrays must
    // hold the home layout (just built).
    void Arrange(std::span<const std::int32_t> stateVector);
    // The moved block takes the space's place and the space the moved block's; the space shows
    // translucent.
    void ApplySlide(std::int32_t spaceBlock, std::int32_t movedBlock);
    // One step of the space's pulse: its alpha runs from 1 to 0 and back over 200 frames.
    void PulseSpace(std::int32_t spaceBlock);

    float cellSize() const { return cellSize_; }
    std::int32_t blockCount() const { return blockCount_; }
    // The box's cubes along x, y and z.
    const std::array<int, 3>& cubes() const { return cubes_; }
    // Positions are the blocks' home cubes (position k is block k's home); where a block is now.
    std::int32_t position(std::int32_t block) const { return positions_[block]; }
    std::int32_t BlockAt(std::int32_t position) const { return blocks_[position]; }
    // How far a block moves going from one position's cube to another's.
    Vec3 Offset(std::int32_t from, std::int32_t to) const;
    const Cubelet& positionCube(std::int32_t position) const { return homeCubes_[position]; }
    // Where a block's square facing `side` lies on that side's axis, for a block in cube
    // `layer` along the axis.
    float SquarePlane(int side, int layer) const;
    // Where cube `index` along an axis begins; it ends a cell further.
    float CubeStart(int axis, int index) const;
    const std::vector<PuzzleVertex>& side(int side) const { return sides_[side]; }
    const std::array<PuzzleVertex, 6 * squareVertices>& hintBox() const { return hint_; }
    SpacePulse pulse() const { return pulse_; }

private:
    void SetSquareColour(std::int32_t block, std::uint32_t colour);

    std::array<std::vector<PuzzleVertex>, SideCount> sides_;
    std::vector<Cubelet> homeCubes_;
    std::vector<std::int32_t> positions_;
    std::vector<std::int32_t> blocks_;
    std::array<int, 3> cubes_{};
    std::array<float, 3> centre_{};
    std::array<PuzzleVertex, 6 * squareVertices> hint_{};
    float cellSize_ = 0.0f;
    std::int32_t blockCount_ = 0;
    SpacePulse pulse_;
};

} // namespace kradin
