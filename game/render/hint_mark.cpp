/*
 * Builds a flat coloured mark, an outline with an arrow, over one block of a side of the box, and
 * draws it with depth testing. HintMarkTriangles finds the space, steps to the neighbouring cell
 * the direction names, measures both cells as squares in box coordinates and lets a MarkBuilder
 * turn offsets in cells into triangles. An empty list means there is nothing to mark, and Draw
 * then leaves the device alone. Otherwise Draw sets the state it needs and draws straight from the
 * stored triangles.
 */
#include "game/render/hint_mark.h"

#include "game/render/display.h"

#include <array>

namespace kradin {

namespace {

// Sizes in cells: the outline's width, how far the mark stands off the picture so that the
// depth test puts it in front, and the arrow's shaft and head.
constexpr float outlineWidth = 0.14f;
constexpr float standOff = 0.02f;
constexpr float shaftBack = 0.32f;
constexpr float shaftFront = 0.04f;
constexpr float shaftHalfWidth = 0.07f;
constexpr float headHalfWidth = 0.24f;
constexpr float headTip = 0.38f;

// Returns a reference, so callers can assign or add to the chosen coordinate. Axes are 0, 1 and 2;
// other values end up at z.
float& Along(Vec3& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

float Coordinate(const Vec3& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// A square of a side's picture: its middle and the two axes its edges run along.
struct Square {
    Vec3 centre;
    int uAxis;
    int vAxis;
};

Square SquareOf(const BoxShell& shell, const PuzzleGeometry& geometry, int side, int row,
                int column) {
    const Cubelet cube = shell.CellCubelet(side, row, column);
    const std::array<int, 3> index = {cube.x, cube.y, cube.z};
    const SideAxis facing = sideAxes[side];
    const float half = 0.5f * geometry.cellSize();
    // The next two axes modulo 3 are the ones lying in the side's plane: a side facing along axis
    // 1 gets u = 2 and v = 0.
    Square square{{}, (facing.axis + 1) % 3, (facing.axis + 2) % 3};
    const float out = standOff * geometry.cellSize();
    // The offset must point away from the box, so it is added on a positive side and subtracted on
    // a negative one; the other sign would sink the mark behind the picture.
    Along(square.centre, facing.axis) =
        geometry.SquarePlane(side, index[facing.axis]) + (facing.positive ? out : -out);
    for (const int axis : {square.uAxis, square.vAxis}) {
        Along(square.centre, axis) = geometry.CubeStart(axis, index[axis]) + half;
    }
    return square;
}

class MarkBuilder {
public:
    MarkBuilder(const Square& square, float cell) : square_(square), cell_(cell) {}

    // A point at (u, v) cells from the square's middle.
    Vec3 At(float u, float v) const {
        Vec3 point = square_.centre;
        Along(point, square_.uAxis) += u * cell_;
        Along(point, square_.vAxis) += v * cell_;
        return point;
    }
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        for (const Vec3& p : {a, b, c}) {
            triangles.push_back({p.x, p.y, p.z, hintMarkColour});
        }
    }
    // The two triangles share the diagonal from (u0, v0) to (u1, v1), so they fill the rectangle
    // without a gap.
    void Quad(float u0, float v0, float u1, float v1) {
        Triangle(At(u0, v0), At(u1, v0), At(u1, v1));
        Triangle(At(u0, v0), At(u1, v1), At(u0, v1));
    }

    std::vector<HintMarkVertex> triangles;

private:
    Square square_;
    float cell_;
};

} // namespace

std::vector<HintMarkVertex> HintMarkTriangles(const BoxShell& shell, const PuzzleGeometry& geometry,
                                              int side, SlideDirection direction) {
    if (side < 0 || side >= SideCount) {
        return {};
    }
    const int spaceCell = shell.FindSpace(side);
    const SideGrid& grid = shell.grid(side);
    // The column count is tested here because the division and remainder below need it to be
    // nonzero.
    if (spaceCell < 0 || grid.columns <= 0) {
        return {};
    }
    // Cells are numbered row by row: with 4 columns, cell 6 is row 1, column 2.
    const int spaceRow = spaceCell / grid.columns;
    const int spaceColumn = spaceCell % grid.columns;
    // Indexed by the value of the direction, so the order of SlideDirection must match: row
    // before, row after, column before, column after.
    static constexpr std::array<std::array<int, 2>, 4> steps = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    const auto [rowStep, columnStep] = steps[static_cast<std::size_t>(direction)];
    const int row = spaceRow + rowStep;
    const int column = spaceColumn + columnStep;
    // At the edge of the grid there is no block to slide into the space, for example a step of -1
    // from row 0.
    if (row < 0 || row >= grid.rows || column < 0 || column >= grid.columns) {
        return {};
    }
    const Square block = SquareOf(shell, geometry, side, row, column);
    const Square space = SquareOf(shell, geometry, side, spaceRow, spaceColumn);
    MarkBuilder mark(block, geometry.cellSize());
    const float h = 0.5f;
    const float w = outlineWidth;
    // The first two bands take the full width and the other two only the height between them, from
    // -0.36 to 0.36, so the corners are covered once.
    mark.Quad(-h, h - w, h, h);
    mark.Quad(-h, -h, h, -h + w);
    mark.Quad(-h, -h + w, -h + w, h - w);
    mark.Quad(h - w, -h + w, h, h - w);

    // The arrow runs along whichever of the square's axes leads to the space's square.
    const bool alongU =
        Coordinate(space.centre, block.uAxis) != Coordinate(block.centre, block.uAxis);
    const int axis = alongU ? block.uAxis : block.vAxis;
    const float sign =
        Coordinate(space.centre, axis) > Coordinate(block.centre, axis) ? 1.0f : -1.0f;
    // (along, across) in cells from the middle, turned into (u, v).
    const auto point = [&](float along, float across) {
        // With sign -1 the tip at 0.38 along lands at -0.38. Mirroring or swapping the axes also
        // reverses the winding of the triangles, which is why Draw must not cull them.
        return alongU ? mark.At(sign * along, across) : mark.At(across, sign * along);
    };
    mark.Triangle(point(-shaftBack, -shaftHalfWidth), point(shaftFront, -shaftHalfWidth),
                  point(shaftFront, shaftHalfWidth));
    mark.Triangle(point(-shaftBack, -shaftHalfWidth), point(shaftFront, shaftHalfWidth),
                  point(-shaftBack, shaftHalfWidth));
    // The tip at 0.38 reaches past the outline's inner edge at 0.5 - 0.14 = 0.36; both have one
    // colour and lie in one plane, so the overlap does not show.
    mark.Triangle(point(shaftFront, -headHalfWidth), point(headTip, 0.0f),
                  point(shaftFront, headHalfWidth));
    // The vector is a member of a local object, which a plain return would copy; the move hands
    // over its storage.
    return std::move(mark.triangles);
}

void HintMark::Draw(Display& display, const BoxView& view) const {
    if (triangles_.empty()) {
        return;
    }
    gpu::Device& device = display.device();
    const gpu::Device::StateSnapshot saved = device.SaveState();
    device.SetViewport(display.skin().boxViewport);
    device.SetTransform(gpu::TransformKind::World, view.world);
    device.SetTransform(gpu::TransformKind::View, CameraMatrix(view));
    device.SetTexture(nullptr);
    device.SetZEnable(true);
    // Seen from either face: the mark is drawn whatever way round its triangles were made.
    device.SetCullCounterClockwise(false);
    device.SetAlphaBlendEnable(false);
    // The vertex colour is passed through unchanged, so the mark looks the same whatever texture
    // was bound before.
    device.SetColorArg1(gpu::ColorArg::Diffuse);
    device.SetColorOp(gpu::ColorOp::SelectArg1);
    device.SetAlphaOp(gpu::AlphaOp::SelectArg1);
    // The format flags must describe HintMarkVertex exactly: three floats of position, then four
    // bytes of colour.
    device.DrawPrimitiveUp(gpu::PrimitiveType::TriangleList,
                           static_cast<int>(triangles_.size() / 3), triangles_.data(),
                           gpu::Xyz | gpu::Diffuse);
    device.RestoreState(saved);
    // Whatever viewport was set on entry, the full one is set on return.
    device.SetViewport(display.skin().fullViewport);
}

} // namespace kradin
