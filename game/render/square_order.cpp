/*
 * Keeps for each side a list of vertex indices sorted by layer, so that the squares facing the eye
 * can be sent as contiguous runs. A slot's layer depends on its position and not on the block in
 * it, so the constructor sorts once and Place only rewrites slots when a block moves. Facing needs
 * just the eye, the layer starts and the planes, whatever blocks fill the slots. Place changes
 * only the arrays here; a caller holding copies of them must update those itself.
 */
#include "game/render/square_order.h"

#include <algorithm>
#include <numeric>

namespace kradin {

namespace {

// Squares within this of the eye's plane are sent: seen edge on, the rasteriser decides.
constexpr float edgeOnMargin = 1e-4f;

int Along(const Cubelet& cube, int axis) {
    return axis == 0 ? cube.x : axis == 1 ? cube.y : cube.z;
}

float Along(const Vec3& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

void WriteSquareIndices(std::uint16_t* slot, std::int32_t block) {
    for (int v = 0; v < squareVertices; ++v) {
        // Sixteen bits hold the indices of at most 10922 blocks of six vertices (block 10921 ends
        // at 65531); past that the cast would wrap.
        slot[v] = static_cast<std::uint16_t>(block * squareVertices + v);
    }
}

} // namespace

SquareOrder::SquareOrder(const PuzzleGeometry& geometry,
                         std::span<const std::int32_t> stateVector) {
    const std::int32_t count = geometry.blockCount();
    positionOf_.resize(static_cast<std::size_t>(count));
    std::iota(positionOf_.begin(), positionOf_.end(), 0);
    std::vector<std::int32_t> blockAt = positionOf_;
    for (std::size_t k = 0; k < stateVector.size() && k < blockAt.size(); ++k) {
        const std::int32_t block = stateVector[k];
        // An entry that names no block is passed over, and its position keeps the block of its own
        // number, as do positions past the end of a short state vector.
        if (block >= 0 && block < count) {
            positionOf_[block] = static_cast<std::int32_t>(k);
            blockAt[k] = block;
        }
    }
    for (int side = 0; side < SideCount; ++side) {
        const SideAxis facing = sideAxes[side];
        const int layers = geometry.cubes()[facing.axis];
        // Layer 0 is the side itself.
        const auto layerOf = [&](std::int32_t position) {
            const int index = Along(geometry.positionCube(position), facing.axis);
            return facing.positive ? layers - 1 - index : index;
        };
        std::vector<std::int32_t> order(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::int32_t a, std::int32_t b) { return layerOf(a) < layerOf(b); });
        auto& slotOf = slotOfPosition_[side];
        auto& indices = indices_[side];
        auto& starts = layerStarts_[side];
        slotOf.assign(static_cast<std::size_t>(count), 0);
        indices.assign(static_cast<std::size_t>(count) * squareVertices, 0);
        starts.assign(static_cast<std::size_t>(layers) + 1, count);
        // Going down, the last write to a layer's start is its lowest slot. With 3 layers of 4
        // cubes the starts become 0, 4, 8 and 12, the last being the count they were filled with.
        for (std::int32_t slot = count - 1; slot >= 0; --slot) {
            const std::int32_t position = order[slot];
            slotOf[position] = slot;
            starts[layerOf(position)] = slot;
            WriteSquareIndices(&indices[slot * squareVertices], blockAt[position]);
        }
        // A layer with no cubes (none in a box) starts where the next one does.
        for (int layer = layers - 1; layer >= 0; --layer) {
            starts[layer] = std::min(starts[layer], starts[layer + 1]);
        }
        auto& planes = layerPlanes_[side];
        planes.resize(static_cast<std::size_t>(layers));
        for (int layer = 0; layer < layers; ++layer) {
            planes[layer] =
                geometry.SquarePlane(side, facing.positive ? layers - 1 - layer : layer);
        }
    }
}

bool SquareOrder::Place(std::int32_t block, std::int32_t position) {
    // Recorded even when the slots already draw the block. The block that stood here keeps its old
    // entry until it is placed too, so two blocks trading places need a call each.
    positionOf_[block] = position;
    // Every side's slot of a position draws the same block; side 0's tells which.
    if (indices_[0][SlotOf(0, position) * squareVertices] == block * squareVertices) {
        return false;
    }
    for (int side = 0; side < SideCount; ++side) {
        WriteSquareIndices(&indices_[side][SlotOf(side, position) * squareVertices], block);
    }
    return true;
}

std::array<FacingRuns, SideCount> SquareOrder::Facing(const Vec3& eye) const {
    std::array<FacingRuns, SideCount> runs{};
    for (int side = 0; side < SideCount; ++side) {
        const SideAxis facing = sideAxes[side];
        const float eyeAlong = Along(eye, facing.axis);
        const auto& planes = layerPlanes_[side];
        const auto& starts = layerStarts_[side];
        // A square faces the eye when the eye stands on its outer side of its plane; the layers
        // doing so are the innermost ones, up to the first from the outside.
        const auto facesEye = [&](float plane) {
            return facing.positive ? eyeAlong > plane - edgeOnMargin
                                   : eyeAlong < plane + edgeOnMargin;
        };
        std::size_t firstLayer = 0;
        while (firstLayer < planes.size() && !facesEye(planes[firstLayer])) {
            ++firstLayer;
        }
        const std::int32_t end = starts.back();
        // With starts 0, 4, 8, 12, an eye beyond the outer plane gives outward 0 to 4 and inner 4
        // to 12. With only the outer layer turned away, outward stays empty and inner is 4 to 12;
        // with no layer facing, inner is 12 to 12, which is empty too.
        if (firstLayer == 0 && !planes.empty()) {
            runs[side].outward = {starts[0], starts[1]};
            runs[side].inner = {starts[1], end};
        } else {
            runs[side].inner = {starts[firstLayer], end};
        }
    }
    return runs;
}

} // namespace kradin
