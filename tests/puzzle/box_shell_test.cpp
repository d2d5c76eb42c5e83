/*
 * Tests the outside of a box of cubelets, kept as six side grids in which a block on an edge or
 * corner appears in two or three grids at once. Create lays out the solved box, Slide swaps the
 * space with a neighbour in each grid that shows either cell, and Serialize and Restore carry the
 * position out and in. Create, Slide and Restore also set the touched sides, which
 * UpdateWholeSides examines and then clears. A refused call has to leave all of this as it was.
 */
#include "game/puzzle/box_shell.h"

#include "cubelet_model.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace kradin {
namespace {

using test::CubeletModel;
using test::Dims;
using Flags = std::array<std::uint8_t, SideCount>;

std::vector<std::int32_t> Row(const BoxShell& shell, int side, int row) {
    const SideGrid& grid = shell.grid(side);
    return {grid.cells.begin() + row * grid.columns, grid.cells.begin() + (row + 1) * grid.columns};
}

std::int32_t Cell(const BoxShell& shell, int side, int row, int column) {
    return shell.grid(side).cells[row * shell.grid(side).columns + column];
}

Flags Touched(std::initializer_list<int> sides) {
    Flags flags{};
    for (int side : sides) {
        flags[side] = 1;
    }
    return flags;
}

TEST(PuzzleBoxShell, CreateBuildsTheSolvedBoxInHomeNumbering) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 3, 3, 4));
    // Of the 27 cubes the hidden middle one is no block. Front takes 0 to 8, and other sides reuse
    // the numbers on shared edges: Right's first row begins with Front's 2 before the new 9 and
    // 10.
    EXPECT_EQ(shell.blockCount(), 26);
    EXPECT_EQ(shell.spaceBlock(), 4);
    EXPECT_EQ(Row(shell, SideFront, 0), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Row(shell, SideFront, 2), (std::vector<std::int32_t>{6, 7, 8}));
    EXPECT_EQ(Row(shell, SideRight, 0), (std::vector<std::int32_t>{2, 9, 10}));
    EXPECT_EQ(Row(shell, SideTop, 2), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Row(shell, SideBottom, 0), (std::vector<std::int32_t>{6, 7, 8}));
    EXPECT_EQ(shell.touched(), Touched({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shell.grid(SideTop).homeTiles[7], TileId(1, SideTop));

    // Every shape, including the flattest, against the numbering rule and the cell geometry.
    const Dims shapes[] = {{2, 2, 2},   {3, 3, 3}, {4, 3, 2},   {2, 16, 2},
                           {16, 2, 16}, {5, 4, 3}, {16, 16, 16}};
    // A count is the whole volume less the hidden inside, (w - 2)(h - 2)(d - 2). For 5x4x3 that is
    // 60 - 3 * 2 * 1 = 54; a box with a side of 2 has no inside, so 2x16x2 keeps all 64.
    const std::int32_t counts[] = {8, 26, 24, 64, 512, 54, 1352};
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        const Dims& d = shapes[i];
        SCOPED_TRACE(testing::Message() << d.width << "x" << d.height << "x" << d.depth);
        ASSERT_TRUE(shell.Create(d.width, d.height, d.depth, 0));
        EXPECT_EQ(shell.blockCount(), counts[i]);
        EXPECT_EQ(BlockCount(d.width, d.height, d.depth), counts[i]);
        const CubeletModel model(d, 0);
        ASSERT_EQ(model.BlockCount(), counts[i]);
        test::ExpectShellMatchesModel(shell, model);
        for (int side = 0; side < SideCount; ++side) {
            const SideGrid& grid = shell.grid(side);
            for (int cell = 0; cell < grid.columns * grid.rows; ++cell) {
                EXPECT_EQ(shell.CellCubelet(side, cell / grid.columns, cell % grid.columns),
                          test::CubeletOfCell(d, side, cell / grid.columns, cell % grid.columns));
            }
        }
    }
}

