#pragma once

#include "game/puzzle/box_shell.h"
#include "game/puzzle/commands.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/view_orientation.h"
#include "platform/gpu/device.h"
#include "platform/math/matrix.h"

#include <optional>
#include <vector>

namespace kradin {

// A cell of one side's grid.
struct SideCell {
    int row = 0;
    int column = 0;
    bool operator==(const SideCell&) const = default;
};

// The cell of `side` under a pixel of the back buffer: a ray through the pixel, taken back
// through the matrices the box is drawn with (world x view x projection, in the box's viewport),
// meets the side's outer plane. Nothing when it misses the side or falls into a gap.
std::optional<SideCell> PickSideCell(const BoxShell& shell, const PuzzleGeometry& geometry,
                                     int side, const Matrix& worldViewProjection,
                                     const gpu::Viewport& box, float x, float y);

// The movement commands that bring the space to `clicked` on the facing side, one slide per
// block between them, as a player would press them; nothing when the cell is the space or not
// in its row or column.
std::vector<GameCommand> CommandsTowardSpace(const BoxShell& shell, const ViewSides& view,
                                             bool moveSpace, SideCell clicked);

} // namespace kradin
