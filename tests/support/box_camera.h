#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/geometry.h"
#include "game/render/pick.h"
#include "platform/gpu/device.h"
#include "platform/math/matrix.h"

#include <utility>

namespace kradin::test {

// The box as the game draws it in a window of the given size: the default skin's box viewport
// and the game's projection, the eye on the z axis looking at the origin.
struct BoxCamera {
    gpu::Viewport box;
    Matrix worldViewProjection;
};
BoxCamera GameCamera(const Matrix& world, float eyeZ, int width = 800, int height = 600);

// Where a point of the box lands in the back buffer, in pixels.
std::pair<float, float> PixelOf(const Vec3& point, const BoxCamera& camera);

// The middle of a cell's outward square, or of the gap beside it (towards the next column).
Vec3 CellPoint(const BoxShell& shell, const PuzzleGeometry& geometry, int side, SideCell cell,
               bool inGap = false);

} // namespace kradin::test
