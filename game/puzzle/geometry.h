#pragma once

#include "game/puzzle/box_shell.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kradin {

inline constexpr float cubeletGap = 0.01f;

// Each side's axis (x 0, y 1, z 2) and whether its squares face the axis' positive end.
struct SideAxis {
    int axis;
    bool positive;
};
inline constexpr std::array<SideAxis, SideCount> sideAxes = {
    {{2, false}, {0, true}, {2, true}, {0, false}, {1, true}, {1, false}}};

// The box in its own coordinates: small cubes with gaps, centred on the origin. Positions are
// the blocks' home cubes (position k is block k's home); where a block stands now is the
// model's to say.
class PuzzleGeometry {
public:
    // The cell size and every home cube of the solved box.
    void Build(const BoxShell& solvedShell);

    float cellSize() const { return cellSize_; }
    std::int32_t blockCount() const { return blockCount_; }
    // The box's cubes along x, y and z.
    const std::array<int, 3>& cubes() const { return cubes_; }
    // How far a block moves going from one position's cube to another's.
    Vec3 Offset(std::int32_t from, std::int32_t to) const;
    const Cubelet& positionCube(std::int32_t position) const { return homeCubes_[position]; }
    // Where a block's square facing `side` lies on that side's axis, for a block in cube
    // `layer` along the axis.
    float SquarePlane(int side, int layer) const;
    // Where cube `index` along an axis begins; it ends a cell further.
    float CubeStart(int axis, int index) const;

private:
    std::vector<Cubelet> homeCubes_;
    std::array<int, 3> cubes_{};
    std::array<float, 3> centre_{};
    float cellSize_ = 0.0f;
    std::int32_t blockCount_ = 0;
};

} // namespace kradin