TEST(PuzzleBoxShell, CreateRefusesSizesOutsideTwoToSixteenAndSpacesOutsideTheBox) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 4, 5, 7));
    const std::vector<std::int32_t> before = shell.grid(SideLeft).cells;

    struct Case {
        int width, height, depth;
        std::int32_t space;
    };
    // Each row breaks one rule only. Ids in a 3x3x3 box run from 0 to 25, so 26 is the first space
    // past the end.
    const Case refused[] = {{1, 3, 3, 0},  {3, 1, 3, 0},  {3, 3, 1, 0},
                            {0, 3, 3, 0},  {17, 3, 3, 0}, {3, 3, 17, 0},
                            {-2, 3, 3, 0}, {3, 3, 3, 26}, {3, 3, 3, -1}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << "x" << c.depth << " space " << c.space);
        EXPECT_FALSE(shell.Create(c.width, c.height, c.depth, c.space));
        EXPECT_EQ(shell.width(), 3);
        EXPECT_EQ(shell.depth(), 5);
        EXPECT_EQ(shell.spaceBlock(), 7);
        EXPECT_EQ(shell.grid(SideLeft).cells, before);
    }
    EXPECT_TRUE(shell.Create(2, 2, 2, 7));
    EXPECT_TRUE(shell.Create(16, 16, 16, 1351));
}

TEST(PuzzleBoxShell, AnUnusedShellRefusesEverything) {
    BoxShell shell;
    CrtRandom random;
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_EQ(shell.FindSpace(side), -1);
        EXPECT_FALSE(shell.Slide(side, SlideDirection::SpaceUp));
    }
    EXPECT_EQ(shell.PickSpaceSide(random), -1);
    // With no blocks an empty position has the right length, so it is the space id 0 that is out
    // of range.
    EXPECT_EQ(shell.Restore({}, 0).kind(), RestoreError::SpaceOutOfRange);
}

TEST(PuzzleBoxShell, RefusedSlidesChangeNothing) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 3, 3, 1)); // the space in Front row 0, column 1
    PlayFlags flags;
    shell.UpdateWholeSides(flags);
    // BlockMove holds the block, where it was and where it went: block 4 goes from 4 to 1 and then
    // back. The space is home again, and Top is touched because Front's row 0 lies on its border.
    ASSERT_EQ(shell.Slide(SideFront, SlideDirection::SpaceDown), (BlockMove{4, 4, 1}));
    ASSERT_EQ(shell.Slide(SideFront, SlideDirection::SpaceUp), (BlockMove{4, 1, 4}));
    const Flags touchedBefore = shell.touched();
    ASSERT_EQ(touchedBefore, Touched({SideFront, SideTop}));
    std::array<std::vector<std::int32_t>, SideCount> cellsBefore;
    for (int side = 0; side < SideCount; ++side) {
        cellsBefore[side] = shell.grid(side).cells;
    }

    struct Case {
        int side;
        SlideDirection direction;
    };
    const Case refused[] = {
        {SideFront, SlideDirection::SpaceUp},         // off the top row
        {SideTop, SlideDirection::SpaceDown},         // off Top's last row
        {SideRight, SlideDirection::SpaceLeft},       // the space is not on Right
        {SideBottom, SlideDirection::SpaceUp},        // nor on Bottom
        {-1, SlideDirection::SpaceUp},                // no such side
        {SideCount, SlideDirection::SpaceUp},         //
        {SideFront, static_cast<SlideDirection>(4)},  // no such direction
        {SideFront, static_cast<SlideDirection>(-1)}, //
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message()
                     << "side " << c.side << " direction " << static_cast<int>(c.direction));
        EXPECT_FALSE(shell.Slide(c.side, c.direction));
        EXPECT_EQ(shell.touched(), touchedBefore);
        for (int side = 0; side < SideCount; ++side) {
            EXPECT_EQ(shell.grid(side).cells, cellsBefore[side]);
        }
    }
}

