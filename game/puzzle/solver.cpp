#include "game/puzzle/solver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <optional>
#include <queue>
#include <unordered_map>

namespace kradin {
namespace {

constexpr const char* noBoxText = "There is no box to solve.";
constexpr const char* solvedText = "The box is already solved.";
constexpr const char* stuckText = "The solver found no way through this position.";

// A surface cubelet has four neighbours, or three at a corner of the box.
constexpr int maxDegree = 4;
// The last region is at most this many cells, so its search stays a few hundred positions.
constexpr int lastRegionCells = 6;
// How far around a group the search that brings it home may reach: a pair already this near,
// with the space, is searched at once; others are first brought near.
constexpr int nearRadius = 3;
constexpr int firstWindowRadius = 2;
constexpr int lastWindowRadius = 6;

// How the space's routes weigh their steps, in a tenth of a slide or so. awayCosts: what moving
// a block from each distance home one step farther costs later, as measured on shuffled boxes:
// a block one or two steps off comes home in a push or two, or along a diagonal where the space
// is already in front, but from three steps on the space must circle it at every step;
// fartherAwayCost each step beyond; stepCost what any step costs besides.
struct Weighting {
    std::array<int, 3> awayCosts;
    int fartherAwayCost;
    int stepCost;
};
// Each stage is placed with each of these and the best kept: no one weighting suits every
// stage, and which one does shows only by trying.
constexpr Weighting Weightings[] = {
    {{30, 20, 150}, 200, 0},
    {{30, 20, 150}, 200, 15},
    {{10, 10, 60}, 100, 5},
};
// A stage's choice weighs its slides against the blocks' summed distance home it leaves, each
// step of which costs about this many slides later.
constexpr long remainingWeight = 3;

// What moving a block from distance `from` home to distance `to` costs later: nothing when it
// comes nearer.
int AwayCost(const Weighting& weighting, int from, int to) {
    const int listed = static_cast<int>(weighting.awayCosts.size());
    int cost = 0;
    for (int d = from; d < std::min(to, listed); ++d) {
        cost += weighting.awayCosts[d];
    }
    return cost + std::max(0, to - std::max(from, listed)) * weighting.fartherAwayCost;
}

constexpr std::array<int, SideCount> OppositeSide = {SideBack,  SideLeft,   SideFront,
                                                     SideRight, SideBottom, SideTop};

// The surface graph, built from the model's own grids: cubelets are named by their home block,
// and each edge remembers a slide that moves the space along it.
struct Surface {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<Cubelet> cubelets;
    std::vector<std::array<std::int32_t, maxDegree>> next;
    std::vector<std::array<SolverSlide, maxDegree>> slides;
    std::vector<std::uint8_t> degree;

    int count() const { return static_cast<int>(cubelets.size()); }
};

struct GridStep {
    int row;
    int column;
    SlideDirection direction;
};
constexpr std::array<GridStep, 4> GridSteps = {{
    {-1, 0, SlideDirection::SpaceUp},
    {1, 0, SlideDirection::SpaceDown},
    {0, -1, SlideDirection::SpaceLeft},
    {0, 1, SlideDirection::SpaceRight},
}};

std::int32_t CellCubeletId(const SideGrid& grid, int row, int column) {
    return grid.homeTiles[row * grid.columns + column] / SideCount;
}

Surface BuildSurface(const BoxShell& shell) {
    Surface surface;
    surface.width = shell.width();
    surface.height = shell.height();
    surface.depth = shell.depth();
    const auto count = static_cast<std::size_t>(shell.blockCount());
    surface.cubelets.resize(count);
    surface.next.resize(count);
    surface.slides.resize(count);
    surface.degree.assign(count, 0);
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                const std::int32_t from = CellCubeletId(grid, row, column);
                surface.cubelets[from] = shell.CellCubelet(side, row, column);
                for (const GridStep& step : GridSteps) {
                    const int r = row + step.row;
                    const int c = column + step.column;
                    if (r < 0 || r >= grid.rows || c < 0 || c >= grid.columns) {
                        continue;
                    }
                    const std::int32_t to = CellCubeletId(grid, r, c);
                    auto& next = surface.next[from];
                    std::uint8_t& degree = surface.degree[from];
                    if (degree < maxDegree && std::find(next.begin(), next.begin() + degree, to) ==
                                                  next.begin() + degree) {
                        next[degree] = to;
                        surface.slides[from][degree] = {side, step.direction};
                        ++degree;
                    }
                }
            }
        }
    }
    return surface;
}

