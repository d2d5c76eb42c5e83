#include "game/render/square_order.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace kradin {
namespace {

int Along(const Cubelet& cube, int axis) {
    return axis == 0 ? cube.x : axis == 1 ? cube.y : cube.z;
}

class SquareOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.Create(3, 4, 5, 0));
        geometry.Build(shell);
        positions.resize(static_cast<std::size_t>(shell.blockCount()));
        std::iota(positions.begin(), positions.end(), 0);
    }

    // The block whose square slot `slot` of `side` draws.
    std::int32_t BlockIn(const SquareOrder& order, int side, std::int32_t slot) const {
        const std::uint16_t first = order.indices(side)[slot * squareVertices];
        for (int v = 0; v < squareVertices; ++v) {
            EXPECT_EQ(order.indices(side)[slot * squareVertices + v], first + v);
        }
        return first / squareVertices;
    }

    // Every slot draws the block standing at the slot's position, each block exactly once.
    void ExpectSlotsFollowTheBlocks(const SquareOrder& order) const {
        for (int side = 0; side < SideCount; ++side) {
            std::set<std::int32_t> drawn;
            for (std::int32_t block = 0; block < geometry.blockCount(); ++block) {
                const std::int32_t slot = order.SlotOf(side, positions[block]);
                EXPECT_EQ(BlockIn(order, side, slot), block) << "side " << side;
                EXPECT_EQ(order.SlotOfBlock(side, block), slot);
                drawn.insert(BlockIn(order, side, slot));
            }
            EXPECT_EQ(static_cast<std::int32_t>(drawn.size()), geometry.blockCount());
        }
    }

    int LayerFromOutside(int side, std::int32_t position) const {
        const SideAxis facing = sideAxes[side];
        const int index = Along(geometry.positionCube(position), facing.axis);
        return facing.positive ? geometry.cubes()[facing.axis] - 1 - index : index;
    }

    BoxShell shell;
    PuzzleGeometry geometry;
    // Where each block stands: block k at position k until the test moves them.
    std::vector<std::int32_t> positions;
};

TEST_F(SquareOrderTest, SlotsRunFromEachSidesOwnLayerInwards) {
    const SquareOrder order(geometry, positions);
    ExpectSlotsFollowTheBlocks(order);
    for (int side = 0; side < SideCount; ++side) {
        int previous = 0;
        for (std::int32_t slot = 0; slot < geometry.blockCount(); ++slot) {
            const int layer = LayerFromOutside(side, positions[BlockIn(order, side, slot)]);
            EXPECT_GE(layer, previous) << "side " << side << " slot " << slot;
            previous = layer;
        }
    }
}

TEST_F(SquareOrderTest, SlotsStartWithTheBlocksWhereTheGivenPositionHasThem) {
    const auto count = static_cast<std::int32_t>(positions.size());
    std::vector<std::int32_t> stateVector(positions.size());
    for (std::int32_t k = 0; k < count; ++k) {
        stateVector[static_cast<std::size_t>(k)] = (k + 5) % count;
        positions[static_cast<std::size_t>((k + 5) % count)] = k;
    }
    ExpectSlotsFollowTheBlocks(SquareOrder(geometry, stateVector));
}

TEST_F(SquareOrderTest, OnlyTheSquaresFacingTheEyeAreSent) {
    const SquareOrder order(geometry, positions);
    const std::int32_t all = geometry.blockCount();
    // Front is 3 x 4 cubes, Right 5 x 4, Top 3 x 5.
    struct Case {
        Vec3 eye;
        std::array<FacingRuns, SideCount> runs;
    };
    const Case cases[] = {
        // Beyond Front, Right and Top: those three whole, their own layers first; none of the
        // others.
        {{4, 4, -4},
         {{{{0, 12}, {12, all}},
           {{0, 20}, {20, all}},
           {{}, {all, all}},
           {{}, {all, all}},
           {{0, 15}, {15, all}},
           {{}, {all, all}}}}},
        // Straight in front (x = 0 lies inside the middle column, y = 0 in the gap between the
        // middle rows): all of Front; of Right and Left only the innermost layer (after the
        // side's 20 and the middle column's 14), whose squares face the eye across the middle,
        // seen through the gaps; of Top and Bottom the two layers beyond y = 0 (after the
        // side's 15 and the next row's 12).
        {{0, 0, -4},
         {{{{0, 12}, {12, all}},
           {{}, {34, all}},
           {{}, {all, all}},
           {{}, {34, all}},
           {{}, {27, all}},
           {{}, {27, all}}}}},
    };
    for (const Case& c : cases) {
        const auto runs = order.Facing(c.eye);
        for (int side = 0; side < SideCount; ++side) {
            SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << ", " << c.eye.y << ", "
                                            << c.eye.z << " side " << side);
            const FacingRuns& expected = c.runs[side];
            EXPECT_EQ(runs[side].outward.empty(), expected.outward.empty());
            if (!expected.outward.empty()) {
                EXPECT_EQ(runs[side].outward.first, expected.outward.first);
                EXPECT_EQ(runs[side].outward.end, expected.outward.end);
            }
            EXPECT_EQ(runs[side].inner.first, expected.inner.first);
            EXPECT_EQ(runs[side].inner.end, expected.inner.end);
        }
    }
}

TEST_F(SquareOrderTest, ASlideMovesOnlyTheTwoBlocksSlots) {
    SquareOrder order(geometry, positions);
    // Exchanges with a neighbour, across Front, and with a block on the far side.
    for (const std::int32_t moved : {1, 7, 40}) {
        const std::int32_t space = 0;
        std::swap(positions[space], positions[moved]);
        const auto before = order.indices(2);
        EXPECT_TRUE(order.Place(space, positions[space]));
        EXPECT_TRUE(order.Place(moved, positions[moved]));
        EXPECT_FALSE(order.Place(moved, positions[moved]));
        int changedSlots = 0;
        for (std::int32_t slot = 0; slot < geometry.blockCount(); ++slot) {
            changedSlots +=
                before[slot * squareVertices] != order.indices(2)[slot * squareVertices] ? 1 : 0;
        }
        EXPECT_EQ(changedSlots, 2);
        ExpectSlotsFollowTheBlocks(order);
    }
}

} // namespace
} // namespace kradin