TEST(PuzzleBoxShell, SlidesTouchTheSideAndTheNeighboursAcrossTheCellsBorders) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(4, 4, 4, 5)); // Front row 1, column 1: inside the grid

    // Inside the grid: only Front. A slide names the block and the positions (home cubes) it
    // went from and to.
    EXPECT_EQ(shell.Slide(SideFront, SlideDirection::SpaceRight), (BlockMove{6, 6, 5}));
    // Create had marked all six sides; a slide replaces that set instead of adding to it.
    EXPECT_EQ(shell.touched(), Touched({SideFront}));
    EXPECT_EQ(shell.Slide(SideFront, SlideDirection::SpaceLeft), (BlockMove{6, 5, 6}));

    // Between rows 0 and 1: Top too, whose last row now holds the space in place of block 1.
    EXPECT_EQ(shell.Slide(SideFront, SlideDirection::SpaceUp), (BlockMove{1, 1, 5}));
    EXPECT_EQ(shell.touched(), Touched({SideFront, SideTop}));
    EXPECT_EQ(Row(shell, SideTop, 3), (std::vector<std::int32_t>{0, 5, 2, 3}));
    EXPECT_EQ(Cell(shell, SideFront, 1, 1), 1);

    // Into the corner: Front, Top and Left, and the space is in all three grids.
    EXPECT_EQ(shell.Slide(SideFront, SlideDirection::SpaceLeft), (BlockMove{0, 0, 1}));
    EXPECT_EQ(shell.touched(), Touched({SideFront, SideTop, SideLeft}));
    EXPECT_EQ(shell.FindSpace(SideFront), 0);
    // The corner is Front's first cell, Top's row 3, column 0 (3 * 4 + 0 = 12) and Left's row 0,
    // column 3.
    EXPECT_EQ(shell.FindSpace(SideTop), 12);
    EXPECT_EQ(shell.FindSpace(SideLeft), 3);
    for (int side : {SideRight, SideBack, SideBottom}) {
        EXPECT_EQ(shell.FindSpace(side), -1);
    }
    EXPECT_EQ(Cell(shell, SideLeft, 0, 3), 5);
    EXPECT_EQ(Cell(shell, SideTop, 3, 1), 0);

    // Continuing on the neighbouring side moves the space off Front.
    const std::int32_t nextOnLeft = Cell(shell, SideLeft, 0, 2);
    const std::int32_t nextCubelet = shell.grid(SideLeft).homeTiles[2] / SideCount;
    EXPECT_EQ(shell.Slide(SideLeft, SlideDirection::SpaceLeft),
              (BlockMove{nextOnLeft, nextCubelet, 0}));
    EXPECT_EQ(Cell(shell, SideFront, 0, 0), nextOnLeft);
    // Front is still touched: the corner that the space leaves is one of its cells and now shows
    // the block that came in.
    EXPECT_EQ(shell.touched(), Touched({SideLeft, SideTop, SideFront}));
    EXPECT_EQ(shell.FindSpace(SideFront), -1);
    EXPECT_EQ(shell.FindSpace(SideLeft), 2);
    EXPECT_EQ(shell.FindSpace(SideTop), 8);
}

TEST(PuzzleBoxShell, PickSpaceSideSearchesOnwardFromOneDrawModSix) {
    struct ScriptedRandom final : RandomSource {
        std::vector<int> draws;
        std::size_t next = 0;
        void Seed(std::uint32_t) override {}
        int Next() override { return draws[next++]; }
    };
    BoxShell shell;
    ASSERT_TRUE(shell.Create(3, 3, 3, 0)); // a corner held by Front, Left and Top
    ScriptedRandom random;
    random.draws = {0, 1, 2, 3, 4, 5, 6 * 100 + 1, 32766};
    // The search goes upward from draw % 6 and wraps round. The space is on sides 0, 3 and 4, so a
    // draw of 1 passes 1 and 2 and stops at Left, while 5 wraps to Front. 601 % 6 is 1 and 32766 %
    // 6 is 0, which give Left and Front.
    const int expected[] = {SideFront, SideLeft,  SideLeft, SideLeft,
                            SideTop,   SideFront, SideLeft, SideFront};
    for (int side : expected) {
        EXPECT_EQ(shell.PickSpaceSide(random), side);
    }
    // One draw for each pick: searching onward must not draw again, or the picks after it would
    // get other numbers.
    EXPECT_EQ(random.next, random.draws.size());
}

