#pragma once

// An independent model of the box for the tests: one block per surface cubelet, moved by
// swapping cubelets, with the cell-to-cubelet geometry written out side by side.

#include "game/puzzle/box_shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

namespace kradin::test {

struct Dims {
    int width;
    int height;
    int depth;
};

inline int GridColumns(const Dims& d, int side) {
    return (side == SideRight || side == SideLeft) ? d.depth : d.width;
}

inline int GridRows(const Dims& d, int side) {
    return (side == SideTop || side == SideBottom) ? d.depth : d.height;
}

// The cubelet seen through cell (r, c) of a side, each side looked at from outside the box with
// its picture upright (Top seen with Back away from the viewer, Bottom with Front away).
inline Cubelet CubeletOfCell(const Dims& d, int side, int r, int c) {
    const int top = d.height - 1 - r;
    switch (side) {
    case SideFront:
        return {c, top, 0};
    case SideRight:
        return {d.width - 1, top, c};
    case SideBack:
        return {d.width - 1 - c, top, d.depth - 1};
    case SideLeft:
        return {0, top, d.depth - 1 - c};
    case SideTop:
        return {c, d.height - 1, d.depth - 1 - r};
    default:
        return {c, 0, r};
    }
}

// The sides whose face contains a cubelet.
inline std::vector<int> FacesOf(const Dims& d, const Cubelet& c) {
    std::vector<int> faces;
    if (c.z == 0) {
        faces.push_back(SideFront);
    }
    if (c.x == d.width - 1) {
        faces.push_back(SideRight);
    }
    if (c.z == d.depth - 1) {
        faces.push_back(SideBack);
    }
    if (c.x == 0) {
        faces.push_back(SideLeft);
    }
    if (c.y == d.height - 1) {
        faces.push_back(SideTop);
    }
    if (c.y == 0) {
        faces.push_back(SideBottom);
    }
    return faces;
}

class CubeletModel {
public:
    // The solved box, numbered by the rule: all of Front, then Right without its first column,
    // Back without its first column, Left without its first and last columns, and the inner
    // cells of Top and Bottom.
    CubeletModel(const Dims& d, std::int32_t spaceBlock)
        : d_(d), space_(spaceBlock),
          block_(static_cast<std::size_t>(d.width) * d.height * d.depth, -1) {
        std::int32_t next = 0;
        for (int side = 0; side < SideCount; ++side) {
            const int columns = GridColumns(d, side);
            const int rows = GridRows(d, side);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    if (Numbers(side, r, c, rows, columns)) {
                        const Cubelet cubelet = CubeletOfCell(d, side, r, c);
                        homes_.push_back(cubelet);
                        At(cubelet) = next++;
                    }
                }
            }
        }
        home_ = block_;
    }

    std::int32_t BlockCount() const { return static_cast<std::int32_t>(homes_.size()); }
    std::int32_t BlockAt(const Cubelet& c) const { return block_[Index(c)]; }
    std::int32_t HomeBlockAt(const Cubelet& c) const { return home_[Index(c)]; }
    const std::vector<Cubelet>& HomePositions() const { return homes_; }
    const Dims& dims() const { return d_; }

    Cubelet SpaceCubelet() const {
        for (int x = 0; x < d_.width; ++x) {
            for (int y = 0; y < d_.height; ++y) {
                for (int z = 0; z < d_.depth; ++z) {
                    if (BlockAt({x, y, z}) == space_) {
                        return {x, y, z};
                    }
                }
            }
        }
        return {-1, -1, -1};
    }

    // Row * columns + column of the cell of a side that shows the space, or -1.
    int SpaceCell(int side) const {
        const Cubelet space = SpaceCubelet();
        const int columns = GridColumns(d_, side);
        for (int r = 0; r < GridRows(d_, side); ++r) {
            for (int c = 0; c < columns; ++c) {
                if (CubeletOfCell(d_, side, r, c) == space) {
                    return r * columns + c;
                }
            }
        }
        return -1;
    }

    // Moves the space within a side's grid; the block that moved, or -1.
    std::int32_t Slide(int side, int direction) {
        const int cell = side >= 0 && side < SideCount ? SpaceCell(side) : -1;
        if (cell < 0 || direction < 0 || direction > 3) {
            return -1;
        }
        const int columns = GridColumns(d_, side);
        int r = cell / columns;
        int c = cell % columns;
        const Cubelet from = CubeletOfCell(d_, side, r, c);
        const int dr[] = {-1, 1, 0, 0};
        const int dc[] = {0, 0, -1, 1};
        r += dr[direction];
        c += dc[direction];
        if (r < 0 || r >= GridRows(d_, side) || c < 0 || c >= columns) {
            return -1;
        }
        const Cubelet to = CubeletOfCell(d_, side, r, c);
        const std::int32_t moved = BlockAt(to);
        At(to) = space_;
        At(from) = moved;
        return moved;
    }

    bool SideWhole(int side) const {
        for (int r = 0; r < GridRows(d_, side); ++r) {
            for (int c = 0; c < GridColumns(d_, side); ++c) {
                const Cubelet cubelet = CubeletOfCell(d_, side, r, c);
                if (BlockAt(cubelet) != HomeBlockAt(cubelet)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool Numbers(int side, int r, int c, int rows, int columns) const {
        const bool innerColumn = c != 0 && c != columns - 1;
        switch (side) {
        case SideFront:
            return true;
        case SideRight:
        case SideBack:
            return c != 0;
        case SideLeft:
            return innerColumn;
        default:
            return innerColumn && r != 0 && r != rows - 1;
        }
    }
    std::size_t Index(const Cubelet& c) const {
        return (static_cast<std::size_t>(c.x) * d_.height + c.y) * d_.depth + c.z;
    }
    std::int32_t& At(const Cubelet& c) { return block_[Index(c)]; }

    Dims d_;
    std::int32_t space_;
    std::vector<std::int32_t> block_;
    std::vector<std::int32_t> home_;
    std::vector<Cubelet> homes_;
};

// Every cell of every grid holds the block the model has at the cell's cubelet.
inline void ExpectShellMatchesModel(const BoxShell& shell, const CubeletModel& model) {
    const Dims& d = model.dims();
    for (int side = 0; side < SideCount; ++side) {
        const SideGrid& grid = shell.grid(side);
        ASSERT_EQ(grid.columns, GridColumns(d, side)) << "side " << side;
        ASSERT_EQ(grid.rows, GridRows(d, side)) << "side " << side;
        ASSERT_EQ(grid.cells.size(), static_cast<std::size_t>(grid.columns * grid.rows));
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                const Cubelet cubelet = CubeletOfCell(d, side, r, c);
                const int cell = r * grid.columns + c;
                ASSERT_EQ(grid.cells[cell], model.BlockAt(cubelet))
                    << "side " << side << " row " << r << " column " << c;
                ASSERT_EQ(grid.homeTiles[cell], TileId(model.HomeBlockAt(cubelet), side))
                    << "side " << side << " row " << r << " column " << c;
            }
        }
    }
}

// The seed of a random test: KRADIN_TEST_SEED when set, so a failure can be replayed, else a
// fresh one. It is printed either way.
inline std::uint32_t TestSeed() {
    std::uint32_t seed = 0;
    if (const char* text = std::getenv("KRADIN_TEST_SEED")) {
        seed = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    } else {
        seed = std::random_device{}();
    }
    std::cout << "KRADIN_TEST_SEED=" << seed << '\n';
    return seed;
}

} // namespace kradin::test
