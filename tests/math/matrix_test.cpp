/*
 * Checks the matrix and vector functions against values worked out by hand. The convention
 * throughout is a row vector multiplied from the left: the left operand of a product acts first,
 * the translation sits in the last row, and view and projection are left-handed with depth from 0
 * to 1. Most cases send a point through Vec3TransformCoord, because a wrong sign or order then
 * shows as a wrong direction. The later tests combine rotation, view and projection, so they rely
 * on what the earlier ones establish.
 */
#include "platform/math/matrix.h"

#include <gtest/gtest.h>

namespace kradin {
namespace {

// A float can't hold a quarter turn exactly, so its cosine comes out near -4e-8 instead of 0; the
// comparisons therefore need a tolerance.
constexpr float HalfPi = 1.5707964f;
constexpr float Tolerance = 1e-6f;

// The tolerance is absolute and applies to each component; a longer chain of calculations can pass
// a wider one.
void ExpectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectMatrixNear(const Matrix& actual, const Matrix& expected) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], Tolerance)
                << "row " << row << " column " << column;
        }
    }
}

// Fills the matrix in reading order, so expected values look in the source as they lie in memory.
// The indices simply count up, so callers pass no more than four rows of four values.
Matrix Rows(std::initializer_list<std::initializer_list<float>> rows) {
    Matrix result;
    int row = 0;
    for (const auto& values : rows) {
        int column = 0;
        for (float value : values) {
            result.m[row][column++] = value;
        }
        ++row;
    }
    return result;
}

TEST(MathMatrix, IdentityAndMultiplyAreRowMajorWithTheLeftOperandFirst) {
    ExpectMatrixNear(MatrixIdentity(),
                     Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));

    const Matrix a = Rows({{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {3, 0, 0, 1}});
    const Matrix b = Rows({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}});
    // The first row is 1 times b's first row plus 2 times its second: (0, 1, 0, 0) + (2, 0, 0, 0)
    // = (2, 1, 0, 0). With the operands swapped it would be (0, 1, 0, 0), so the order can't be
    // mixed up unnoticed.
    ExpectMatrixNear(MatrixMultiply(a, b),
                     Rows({{2, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 2, 0}, {0, 3, 5, 1}}));

    // Roll a quarter turn, then pitch a quarter turn: x goes to y, then y goes to z.
    const Matrix rollThenPitch = MatrixMultiply(MatrixRotationZ(HalfPi), MatrixRotationX(HalfPi));
    ExpectVec3Near(Vec3TransformCoord({1, 0, 0}, rollThenPitch), {0, 0, 1});
    // In this order the pitch leaves x alone, as x is its axis, and the roll then takes it to y.
    const Matrix pitchThenRoll = MatrixMultiply(MatrixRotationX(HalfPi), MatrixRotationZ(HalfPi));
    ExpectVec3Near(Vec3TransformCoord({1, 0, 0}, pitchThenRoll), {0, 1, 0});
}

TEST(MathMatrix, TransformCoordTakesTheTranslationRowAndDividesByW) {
    const Matrix translate = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}});
    ExpectVec3Near(Vec3TransformCoord({1, 2, 3}, translate), {11, 22, 33});

    // The last element makes w equal 2 for these points, so (4, 6, 8) halves only if the result is
    // divided by w.
    const Matrix halve = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}});
    ExpectVec3Near(Vec3TransformCoord({4, 6, 8}, halve), {2, 3, 4});
}

TEST(MathMatrix, SingleAxisRotationsTurnTheFacesAsTheGameExpects) {
    // Camera on the negative z axis: a face whose normal becomes (0, 0, -1) faces the viewer.
    struct Case {
        const char* name;
        Matrix rotation;
        Vec3 normal;
        Vec3 expected;
    };
    const Case cases[] = {
        {"yaw +pi/2 brings Right to the viewer", MatrixRotationY(HalfPi), {1, 0, 0}, {0, 0, -1}},
        {"yaw +pi/2 keeps Top up", MatrixRotationY(HalfPi), {0, 1, 0}, {0, 1, 0}},
        {"pitch -pi/2 brings Top to the viewer", MatrixRotationX(-HalfPi), {0, 1, 0}, {0, 0, -1}},
        {"pitch -pi/2 puts Back up", MatrixRotationX(-HalfPi), {0, 0, 1}, {0, 1, 0}},
        {"roll +pi/2 turns Right up", MatrixRotationZ(HalfPi), {1, 0, 0}, {0, 1, 0}},
        {"yaw pi turns Back to the viewer", MatrixRotationY(3.1415927f), {0, 0, 1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A normal can go through the point transform here because a pure rotation has no
        // translation and leaves w at 1.
        ExpectVec3Near(Vec3TransformCoord(c.normal, c.rotation), c.expected);
    }
    ExpectMatrixNear(MatrixRotationY(HalfPi),
                     Rows({{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}));
}

TEST(MathMatrix, YawPitchRollIsRollThenPitchThenYaw) {
    // Each set is yaw, pitch, roll. The first three turn about one axis, where order can't matter;
    // only the last two, with all three angles set, prove the order.
    const float angles[][3] = {
        {HalfPi, 0, 0}, {0, -HalfPi, 0}, {0, 0, HalfPi}, {0.3f, -1.1f, 2.5f}, {-2.0f, 0.7f, -0.4f}};
    for (const auto& a : angles) {
        const Matrix expected = MatrixMultiply(
            MatrixMultiply(MatrixRotationZ(a[2]), MatrixRotationX(a[1])), MatrixRotationY(a[0]));
        ExpectMatrixNear(MatrixRotationYawPitchRoll(a[0], a[1], a[2]), expected);
    }
    // A single angle gives exactly the single-axis rotation.
    ExpectVec3Near(Vec3TransformCoord({1, 0, 0}, MatrixRotationYawPitchRoll(HalfPi, 0, 0)),
                   {0, 0, -1});
    ExpectVec3Near(Vec3TransformCoord({0, 1, 0}, MatrixRotationYawPitchRoll(0, -HalfPi, 0)),
                   {0, 0, -1});
}

TEST(MathMatrix, LookAtBuildsTheLeftHandedViewMatrix) {
    // The game's starting camera: a plain move of 4 along z.
    ExpectMatrixNear(MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0}),
                     Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1}}));

    // Looking from +x towards the origin, +z lies to the right of the view.
    const Matrix fromRight = MatrixLookAtLH({4, 0, 0}, {0, 0, 0}, {0, 1, 0});
    // The columns are the view's right, up and forward axes: (0, 0, 1), (0, 1, 0) and (-1, 0, 0).
    // The last row holds minus the eye's dot product with each, here -(4 * -1) = 4 for forward.
    ExpectMatrixNear(fromRight, Rows({{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 4, 1}}));
    ExpectVec3Near(Vec3TransformCoord({0, 0, 1}, fromRight), {1, 0, 4});
}