TEST(PuzzleBoxShell, SerializeAndRestoreRoundTrip) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(5, 4, 3, 20));
    std::vector<std::int32_t> state;
    shell.Serialize(state);
    // In a solved box each of the 54 positions holds its own block, so the list reads 0 to 53,
    // with the space's block included.
    std::vector<std::int32_t> solved(54);
    std::iota(solved.begin(), solved.end(), 0);
    EXPECT_EQ(state, solved);

    // Move the space about, then restore the position into a fresh box of the same puzzle.
    const SlideDirection walk[] = {SlideDirection::SpaceUp, SlideDirection::SpaceLeft,
                                   SlideDirection::SpaceUp, SlideDirection::SpaceRight};
    // Refused slides change nothing, so a direction can be tried on the sides in turn until one
    // takes it. The break matters: going on could move the space a second time in the same step.
    for (SlideDirection direction : walk) {
        for (int side = 0; side < SideCount; ++side) {
            if (shell.Slide(side, direction)) {
                break;
            }
        }
    }
    shell.Serialize(state);
    ASSERT_NE(state, solved);

    BoxShell restored;
    // This box starts with space 0, so Restore has to take over the space id given with the
    // position, not just the blocks.
    ASSERT_TRUE(restored.Create(5, 4, 3, 0));
    ASSERT_TRUE(restored.Restore(state, 20));
    EXPECT_EQ(restored.touched(), Touched({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(restored.spaceBlock(), 20);
    for (int side = 0; side < SideCount; ++side) {
        EXPECT_EQ(restored.grid(side).cells, shell.grid(side).cells) << "side " << side;
        EXPECT_EQ(restored.grid(side).homeTiles, shell.grid(side).homeTiles) << "side " << side;
        EXPECT_EQ(restored.FindSpace(side), shell.FindSpace(side)) << "side " << side;
    }
    std::vector<std::int32_t> again;
    restored.Serialize(again);
    EXPECT_EQ(again, state);
}

TEST(PuzzleBoxShell, RestoreRefusesPositionsThatAreNotPermutationsOfTheBlocks) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(2, 2, 2, 3));
    const std::vector<std::int32_t> solved = {0, 1, 2, 3, 4, 5, 6, 7};

    struct Case {
        const char* name;
        std::vector<std::int32_t> state;
        std::int32_t space;
        RestoreError error;
    };
    // Length, range and repeats each need a check: the list with 6 twice has eight entries, all in
    // range, yet lacks 7. The last two rows pair a valid position with a bad space, so nothing may
    // be stored before the space is checked too.
    const Case cases[] = {
        {"empty", {}, 3, RestoreError::WrongLength},
        {"one short", {0, 1, 2, 3, 4, 5, 6}, 3, RestoreError::WrongLength},
        {"one too many", {0, 1, 2, 3, 4, 5, 6, 7, 0}, 3, RestoreError::WrongLength},
        {"negative block", {0, 1, 2, 3, 4, 5, 6, -1}, 3, RestoreError::BlockOutOfRange},
        {"block past the end", {0, 1, 2, 3, 4, 5, 6, 8}, 3, RestoreError::BlockOutOfRange},
        {"huge block", {0, 1, 2, 3, 4, 5, 6, 0x7FFFFFFF}, 3, RestoreError::BlockOutOfRange},
        {"repeated block", {0, 1, 2, 3, 4, 5, 6, 6}, 3, RestoreError::RepeatedBlock},
        {"space past the end", solved, 8, RestoreError::SpaceOutOfRange},
        {"negative space", solved, -1, RestoreError::SpaceOutOfRange},
    };
    // The slide makes the position {0, 3, 2, 1, 4, 5, 6, 7}. If the box were still solved, a
    // refusal that had already stored the solved list would go unnoticed.
    ASSERT_EQ(shell.Slide(SideFront, SlideDirection::SpaceUp), (BlockMove{1, 1, 3}));
    std::vector<std::int32_t> before;
    shell.Serialize(before);
    const Flags touchedBefore = shell.touched();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome<RestoreError> restored = shell.Restore(c.state, c.space);
        ASSERT_FALSE(restored);
        EXPECT_EQ(restored.kind(), c.error);
        EXPECT_NE(restored.message(), "");
        std::vector<std::int32_t> after;
        shell.Serialize(after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(shell.spaceBlock(), 3);
        EXPECT_EQ(shell.touched(), touchedBefore);
    }
}