int Colour(const Cubelet& c) {
    return (c.x + c.y + c.z) & 1;
}

int PermutationParity(const std::vector<std::int32_t>& at) {
    std::vector<std::uint8_t> seen(at.size(), 0);
    int parity = 0;
    for (std::size_t start = 0; start < at.size(); ++start) {
        int length = 0;
        for (std::size_t k = start; !seen[k]; k = static_cast<std::size_t>(at[k])) {
            seen[k] = 1;
            ++length;
        }
        if (length > 0) {
            parity ^= (length - 1) & 1;
        }
    }
    return parity;
}

// Each slide swaps the space with a neighbour: one transposition, and the space changes colour.
bool Solvable(const Surface& surface, const std::vector<std::int32_t>& at,
              std::int32_t spaceBlock) {
    const auto space =
        static_cast<std::int32_t>(std::find(at.begin(), at.end(), spaceBlock) - at.begin());
    const int spaceParity = Colour(surface.cubelets[space]) ^ Colour(surface.cubelets[spaceBlock]);
    return PermutationParity(at) == spaceParity;
}

std::vector<int> DistancesFrom(const Surface& surface, std::int32_t from) {
    std::vector<int> distance(surface.count(), -1);
    std::vector<std::int32_t> queue{from};
    distance[from] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t at = queue[head];
        for (int k = 0; k < surface.degree[at]; ++k) {
            const std::int32_t to = surface.next[at][k];
            if (distance[to] < 0) {
                distance[to] = distance[at] + 1;
                queue.push_back(to);
            }
        }
    }
    return distance;
}

// --- The order of the groups -------------------------------------------------------------------

// How many layers a cubelet lies from the given side, along the axis across it.
int LayerFrom(int side, const Cubelet& c, const Surface& surface) {
    switch (side) {
    case SideFront:
        return c.z;
    case SideRight:
        return surface.width - 1 - c.x;
    case SideBack:
        return surface.depth - 1 - c.z;
    case SideLeft:
        return c.x;
    case SideTop:
        return surface.height - 1 - c.y;
    case SideBottom:
        return c.y;
    }
    return 0;
}

std::optional<int> CellOf(const SideGrid& grid, std::int32_t cubelet) {
    for (int cell = 0; cell < grid.columns * grid.rows; ++cell) {
        if (grid.homeTiles[cell] / SideCount == cubelet) {
            return cell;
        }
    }
    return std::nullopt;
}

// The largest side holding the space's home is put right last; the lowest number wins ties.
int LastSide(const BoxShell& shell) {
    int best = -1;
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        if (CellOf(grid, shell.spaceBlock()) &&
            (best < 0 ||
             grid.columns * grid.rows > shell.grid(best).columns * shell.grid(best).rows)) {
            best = side;
        }
    }
    return best;
}

// The cubelets of a ring layer, walked round from its lowest-numbered cubelet.
std::vector<std::int32_t> RingOrder(const Surface& surface, int fromSide, int layer) {
    std::vector<std::int32_t> ring;
    for (std::int32_t c = 0; c < surface.count(); ++c) {
        if (LayerFrom(fromSide, surface.cubelets[c], surface) == layer) {
            ring.push_back(c);
        }
    }
    std::vector<std::int32_t> walk{ring.front()};
    std::vector<std::uint8_t> taken(surface.count(), 0);
    taken[ring.front()] = 1;
    while (walk.size() < ring.size()) {
        const std::int32_t at = walk.back();
        for (int k = 0; k < surface.degree[at]; ++k) {
            const std::int32_t to = surface.next[at][k];
            if (!taken[to] && LayerFrom(fromSide, surface.cubelets[to], surface) == layer) {
                taken[to] = 1;
                walk.push_back(to);
                break;
            }
        }
        if (walk.back() == at) {
            break; // not a ring: leave the rest to the plain order below
        }
    }
    for (std::int32_t c : ring) {
        if (!taken[c]) {
            walk.push_back(c);
        }
    }
    return walk;
}

