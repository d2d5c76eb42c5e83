/*
 * Turns a pixel into a cell of a box side, and a clicked cell into movement commands. PickSideCell
 * sends a ray through the pixel in the box's own coordinates, meets the side's outer plane, finds
 * the cube hit with CubeAt and looks up which cell shows that cube. CommandsTowardSpace takes such
 * a cell and finds the one command that, repeated, walks the space there. Both keep no state and
 * answer with nothing when no cell or move fits.
 */
#include "game/render/pick.h"

#include <cmath>
#include <cstdlib>

namespace kradin {

namespace {

constexpr std::array<GameCommand, 4> moveCommands = {GameCommand::MoveUp, GameCommand::MoveDown,
                                                     GameCommand::MoveLeft, GameCommand::MoveRight};

float Along(const Vec3& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// The cube along an axis whose extent holds a coordinate; nothing in a gap or outside.
std::optional<int> CubeAt(const PuzzleGeometry& geometry, int axis, float coordinate) {
    // With cells of 1 and gaps of 0.1 the step is 1.1: an offset of 2.15 gives index 1, whose cube
    // ends at 2.1, so the point lies in the gap and counts as a miss.
    const float step = geometry.cellSize() + cubeletGap;
    const float offset = coordinate - geometry.CubeStart(axis, 0);
    const auto index = static_cast<int>(std::floor(offset / step));
    if (index < 0 || index >= geometry.cubes()[axis] ||
        coordinate > geometry.CubeStart(axis, index) + geometry.cellSize()) {
        return std::nullopt;
    }
    return index;
}

} // namespace

std::optional<SideCell> PickSideCell(const BoxShell& shell, const PuzzleGeometry& geometry,
                                     int side, const Matrix& worldViewProjection,
                                     const gpu::Viewport& box, float x, float y) {
    const auto inverse = MatrixInverse(worldViewProjection);
    if (!inverse || side < 0 || side >= SideCount || box.width <= 0 || box.height <= 0) {
        return std::nullopt;
    }
    // Pixel centres lie on whole coordinates; depth runs from 0 (near) to 1 (far).
    const float ndcX =
        (x - static_cast<float>(box.x)) / static_cast<float>(box.width) * 2.0f - 1.0f;
    // Pixel rows grow downwards and ndcY upwards, hence the subtraction. For x, pixel 200 in a box
    // from 100, 400 wide, gives -0.5.
    const float ndcY =
        1.0f - (y - static_cast<float>(box.y)) / static_cast<float>(box.height) * 2.0f;
    const Vec3 near = Vec3TransformCoord({ndcX, ndcY, 0.0f}, *inverse);
    const Vec3 far = Vec3TransformCoord({ndcX, ndcY, 1.0f}, *inverse);

    const SideAxis facing = sideAxes[side];
    const int layers = geometry.cubes()[facing.axis];
    const float plane = geometry.SquarePlane(side, facing.positive ? layers - 1 : 0);
    const float nearAlong = Along(near, facing.axis);
    const float farAlong = Along(far, facing.axis);
    // Only a ray coming at the side from outside can meet its picture.
    if (facing.positive ? farAlong >= nearAlong : farAlong <= nearAlong) {
        return std::nullopt;
    }
    // The test above also turned away equal ends, so the divisor is not zero.
    const float t = (plane - nearAlong) / (farAlong - nearAlong);
    // Written as a negation so that a NaN is refused too.
    if (!(t >= 0.0f && t <= 1.0f)) {
        return std::nullopt;
    }
    const Vec3 hit{near.x + t * (far.x - near.x), near.y + t * (far.y - near.y),
                   near.z + t * (far.z - near.z)};
    Cubelet cube;
    // The facing coordinate is the outermost layer; the ray decides the other two.
    int* const along[3] = {&cube.x, &cube.y, &cube.z};
    *along[facing.axis] = facing.positive ? layers - 1 : 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == facing.axis) {
            continue;
        }
        const auto index = CubeAt(geometry, axis, Along(hit, axis));
        if (!index) {
            return std::nullopt;
        }
        *along[axis] = *index;
    }
    const SideGrid& grid = shell.grid(side);
    // Asks the shell which cell shows the cube, so that its row and column order for each side is
    // not repeated here.
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            if (shell.CellCubelet(side, row, column) == cube) {
                return SideCell{row, column};
            }
        }
    }
    return std::nullopt;
}

std::vector<GameCommand> CommandsTowardSpace(const BoxShell& shell, const ViewSides& view,
                                             bool moveSpace, SideCell clicked) {
    const int side = view.frontSide;
    const int spaceCell = shell.FindSpace(side);
    if (spaceCell < 0) {
        return {};
    }
    // Cell 5 of 4 columns is row 1, column 1; a click on row 1, column 3 then needs SpaceRight
    // twice.
    const int columns = shell.grid(side).columns;
    const SideCell space{spaceCell / columns, spaceCell % columns};
    if (clicked == space || (clicked.row != space.row && clicked.column != space.column)) {
        return {};
    }
    // The space walks to the clicked cell, taking each block in between one step its way.
    SlideDirection direction = SlideDirection::SpaceRight;
    if (clicked.row < space.row) {
        direction = SlideDirection::SpaceUp;
    } else if (clicked.row > space.row) {
        direction = SlideDirection::SpaceDown;
    } else if (clicked.column < space.column) {
        direction = SlideDirection::SpaceLeft;
    }
    for (const GameCommand command : moveCommands) {
        // What a command does depends on the side, on which side is up and on moveSpace, so they
        // are tried until one gives the wanted slide.
        if (CommandToSlide(command, side, view.upSide, moveSpace) == direction) {
            const int steps =
                std::abs(clicked.row - space.row) + std::abs(clicked.column - space.column);
            return std::vector<GameCommand>(static_cast<std::size_t>(steps), command);
        }
    }
    return {};
}

} // namespace kradin
