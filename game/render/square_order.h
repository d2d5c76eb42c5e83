#pragma once

#include "game/puzzle/geometry.h"
#include "game/render/box_vertices.h"
#include "platform/math/matrix.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kradin {

// A run of slots of one side's index list.
struct SlotRun {
    std::int32_t first = 0;
    std::int32_t end = 0;
    bool empty() const { return first >= end; }
};

// What of one side's squares faces the eye: the outward layer (the side's own picture, drawn
// first because it hides most of the rest) and the inner layers that face the eye too.
struct FacingRuns {
    SlotRun outward;
    SlotRun inner;
};

// The order the box's squares are drawn in. For each side the squares of that side's picture
// sit in slots sorted by their cube's layer along the side's axis, outermost layer first; a slot
// belongs to a position (a home cube) and holds the square of whichever block stands there. The
// squares that face the eye then fill one run of slots, nearest layer first, and the squares
// turned away (about half of them, which the rasteriser would only cull) are never sent.
class SquareOrder {
public:
    // The slots of the box with block stateVector[k] at position k.
    SquareOrder(const PuzzleGeometry& geometry, std::span<const std::int32_t> stateVector);

    // Each side's list of vertex indices, six per slot.
    const std::vector<std::uint16_t>& indices(int side) const { return indices_[side]; }
    std::int32_t SlotOf(int side, std::int32_t position) const {
        return slotOfPosition_[side][position];
    }
    std::int32_t SlotOfBlock(int side, std::int32_t block) const {
        return SlotOf(side, positionOf_[block]);
    }
    std::int32_t PositionOf(std::int32_t block) const { return positionOf_[block]; }

    // Points the slots of the position the block now stands at to its squares; false when they
    // did so already.
    bool Place(std::int32_t block, std::int32_t position);

    // The runs of each side facing an eye at `eye`, in the box's own coordinates.
    std::array<FacingRuns, SideCount> Facing(const Vec3& eye) const;

private:
    std::array<std::vector<std::uint16_t>, SideCount> indices_;
    std::array<std::vector<std::int32_t>, SideCount> slotOfPosition_;
    // Each side's first slot of every layer from the outside in, and one past the last.
    std::array<std::vector<std::int32_t>, SideCount> layerStarts_;
    // Each side's square planes, layer by layer from the outside in.
    std::array<std::vector<float>, SideCount> layerPlanes_;
    std::vector<std::int32_t> positionOf_;
};

} // namespace kradin