// The last side's grid is put right a row or column at a time from the edge farther from the
// space's home, the longer way first, until a small region round the space's home is left.
void LastSideOrder(const SideGrid& grid, int spaceCell,
                   std::vector<std::vector<std::int32_t>>& stages,
                   std::vector<std::int32_t>& last) {
    int top = 0;
    int bottom = grid.rows - 1;
    int left = 0;
    int right = grid.columns - 1;
    const int spaceRow = spaceCell / grid.columns;
    const int spaceColumn = spaceCell % grid.columns;
    while ((bottom - top + 1) * (right - left + 1) > lastRegionCells) {
        std::vector<std::int32_t>& line = stages.emplace_back();
        if (bottom - top >= right - left) {
            const bool fromTop = spaceRow - top >= bottom - spaceRow;
            const int row = fromTop ? top++ : bottom--;
            for (int column = left; column <= right; ++column) {
                line.push_back(CellCubeletId(grid, row, column));
            }
        } else {
            const bool fromLeft = spaceColumn - left >= right - spaceColumn;
            const int column = fromLeft ? left++ : right--;
            for (int row = top; row <= bottom; ++row) {
                line.push_back(CellCubeletId(grid, row, column));
            }
        }
    }
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            last.push_back(CellCubeletId(grid, row, column));
        }
    }
}

struct Plan {
    std::vector<std::vector<std::int32_t>> groups; // the last one is the last region
    // Each cubelet's stage, the row of the first or last side or the ring between them whose
    // groups bring it home; the last region's is one past the rest.
    std::vector<int> stages;
};

// Groups the order: a cell whose fixing leaves a free neighbour with one way in or none takes
// that neighbour into its group, since a block can only come into a dead end by pushing in
// front of it the one meant to be behind.
Plan MakePlan(const Surface& surface, const BoxShell& shell) {
    Plan plan;
    if (surface.count() == BlockCount(2, 2, 2)) {
        std::vector<std::int32_t> all(surface.count());
        for (std::int32_t c = 0; c < surface.count(); ++c) {
            all[c] = c;
        }
        plan.groups.push_back(all);
        plan.stages.assign(all.size(), 0);
        return plan;
    }
    const int lastSide = LastSide(shell);
    const int firstSide = OppositeSide[lastSide];
    std::vector<std::vector<std::int32_t>> stages;
    const SideGrid& first = shell.grid(firstSide);
    // Rows run to and fro, so that each starts where the last one ended.
    for (int row = 0; row < first.rows; ++row) {
        std::vector<std::int32_t>& line = stages.emplace_back();
        for (int k = 0; k < first.columns; ++k) {
            line.push_back(CellCubeletId(first, row, row % 2 ? first.columns - 1 - k : k));
        }
    }
    const int layers =
        LayerFrom(firstSide, surface.cubelets[CellCubeletId(shell.grid(lastSide), 0, 0)], surface);
    for (int layer = 1; layer < layers; ++layer) {
        stages.push_back(RingOrder(surface, firstSide, layer));
    }
    std::vector<std::int32_t> last;
    const SideGrid& lastGrid = shell.grid(lastSide);
    LastSideOrder(lastGrid, *CellOf(lastGrid, shell.spaceBlock()), stages, last);

    std::vector<std::uint8_t> fixed(surface.count(), 0);
    const auto freeDegree = [&](std::int32_t c) {
        int degree = 0;
        for (int k = 0; k < surface.degree[c]; ++k) {
            degree += !fixed[surface.next[c][k]];
        }
        return degree;
    };
    const auto stageCount = static_cast<int>(stages.size());
    plan.stages.assign(surface.count(), stageCount);
    for (int stage = 0; stage < stageCount; ++stage) {
        for (std::int32_t cell : stages[stage]) {
            if (fixed[cell]) {
                continue;
            }
            fixed[cell] = 1;
            std::vector<std::int32_t> group{cell};
            for (int k = 0; k < surface.degree[cell]; ++k) {
                const std::int32_t n = surface.next[cell][k];
                if (!fixed[n] && freeDegree(n) <= 1) {
                    group.push_back(n);
                }
            }
            for (std::int32_t c : group) {
                fixed[c] = 1;
                plan.stages[c] = stage;
            }
            plan.groups.push_back(std::move(group));
        }
    }
    plan.groups.push_back(std::move(last));
    return plan;
}

// --- The 2 x 2 x 2 table ---------------------------------------------------------------------

constexpr int smallCount = 8;
constexpr int smallPositions = 40320; // 8!

int RankOf(const std::vector<std::int32_t>& at) {
    int rank = 0;
    for (int i = 0; i < smallCount; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < smallCount; ++j) {
            smaller += at[j] < at[i];
        }
        rank = rank * (smallCount - i) + smaller;
    }
    return rank;
}