TEST(MathMatrix, PerspectiveMapsNearAndFarToZeroAndOne) {
    const Matrix projection = MatrixPerspectiveFovLH(HalfPi, 2.0f, 1.0f, 3.0f);
    // The y scale is 1 / tan(45 degrees) = 1, and x is that divided by the aspect, 0.5. Depth uses
    // 3 / (3 - 1) = 1.5 and -1 * 1.5 = -1.5. The 1 in the third row copies z into w for the
    // perspective divide.
    ExpectMatrixNear(projection,
                     Rows({{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.5f, 1}, {0, 0, -1.5f, 0}}));
    // This is a corner of the near plane: x is 2 * 0.5 = 1 and depth is 1.5 - 1.5 = 0. On the far
    // plane depth is (4.5 - 1.5) / 3 = 1.
    ExpectVec3Near(Vec3TransformCoord({2, 1, 1}, projection), {1, 1, 0});
    ExpectVec3Near(Vec3TransformCoord({0, 0, 3}, projection), {0, 0, 1});

    // The game's projection: a quarter-turn field of view, square aspect, planes 0.1 and 10.
    const Matrix game = MatrixPerspectiveFovLH(0.7853982f, 1.0f, 0.1f, 10.0f);
    EXPECT_NEAR(game.m[0][0], 2.4142135f, Tolerance);
    EXPECT_NEAR(game.m[1][1], 2.4142135f, Tolerance);
    EXPECT_NEAR(game.m[2][2], 10.0f / 9.9f, Tolerance);
    EXPECT_NEAR(game.m[3][2], -1.0f / 9.9f, Tolerance);
}

TEST(MathMatrix, PointMappedToOriginIsTheEyeInModelCoordinates) {
    const Matrix view = MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0});
    // Unturned, the eye stands where the camera is; turned a quarter about y, it stands on +x.
    ExpectVec3Near(PointMappedToOrigin(view), {0, 0, -4});
    // The quarter turn takes (4, 0, 0) to (0, 0, -4), where the camera stands, and the view then
    // moves that to the origin.
    ExpectVec3Near(PointMappedToOrigin(MatrixMultiply(MatrixRotationY(HalfPi), view)), {4, 0, 0});
    // A slanted turn with a scale: the point goes to the origin.
    Matrix scaled = MatrixRotationYawPitchRoll(0.7f, -0.4f, 0.2f);
    // Scaling one element leaves the upper 3x3 part no longer a pure rotation, so inverting it by
    // transposing would miss the origin.
    scaled.m[0][0] *= 2.0f;
    const Matrix worldView = MatrixMultiply(scaled, view);
    ExpectVec3Near(Vec3TransformCoord(PointMappedToOrigin(worldView), worldView), {0, 0, 0});
    // A transform that flattens space has no such single point.
    ExpectVec3Near(PointMappedToOrigin(Matrix{}), {0, 0, 0});
}

TEST(MathMatrix, InverseUndoesTheGamesTransformsAndRefusesASingularMatrix) {
    const Matrix all =
        MatrixMultiply(MatrixMultiply(MatrixRotationYawPitchRoll(0.7f, -0.4f, 0.2f),
                                      MatrixLookAtLH({0, 0, -4}, {0, 0, 0}, {0, 1, 0})),
                       MatrixPerspectiveFovLH(0.7853982f, 1.3f, 0.1f, 10.0f));
    const auto inverse = MatrixInverse(all);
    ASSERT_TRUE(inverse.has_value());
    const Vec3 point{0.3f, -0.2f, 0.5f};
    // The second divide by w cancels the scale left by the first, so a point survives the round
    // trip even through a projection. Rounding builds up over the chain, hence the wider
    // tolerance.
    ExpectVec3Near(Vec3TransformCoord(Vec3TransformCoord(point, all), *inverse), point, 1e-5f);
    EXPECT_FALSE(MatrixInverse(Matrix{}).has_value());
}

TEST(MathVector, DotCrossAndNormalize) {
    EXPECT_FLOAT_EQ(Vec3Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    // Left-handed cross of x and y is still z by the formula; y cross z is x.
    ExpectVec3Near(Vec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    ExpectVec3Near(Vec3Cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0});
    ExpectVec3Near(Vec3Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
    // A zero vector has no direction and comes back as zero instead of being divided by its
    // length.
    ExpectVec3Near(Vec3Normalize({0, 0, 0}), {0, 0, 0});
    ExpectVec3Near(Vec3Subtract({1, 2, 3}, {3, 2, 1}), {-2, 0, 2});
}

} // namespace
} // namespace kradin