TEST(PuzzleBoxShell, UpdateWholeSidesExaminesOnlyTouchedSidesAndExamineAllSidesEveryOne) {
    BoxShell shell;
    ASSERT_TRUE(shell.Create(5, 5, 5, 12)); // the centre of Front
    PlayFlags flags;
    // The result is true only when all six flags are set, and the examined sides no longer count
    // as touched.
    EXPECT_TRUE(shell.UpdateWholeSides(flags));
    EXPECT_EQ(flags.sideWhole, Touched({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(shell.touched(), Flags{});

    // Up Front to its top row, round a loop inside Top, and back down to the centre: Front is
    // whole again, Top keeps three blocks turned, and the last slide touches Front alone.
    using enum SlideDirection;
    // The space enters Top at row 4, column 2, goes round the four cells in rows 3 and 2, columns
    // 2 and 1, and leaves where it came in. Blocks pushed on the way in are pushed back on the way
    // out, so only the loop's three stay displaced.
    const std::pair<int, SlideDirection> walk[] = {
        {SideFront, SpaceUp},   {SideFront, SpaceUp},   {SideTop, SpaceUp},   {SideTop, SpaceLeft},
        {SideTop, SpaceUp},     {SideTop, SpaceRight},  {SideTop, SpaceDown}, {SideTop, SpaceDown},
        {SideFront, SpaceDown}, {SideFront, SpaceDown},
    };
    for (const auto& [side, direction] : walk) {
        ASSERT_TRUE(shell.Slide(side, direction));
        EXPECT_FALSE(shell.UpdateWholeSides(flags));
    }
    EXPECT_EQ(flags.sideWhole, Touched({SideFront, SideRight, SideBack, SideLeft, SideBottom}));
    EXPECT_EQ(shell.touched(), Flags{});
    EXPECT_EQ(shell.FindSpace(SideFront), 12);

    // A side that was never examined keeps its flag, whatever its grid shows.
    ASSERT_TRUE(shell.Create(4, 4, 4, 5));
    PlayFlags fresh;
    ASSERT_EQ(shell.Slide(SideFront, SpaceRight), (BlockMove{6, 6, 5}));
    ASSERT_EQ(shell.Slide(SideFront, SpaceLeft), (BlockMove{6, 5, 6}));
    // The slides replaced the full set left by Create, so Front alone is examined. The result is
    // false although the box is solved, because the five other flags in fresh were never set.
    EXPECT_FALSE(shell.UpdateWholeSides(fresh));
    EXPECT_EQ(fresh.sideWhole, Touched({SideFront}));
    // ExamineAllSides does not go by the touched set, which is empty by now, and so finds all six
    // sides whole.
    EXPECT_TRUE(shell.ExamineAllSides(fresh));
    EXPECT_EQ(fresh.sideWhole, Touched({0, 1, 2, 3, 4, 5}));
}

} // namespace
} // namespace kradin