std::vector<std::int32_t> PositionOf(int rank) {
    std::array<int, smallCount> code{};
    for (int i = smallCount - 1; i >= 0; --i) {
        code[i] = rank % (smallCount - i);
        rank /= smallCount - i;
    }
    std::vector<std::int32_t> unused{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::int32_t> at;
    for (int i = 0; i < smallCount; ++i) {
        at.push_back(unused[code[i]]);
        unused.erase(unused.begin() + code[i]);
    }
    return at;
}

// Every position's distance from the solved box with the given space, by a search from it.
std::vector<std::uint8_t> SmallDistances(const Surface& surface, std::int32_t spaceBlock) {
    std::vector<std::uint8_t> distance(smallPositions, 0xFF);
    std::vector<std::int32_t> solved{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> queue{RankOf(solved)};
    distance[queue.front()] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        std::vector<std::int32_t> at = PositionOf(queue[head]);
        const auto space =
            static_cast<std::int32_t>(std::find(at.begin(), at.end(), spaceBlock) - at.begin());
        for (int k = 0; k < surface.degree[space]; ++k) {
            const std::int32_t to = surface.next[space][k];
            std::swap(at[space], at[to]);
            const int rank = RankOf(at);
            if (distance[rank] == 0xFF) {
                distance[rank] = static_cast<std::uint8_t>(distance[queue[head]] + 1);
                queue.push_back(rank);
            }
            std::swap(at[space], at[to]);
        }
    }
    return distance;
}

const std::vector<std::uint8_t>& SmallTable(const Surface& surface, std::int32_t spaceBlock) {
    static std::array<std::once_flag, smallCount> once;
    static std::array<std::vector<std::uint8_t>, smallCount> tables;
    std::call_once(once[spaceBlock],
                   [&] { tables[spaceBlock] = SmallDistances(surface, spaceBlock); });
    return tables[spaceBlock];
}

// Down the table, a step at a time, taking the first neighbour one step nearer.
std::vector<SolverSlide> SolveSmall(const Surface& surface, std::vector<std::int32_t> at,
                                    std::int32_t spaceBlock, std::size_t limit) {
    const std::vector<std::uint8_t>& distance = SmallTable(surface, spaceBlock);
    std::vector<SolverSlide> slides;
    int rank = RankOf(at);
    while (distance[rank] > 0 && slides.size() < limit) {
        const auto space =
            static_cast<std::int32_t>(std::find(at.begin(), at.end(), spaceBlock) - at.begin());
        for (int k = 0; k < surface.degree[space]; ++k) {
            const std::int32_t to = surface.next[space][k];
            std::swap(at[space], at[to]);
            const int nextRank = RankOf(at);
            if (distance[nextRank] + 1 == distance[rank]) {
                slides.push_back(surface.slides[space][k]);
                rank = nextRank;
                break;
            }
            std::swap(at[space], at[to]);
        }
    }
    return slides;
}

// --- The constructive solver -------------------------------------------------------------------

// A search state: the space's window index, then each tracked block's, a byte each.
std::uint64_t PackState(int space, const std::vector<int>& blocks) {
    std::uint64_t packed = static_cast<std::uint64_t>(space);
    for (int b : blocks) {
        packed = packed << 8 | static_cast<std::uint64_t>(b);
    }
    return packed;
}

// The blocks' indices into `blocks` (sized already); returns the space's.
int UnpackState(std::uint64_t state, std::vector<int>& blocks) {
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i] = static_cast<int>(state & 0xFF);
        state >>= 8;
    }
    return static_cast<int>(state);
}

class Solver {
public:
    Solver(const Surface& surface, std::vector<std::int32_t> at, std::int32_t spaceBlock,
           std::size_t limit)
        : surface_(surface), at_(std::move(at)), where_(at_.size()), spaceBlock_(spaceBlock),
          limit_(limit), fixed_(at_.size(), 0), mark_(at_.size(), 0), parent_(at_.size(), -1),
          local_(at_.size(), -1), seen_(at_.size(), 0), cost_(at_.size(), 0),
          homeDistances_(at_.size()) {
        for (std::size_t c = 0; c < at_.size(); ++c) {
            where_[at_[c]] = static_cast<std::int32_t>(c);
        }
    }

    // False when a group could not be brought home. A stage is worked out whole, as its way is
    // chosen by all of it; the solver stops after the one that reaches the limit.
    bool Run(const Plan& plan) {
        stages_ = plan.stages;
        const std::size_t placed = plan.groups.size() - 1;
        for (std::size_t g = 0; g < placed && slides_.size() < limit_;) {
            std::size_t end = g;
            while (end < placed &&
                   stages_[plan.groups[end].front()] == stages_[plan.groups[g].front()]) {
                ++end;
            }
            if (!PlaceStage(plan, g, end)) {
                return false;
            }
            g = end;
        }
        return slides_.size() >= limit_ || FinishRegion(plan.groups.back());
    }

