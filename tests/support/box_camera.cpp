/*
 * Works out where points of the puzzle box appear on screen: CellPoint gives a position on the
 * box, and PixelOf carries it through the matrix and viewport that GameCamera combined.
 */
#include "tests/support/box_camera.h"

#include "game/render/skin_parameters.h"

namespace kradin::test {

BoxCamera GameCamera(const Matrix& world, float eyeZ, int width, int height) {
    const Skin skin = DeriveSkin(DefaultSkinParameters(), width, height);
    const SkinRect& rect = skin.parameters.boxViewport;
    const Matrix projection =
        MatrixPerspectiveFovLH(0.7853982f, rect.w / rect.h * skin.parameters.aspect, 0.1f, 10.0f);
    // The target is 4 units beyond the eye, so the view runs along +z whatever eyeZ is.
    const Matrix view = MatrixLookAtLH({0, 0, eyeZ}, {0, 0, eyeZ + 4.0f}, {0, 1, 0});
    return {skin.boxViewport, MatrixMultiply(MatrixMultiply(world, view), projection)};
}

// Maps -1..1 onto the viewport, with y flipped because pixels count downwards. An x of 0 in a box
// at 100 with width 400 gives 300. Nothing is rounded or clipped.
std::pair<float, float> PixelOf(const Vec3& point, const BoxCamera& camera) {
    const Vec3 ndc = Vec3TransformCoord(point, camera.worldViewProjection);
    return {static_cast<float>(camera.box.x) +
                (ndc.x + 1.0f) / 2.0f * static_cast<float>(camera.box.width),
            static_cast<float>(camera.box.y) +
                (1.0f - ndc.y) / 2.0f * static_cast<float>(camera.box.height)};
}

Vec3 CellPoint(const BoxShell& shell, const PuzzleGeometry& geometry, int side, SideCell cell,
               bool inGap) {
    const Cubelet cube = shell.CellCubelet(side, cell.row, cell.column);
    const int index[3] = {cube.x, cube.y, cube.z};
    const SideAxis facing = sideAxes[side];
    float point[3];
    for (int axis = 0; axis < 3; ++axis) {
        point[axis] = geometry.CubeStart(axis, index[axis]) + geometry.cellSize() / 2.0f;
    }
    // The point was the cubelet's centre; replacing this one coordinate moves it onto the side's
    // plane.
    point[facing.axis] = geometry.SquarePlane(side, index[facing.axis]);
    if (inGap) {
        // Along the side's columns: x for Front and Back, z for Left and Right, x for Top.
        const int across = facing.axis == 0 ? 2 : 0;
        point[across] += geometry.cellSize() / 2.0f + cubeletGap / 2.0f;
    }
    return {point[0], point[1], point[2]};
}

} // namespace kradin::test
