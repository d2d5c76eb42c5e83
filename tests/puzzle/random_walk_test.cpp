// Random walks of the space on boxes of many shapes, checked step by step against the
// independent cubelet model.

#include "game/puzzle/box_shell.h"

#include "cubelet_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace kradin {
namespace {

using test::CubeletModel;
using test::Dims;

struct WalkCase {
    Dims dims;
    int steps;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of WalkCase.
void PrintTo(const WalkCase& walk, std::ostream* out) {
    *out << walk.dims.width << "x" << walk.dims.height << "x" << walk.dims.depth << ", "
         << walk.steps << " steps";
}

class PuzzleRandomWalk : public testing::TestWithParam<WalkCase> {};

// An accepted slide changes two cubelets, and every face containing either one must be marked. On
// 3 x 3 x 3, a space going from {0, 2, 0} to {1, 2, 0} touches Front, Left and Top: Left only
// through the cubelet it came from.
std::array<std::uint8_t, SideCount> ExpectedTouched(const Dims& d, int side, const Cubelet& from,
                                                    const Cubelet& to) {
    std::array<std::uint8_t, SideCount> touched{};
    touched[side] = 1;
    for (const Cubelet& c : {from, to}) {
        for (int face : test::FacesOf(d, c)) {
            touched[face] = 1;
        }
    }
    return touched;
}

// Entry k of the serialized state is the block now at home position k, in the numbering order of
// the model.
void ExpectSerializedMatchesModel(const BoxShell& shell, const CubeletModel& model) {
    std::vector<std::int32_t> state;
    shell.Serialize(state);
    ASSERT_EQ(state.size(), model.HomePositions().size());
    for (std::size_t k = 0; k < state.size(); ++k) {
        ASSERT_EQ(state[k], model.BlockAt(model.HomePositions()[k])) << "home position " << k;
    }
    // Sorted, the state must read 0, 1, 2 and so on, which rules out a lost or doubled block.
    std::vector<std::int32_t> sorted = state;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        ASSERT_EQ(sorted[k], static_cast<std::int32_t>(k));
    }

    // The second box is created with space block 0, whatever the walk uses, so Restore has to take
    // the space from its argument as well as rebuild all the grids.
    BoxShell restored;
    ASSERT_TRUE(restored.Create(shell.width(), shell.height(), shell.depth(), 0));
    ASSERT_TRUE(restored.Restore(state, shell.spaceBlock()));
    test::ExpectShellMatchesModel(restored, model);
}

TEST_P(PuzzleRandomWalk, EveryGridAgreesWithTheCubeletModel) {
    const WalkCase& walk = GetParam();
    const Dims& d = walk.dims;
    const std::uint32_t seed = test::TestSeed();
    SCOPED_TRACE(testing::Message() << "KRADIN_TEST_SEED=" << seed);
    std::mt19937 rng(seed);

    const std::int32_t count = BlockCount(d.width, d.height, d.depth);
    const auto space = static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(count));
    BoxShell shell;
    ASSERT_TRUE(shell.Create(d.width, d.height, d.depth, space));
    CubeletModel model(d, space);
    PlayFlags flags;
    // Fills the flags from the solved box before the first step; the same object is then carried
    // through the whole walk.
    ASSERT_TRUE(shell.ExamineAllSides(flags));
    int accepted = 0;

    for (int step = 0; step < walk.steps; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Mostly a side that holds the space; sometimes any side, or a direction out of range.
        std::vector<int> holders;
        for (int side = 0; side < SideCount; ++side) {
            const int cell = model.SpaceCell(side);
            ASSERT_EQ(shell.FindSpace(side), cell) << "side " << side;
            if (cell >= 0) {
                holders.push_back(side);
            }
        }
        // The space is always on the surface, so holders is never empty. One try in eight draws
        // from all six sides, and a side without the space must be refused by both box and model.
        const int side =
            rng() % 8 == 0 ? static_cast<int>(rng() % SideCount) : holders[rng() % holders.size()];
        // About one draw in fifty gives 4, 5 or 6, which the model refuses because its directions
        // end at 3.
        const int direction =
            rng() % 50 == 0 ? 4 + static_cast<int>(rng() % 3) : static_cast<int>(rng() % 4);

        // Both values must be read before the slides: model.Slide moves the space, and a refused
        // slide is compared with the old touched flags.
        const Cubelet from = model.SpaceCubelet();
        const auto touchedBefore = shell.touched();
        const std::int32_t expected = model.Slide(side, direction);
        const std::optional<BlockMove> moved =
            shell.Slide(side, static_cast<SlideDirection>(direction));
        // A refused slide is replaced by a default BlockMove, whose block has to be -1 to equal
        // the model's refusal.
        ASSERT_EQ(moved.value_or(BlockMove{}).block, expected)
            << "side " << side << " direction " << direction;
        if (expected == -1) {
            ASSERT_EQ(shell.touched(), touchedBefore);
        } else {
            ++accepted;
            // By now the model has moved, so SpaceCubelet gives the destination. The flags must
            // describe this slide alone, not a sum over earlier ones.
            ASSERT_EQ(shell.touched(), ExpectedTouched(d, side, from, model.SpaceCubelet()));
        }
        test::ExpectShellMatchesModel(shell, model);
        // A failed ASSERT in a helper returns only from that helper, so the walk has to be stopped
        // here.
        if (testing::Test::HasFatalFailure()) {
            return;
        }

        // Every side's flag is compared after every step, including sides the slide did not touch,
        // so a stale flag shows up at once.
        const bool allWhole = shell.UpdateWholeSides(flags);
        bool modelAllWhole = true;
        for (int s = 0; s < SideCount; ++s) {
            ASSERT_EQ(flags.sideWhole[s] != 0, model.SideWhole(s)) << "side " << s;
            modelAllWhole = modelAllWhole && model.SideWhole(s);
        }
        ASSERT_EQ(allWhole, modelAllWhole);

        // Runs at steps 0, 97, 194 and so on, since each check builds another box; the call after
        // the loop covers the final position.
        if (step % 97 == 0) {
            ExpectSerializedMatchesModel(shell, model);
        }
    }
    ExpectSerializedMatchesModel(shell, model);
    // Guards against a walk that proves little because nearly every try was refused: 4000 steps
    // need more than 1333 accepted slides.
    EXPECT_GT(accepted, walk.steps / 3);
}

// Test names may hold only letters, digits and underscores, hence "Box4x3x2". The step count is
// left out, so two cases of the same shape would get the same name.
std::string ShapeName(const testing::TestParamInfo<WalkCase>& param) {
    const Dims& d = param.param.dims;
    return "Box" + std::to_string(d.width) + "x" + std::to_string(d.height) + "x" +
           std::to_string(d.depth);
}

INSTANTIATE_TEST_SUITE_P(PuzzleShapes, PuzzleRandomWalk,
                         testing::Values(WalkCase{{2, 2, 2}, 4000}, WalkCase{{3, 3, 3}, 4000},
                                         WalkCase{{4, 3, 2}, 4000}, WalkCase{{5, 4, 3}, 4000},
                                         WalkCase{{2, 16, 2}, 3000}, WalkCase{{16, 2, 16}, 2000},
                                         WalkCase{{16, 16, 16}, 1500}),
                         ShapeName);

} // namespace
} // namespace kradin