    std::vector<SolverSlide> TakeSlides() {
        slides_.resize(std::min(slides_.size(), limit_));
        return std::move(slides_);
    }

private:
    // The group being brought home came home on the way: the rest of the way is dropped.
    bool Halted() const { return groupHome_; }

    // What a stage's trial changes, to go back to.
    struct Snapshot {
        std::vector<std::int32_t> at;
        std::vector<std::int32_t> where;
        std::vector<std::uint8_t> fixed;
        std::vector<SolverSlide> slides;
    };
    Snapshot Take() const { return {at_, where_, fixed_, slides_}; }
    void Restore(const Snapshot& snapshot) {
        at_ = snapshot.at;
        where_ = snapshot.where;
        fixed_ = snapshot.fixed;
        slides_ = snapshot.slides;
    }

    // The blocks' summed distance home by the ways open at their turns.
    long Remaining() {
        long sum = 0;
        for (std::size_t c = 0; c < at_.size(); ++c) {
            if (at_[c] != spaceBlock_) {
                sum += HomeDistances(at_[c])[c];
            }
        }
        return sum;
    }

    // The groups [from, end) of one stage, tried with each weighting of the space's routes; the
    // one that leaves the fewest slides plus what the blocks' distance home will cost is kept.
    bool PlaceStage(const Plan& plan, std::size_t from, std::size_t end) {
        const Snapshot start = Take();
        std::optional<Snapshot> best;
        long bestScore = 0;
        for (const Weighting& weighting : Weightings) {
            if (&weighting != Weightings) {
                Restore(start);
            }
            weighting_ = &weighting;
            bool placed = true;
            for (std::size_t g = from; g < end && placed; ++g) {
                placed = PlaceGroup(plan.groups[g]);
            }
            if (!placed) {
                continue;
            }
            const long score = static_cast<long>(slides_.size()) + remainingWeight * Remaining();
            if (!best || score < bestScore) {
                best = Take();
                bestScore = score;
            }
        }
        if (!best) {
            return false;
        }
        Restore(*best);
        return true;
    }

    std::int32_t Space() const { return where_[spaceBlock_]; }

    bool AllHome(const std::vector<std::int32_t>& cells) const {
        return std::all_of(cells.begin(), cells.end(), [&](std::int32_t c) { return at_[c] == c; });
    }

    // The space steps to a neighbouring cubelet; the block there takes its place.
    void MoveSpace(std::int32_t to) {
        const std::int32_t from = Space();
        const auto& next = surface_.next[from];
        const auto k =
            std::find(next.begin(), next.begin() + surface_.degree[from], to) - next.begin();
        slides_.push_back(surface_.slides[from][k]);
        const std::int32_t block = at_[to];
        at_[from] = block;
        where_[block] = from;
        at_[to] = spaceBlock_;
        where_[spaceBlock_] = to;
        groupHome_ = !watched_.empty() && AllHome(watched_);
    }

    void Walk(const std::vector<std::int32_t>& route) {
        for (std::int32_t c : route) {
            if (Halted()) {
                return;
            }
            MoveSpace(c);
        }
    }

