#pragma once

#include "assets/canvas.h"

#include <cstddef>
#include <functional>

namespace kradin::assets {

// A visible face of the game's emblem, a box of three by three cubelets in isometric view: from
// the box's centre the face spans u and then v.
struct CubeFace {
    Vec2 u, v;
};

// Calls `tile` for every tile the emblem shows at the given edge length, face by face (0 the
// top, 1 the left, 2 the right); tile (i, j) covers thirds i..i+1 along u and j..j+1 along v.
// One tile of the right face is missing: the space.
void ForEachCubeTile(
    double size,
    const std::function<void(std::size_t face, const CubeFace& axes, int i, int j)>& tile);

} // namespace kradin::assets
