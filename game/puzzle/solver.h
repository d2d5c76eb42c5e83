#pragma once

#include "game/puzzle/box_shell.h"
#include "platform/result/result.h"

#include <cstdint>
#include <vector>

namespace kradin {

// One slide of a solution, as BoxShell::Slide takes it: the side whose grid it is made in and
// where the space moves in that grid.
struct SolverSlide {
    int side = SideFront;
    SlideDirection direction = SlideDirection::SpaceUp;
    friend bool operator==(const SolverSlide&, const SolverSlide&) = default;
};

// Why there is no solution, or no hint.
enum class SolveRefusal {
    NoBox,      // the shell was never made
    Unsolvable, // a parity no sequence of slides can mend
    Solved,     // nothing to do (a hint only)
    Stuck,      // the solver found no way; never seen, and kept so that it cannot loop
};

// The refusal of a position whose parity no sequence of slides can mend.
inline constexpr const char* unsolvableText = "This position cannot be solved.";

// The slides that bring the position to the solved box (none for the solved box), or why there
// are none. The surface cubelets form a graph, two being neighbours when they are neighbouring
// cells of one side's grid; it is bipartite, so only positions whose permutation parity equals
// the parity of the space's distance from its home can be solved, and the others are refused
// at once.
//
// Blocks come home in the groups of SolverHomeOrder: layer by layer from the side opposite one
// that holds the space's home, the last side row by row towards the space's home, and the last
// small region by search. A group's blocks are not moved again once the groups before it and it
// are all home. The 2 x 2 x 2 box is one region, solved by a shortest solution from a table
// made once per process.
//
// The length is never more than SolutionLengthBound, 3 x blockCount x (width + height + depth);
// in practice about 3 times SolutionLowerBound for positions drawn at random, and from an
// Impossible shuffle from about three fifths of the shuffle's length on small boxes to 1.17
// times it at 16 x 16 x 16, the longest measured 1.24 times it.
Result<std::vector<SolverSlide>, SolveRefusal> SolveBox(const BoxShell& shell);

// The first slide of SolveBox's solution, worked out without the rest.
Result<SolverSlide, SolveRefusal> SolverHint(const BoxShell& shell);

// Blocks whose every tile is in its home cell, of blockCount - 1 (the space is not counted).
int BlocksInPlace(const BoxShell& shell);

// A lower bound on any solution's length: the sum over blocks (not the space) of their
// distance home on the surface graph, as each slide moves one block one step.
int SolutionLowerBound(const BoxShell& shell);

// The most slides SolveBox gives for a box of this size: 3 x blockCount x (width + height +
// depth).
int SolutionLengthBound(const BoxShell& shell);

// The cubelets (each named by its home block) in the groups SolveBox brings home, in order: a
// group of one, or two that must come home together because the first leaves the second a dead
// end. The last group is the last region, the space's home among it, put right as a whole.
std::vector<std::vector<std::int32_t>> SolverHomeOrder(const BoxShell& shell);

} // namespace kradin