    // Every cubelet's distance from the block's home by the ways still open at the block's
    // turn, worked out when first asked for: the cubelets of earlier stages will be fixed by
    // then, so a block among them must leave them first, by the nearest way out, and a block
    // pushed over the front of the rows being filled must come home all the way round them.
    const std::vector<std::uint16_t>& HomeDistances(std::int32_t block) {
        std::vector<std::uint16_t>& distance = homeDistances_[block];
        if (!distance.empty()) {
            return distance;
        }
        const auto unreached = static_cast<std::uint16_t>(surface_.count());
        const auto closed = [&](std::int32_t c) { return stages_[c] < stages_[block]; };
        distance.assign(at_.size(), unreached);
        distance[block] = 0;
        queue_.assign(1, block);
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const std::int32_t at = queue_[head];
            for (int k = 0; k < surface_.degree[at]; ++k) {
                const std::int32_t to = surface_.next[at][k];
                if (distance[to] == unreached && (!closed(at) || closed(to))) {
                    distance[to] = static_cast<std::uint16_t>(distance[at] + 1);
                    queue_.push_back(to);
                }
            }
        }
        return distance;
    }

    // The space's cheapest way over free cubelets, not through `avoid`, to the nearest goal (the
    // cells it enters, the goal last); nothing when no goal can be reached. Each step moves a
    // block one step: nearer its home it costs nothing, away from it what that step will cost
    // later (AwayCost), so that the space tidies up what it passes rather than scattering the
    // blocks still to come. Its length does not count: every slide moves one block one step, so
    // a solution's length is the blocks' first distance home plus twice the steps away.
    std::optional<std::vector<std::int32_t>> SpaceRoute(const std::vector<std::int32_t>& goals,
                                                        std::int32_t avoid) {
        const int goalMark = ++stamp_;
        for (std::int32_t goal : goals) {
            mark_[goal] = goalMark;
        }
        const std::int32_t start = Space();
        if (mark_[start] == goalMark) {
            return std::vector<std::int32_t>{};
        }
        const int seen = ++stamp_;
        using Entry = std::pair<int, std::int32_t>; // cost so far, cubelet
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        open.push({0, start});
        cost_[start] = 0;
        seen_[start] = seen;
        while (!open.empty()) {
            const auto [cost, at] = open.top();
            open.pop();
            if (cost > cost_[at]) {
                continue; // reached more cheaply since
            }
            if (mark_[at] == goalMark) {
                std::vector<std::int32_t> route;
                for (std::int32_t c = at; c != start; c = parent_[c]) {
                    route.push_back(c);
                }
                std::reverse(route.begin(), route.end());
                return route;
            }
            for (int k = 0; k < surface_.degree[at]; ++k) {
                const std::int32_t to = surface_.next[at][k];
                if (fixed_[to] || to == avoid) {
                    continue;
                }
                const std::vector<std::uint16_t>& home = HomeDistances(at_[to]);
                const int step = weighting_->stepCost + AwayCost(*weighting_, home[to], home[at]);
                if (seen_[to] != seen || cost + step < cost_[to]) {
                    seen_[to] = seen;
                    cost_[to] = cost + step;
                    parent_[to] = at;
                    open.push({cost_[to], to});
                }
            }
        }
        return std::nullopt;
    }

    std::vector<int> FreeDistancesFrom(std::int32_t from) const {
        std::vector<int> distance(at_.size(), -1);
        std::vector<std::int32_t> queue{from};
        distance[from] = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::int32_t at = queue[head];
            for (int k = 0; k < surface_.degree[at]; ++k) {
                const std::int32_t to = surface_.next[at][k];
                if (!fixed_[to] && distance[to] < 0) {
                    distance[to] = distance[at] + 1;
                    queue.push_back(to);
                }
            }
        }
        return distance;
    }

    // Moves the block along a shortest way to `target` over free cubelets, bringing the space in
    // front of it each step round the block. False when the space cannot get in front.
    bool PlaceBlock(std::int32_t block, std::int32_t target) {
        const std::vector<int> distance = FreeDistancesFrom(target);
        std::vector<std::int32_t> steps;
        while (!Halted() && where_[block] != target) {
            const std::int32_t from = where_[block];
            steps.clear();
            for (int k = 0; k < surface_.degree[from]; ++k) {
                const std::int32_t to = surface_.next[from][k];
                if (!fixed_[to] && distance[to] == distance[from] - 1) {
                    steps.push_back(to);
                }
            }
            const auto route = SpaceRoute(steps, from);
            if (!route) {
                return false;
            }
            Walk(*route);
            if (Halted()) {
                return true;
            }
            MoveSpace(from);
        }
        return true;
    }

    // The second block of a pair waits in the first cell and the first block beside it, so
    // that a short search finishes the two.
    void StagePair(std::int32_t first, std::int32_t second) {
        if (!PlaceBlock(second, first) || Halted()) {
            return;
        }
        fixed_[first] = 1;
        if (Space() == second) {
            const auto away = SpaceRoute(FreeNeighbours(second), -1);
            if (away) {
                Walk(*away);
            }
        }
        fixed_[second] = 1;
        const std::vector<std::int32_t> beside = FreeNeighbours(first);
        if (!Halted() && !beside.empty() && where_[first] != second) {
            PlaceBlock(first, beside.front());
        }
        fixed_[first] = 0;
        fixed_[second] = 0;
    }

    std::vector<std::int32_t> FreeNeighbours(std::int32_t c) const {
        std::vector<std::int32_t> free;
        for (int k = 0; k < surface_.degree[c]; ++k) {
            if (!fixed_[surface_.next[c][k]]) {
                free.push_back(surface_.next[c][k]);
            }
        }
        return free;
    }

    // The free cubelets within `radius` of the group, by distance over free cubelets.
    std::vector<std::int32_t> Window(const std::vector<std::int32_t>& group, int radius) {
        ++stamp_;
        std::vector<std::int32_t> cells(group);
        std::vector<int> distance(group.size(), 0);
        for (std::int32_t c : group) {
            mark_[c] = stamp_;
        }
        for (std::size_t head = 0; head < cells.size(); ++head) {
            if (distance[head] == radius) {
                continue;
            }
            const std::int32_t at = cells[head];
            for (int k = 0; k < surface_.degree[at]; ++k) {
                const std::int32_t to = surface_.next[at][k];
                if (!fixed_[to] && mark_[to] != stamp_) {
                    mark_[to] = stamp_;
                    cells.push_back(to);
                    distance.push_back(distance[head] + 1);
                }
            }
        }
        return cells;
    }

    // A search over where the space and the group's blocks are inside a window round the group;
    // the other blocks there may move, those outside do not.
    bool SearchWindow(const std::vector<std::int32_t>& group, int radius) {
        const std::vector<std::int32_t> cells = Window(group, radius);
        if (cells.size() > 0xFF) {
            return false;
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            local_[cells[i]] = static_cast<int>(i);
        }
        const auto inside = [&](std::int32_t c) { return local_[c] >= 0; };
        const auto clear = [&] {
            for (std::int32_t c : cells) {
                local_[c] = -1;
            }
        };
        if (!std::all_of(group.begin(), group.end(),
                         [&](std::int32_t block) { return inside(where_[block]); })) {
            clear();
            return false;
        }
        if (!inside(Space())) {
            for (std::int32_t block : group) {
                fixed_[where_[block]] = 1;
            }
            const auto route = SpaceRoute(cells, -1);
            for (std::int32_t block : group) {
                fixed_[where_[block]] = 0;
            }
            if (!route) {
                clear();
                return false;
            }
            Walk(*route);
        }
        std::vector<int> blocks;
        std::vector<int> goal;
        for (std::int32_t block : group) {
            blocks.push_back(local_[where_[block]]);
            goal.push_back(local_[block]);
        }
        const auto found = SearchMoves(cells, PackState(local_[Space()], blocks), goal);
        clear();
        if (!found) {
            return false;
        }
        Walk(*found);
        return true;
    }

    // Breadth first over packed states; the space's cells along the way to the goal, where the
    // tracked blocks stand at the goal's indices.
    std::optional<std::vector<std::int32_t>> SearchMoves(const std::vector<std::int32_t>& cells,
                                                         std::uint64_t start,
                                                         const std::vector<int>& goal) {
        std::unordered_map<std::uint64_t, std::uint64_t> parent{{start, start}};
        std::vector<std::uint64_t> queue{start};
        std::vector<int> blocks(goal.size());
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint64_t state = queue[head];
            const int space = UnpackState(state, blocks);
            if (blocks == goal) {
                std::vector<std::int32_t> route;
                for (std::uint64_t s = state; s != start; s = parent[s]) {
                    route.push_back(cells[UnpackState(s, blocks)]);
                }
                std::reverse(route.begin(), route.end());
                return route;
            }
            const std::int32_t at = cells[space];
            for (int k = 0; k < surface_.degree[at]; ++k) {
                const int to = local_[surface_.next[at][k]];
                if (to < 0) {
                    continue;
                }
                std::vector<int> moved = blocks;
                for (int& b : moved) {
                    if (b == to) {
                        b = space;
                    }
                }
                const std::uint64_t next = PackState(to, moved);
                if (parent.emplace(next, state).second) {
                    queue.push_back(next);
                }
            }
        }
        return std::nullopt;
    }

    // Whether the group's blocks and the space are all within nearRadius of the group's cells.
    bool Near(const std::vector<std::int32_t>& group) {
        const std::vector<std::int32_t> cells = Window(group, nearRadius);
        const auto inside = [&](std::int32_t c) { return mark_[c] == stamp_; };
        return inside(Space()) && std::all_of(group.begin(), group.end(),
                                              [&](std::int32_t b) { return inside(where_[b]); });
    }

    // A pair near home, with the space near, comes home by the search alone, in the fewest
    // slides that keep to the window; farther ones are staged first. A single block travels,
    // its way chosen for what the space's steps do to the blocks around it.
    bool PlaceGroup(const std::vector<std::int32_t>& group) {
        watched_ = group;
        groupHome_ = AllHome(group);
        bool placed =
            groupHome_ || (group.size() > 1 && Near(group) && SearchWindow(group, nearRadius));
        if (!placed) {
            if (group.size() == 1) {
                placed = PlaceBlock(group.front(), group.front());
            } else {
                if (group.size() == 2) {
                    StagePair(group[0], group[1]);
                }
                placed = Halted();
                for (int radius = firstWindowRadius; !placed && radius <= lastWindowRadius;
                     ++radius) {
                    placed = SearchWindow(group, radius);
                }
            }
        }
        for (std::int32_t c : group) {
            fixed_[c] = 1;
        }
        watched_.clear();
        groupHome_ = false;
        return placed;
    }

    // The last region by a search over the arrangements of its blocks, all of which are in it.
    bool FinishRegion(const std::vector<std::int32_t>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            local_[cells[i]] = static_cast<int>(i);
        }
        std::vector<int> blocks;
        std::vector<int> goal;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] != spaceBlock_) {
                blocks.push_back(local_[where_[cells[i]]]);
                goal.push_back(static_cast<int>(i));
            }
        }
        const auto found = SearchMoves(cells, PackState(local_[Space()], blocks), goal);
        for (std::int32_t c : cells) {
            local_[c] = -1;
        }
        if (!found) {
            return false;
        }
        Walk(*found);
        return true;
    }

    const Surface& surface_;
    std::vector<std::int32_t> at_;    // the block at each cubelet
    std::vector<std::int32_t> where_; // the cubelet of each block
    std::int32_t spaceBlock_;
    std::size_t limit_;
    const Weighting* weighting_ = Weightings;
    std::vector<std::uint8_t> fixed_;
    std::vector<int> mark_;
    std::vector<std::int32_t> parent_;
    std::vector<int> local_;
    std::vector<int> seen_;
    std::vector<int> cost_;
    std::vector<std::vector<std::uint16_t>> homeDistances_;
    std::vector<std::int32_t> queue_;
    std::vector<int> stages_; // each cubelet's stage
    int stamp_ = 0;
    std::vector<std::int32_t> watched_; // the group being brought home
    bool groupHome_ = false;
    std::vector<SolverSlide> slides_;
};

Result<std::vector<SolverSlide>, SolveRefusal> Solve(const BoxShell& shell, std::size_t limit) {
    if (shell.blockCount() == 0) {
        return Failure{SolveRefusal::NoBox, noBoxText};
    }
    const Surface surface = BuildSurface(shell);
    std::vector<std::int32_t> at;
    shell.Serialize(at);
    if (!Solvable(surface, at, shell.spaceBlock())) {
        return Failure{SolveRefusal::Unsolvable, unsolvableText};
    }
    if (surface.count() == smallCount) {
        return SolveSmall(surface, std::move(at), shell.spaceBlock(), limit);
    }
    Solver solver(surface, std::move(at), shell.spaceBlock(), limit);
    if (!solver.Run(MakePlan(surface, shell))) {
        return Failure{SolveRefusal::Stuck, stuckText};
    }
    return solver.TakeSlides();
}

} // namespace

Result<std::vector<SolverSlide>, SolveRefusal> SolveBox(const BoxShell& shell) {
    return Solve(shell, std::numeric_limits<std::size_t>::max());
}

Result<SolverSlide, SolveRefusal> SolverHint(const BoxShell& shell) {
    auto solution = Solve(shell, 1);
    if (!solution) {
        return solution.failure();
    }
    if (solution->empty()) {
        return Failure{SolveRefusal::Solved, solvedText};
    }
    return solution->front();
}

int BlocksInPlace(const BoxShell& shell) {
    std::vector<std::int32_t> at;
    shell.Serialize(at);
    int home = 0;
    for (std::size_t c = 0; c < at.size(); ++c) {
        home += at[c] == static_cast<std::int32_t>(c) && at[c] != shell.spaceBlock();
    }
    return home;
}

int SolutionLowerBound(const BoxShell& shell) {
    if (shell.blockCount() == 0) {
        return 0;
    }
    const Surface surface = BuildSurface(shell);
    std::vector<std::int32_t> at;
    shell.Serialize(at);
    int bound = 0;
    for (std::int32_t c = 0; c < surface.count(); ++c) {
        if (at[c] != c && at[c] != shell.spaceBlock()) {
            bound += DistancesFrom(surface, c)[at[c]];
        }
    }
    return bound;
}

// Each block travels at most across the box, at a few slides a step; measured lengths stay
// below half of this.
int SolutionLengthBound(const BoxShell& shell) {
    return 3 * shell.blockCount() * (shell.width() + shell.height() + shell.depth());
}

std::vector<std::vector<std::int32_t>> SolverHomeOrder(const BoxShell& shell) {
    if (shell.blockCount() == 0) {
        return {};
    }
    return MakePlan(BuildSurface(shell), shell).groups;
}

} // namespace kradin
