/*
 * Vector and 4x4 matrix arithmetic for placing models and the camera, built on free functions that
 * return new values and share no state. The rotation and translation builders start from the
 * identity and overwrite a few entries, while the view and projection builders fill a zeroed
 * matrix. MatrixMultiply chains the results in the order they act, and Vec3TransformCoord applies
 * them to a point. PointMappedToOrigin goes the other way through MatrixInverse, which reports a
 * singular matrix as nullopt.
 */
#include "platform/math/matrix.h"

#include <cmath>
#include <utility>

namespace kradin {

Vec3 Vec3Subtract(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Vec3Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the operands matters: swapping them flips the sign of the result. X cross Y gives
// +Z, which MatrixLookAtLH relies on when it builds its axes.
Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Vec3Normalize(const Vec3& v) {
    const float length = std::sqrt(Vec3Dot(v, v));
    if (length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

// The point counts as a row with w = 1, so row 3 of the matrix is added as the translation. Affine
// matrices give w = 1 and the division changes nothing; after a perspective matrix it is what
// shrinks distant points.
Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& matrix) {
    const auto& m = matrix.m;
    const float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    const float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    const float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    return {x / w, y / w, z / w};
}

Matrix MatrixIdentity() {
    Matrix result;
    for (int i = 0; i < 4; ++i) {
        result.m[i][i] = 1.0f;
    }
    return result;
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                    a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
        }
    }
    return result;
}

Matrix MatrixTranslation(const Vec3& offset) {
    Matrix result = MatrixIdentity();
    result.m[3][0] = offset.x;
    result.m[3][1] = offset.y;
    result.m[3][2] = offset.z;
    return result;
}

// A positive angle turns +Y towards +Z: at 90 degrees (0, 1, 0) picks up row 1 and becomes (0, 0,
// 1). Angles are in radians in all the rotation builders.
Matrix MatrixRotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result = MatrixIdentity();
    result.m[1][1] = c;
    result.m[1][2] = s;
    result.m[2][1] = -s;
    result.m[2][2] = c;
    return result;
}

// A positive angle turns +Z towards +X, so the minus sign sits in row 0 here, not in the lower row
// as for X and Z.
Matrix MatrixRotationY(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result = MatrixIdentity();
    result.m[0][0] = c;
    result.m[0][2] = -s;
    result.m[2][0] = s;
    result.m[2][2] = c;
    return result;
}

// A positive angle turns +X towards +Y.
Matrix MatrixRotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result = MatrixIdentity();
    result.m[0][0] = c;
    result.m[0][1] = s;
    result.m[1][0] = -s;
    result.m[1][1] = c;
    return result;
}

// The product RotationZ(roll) x RotationX(pitch) x RotationY(yaw) written out, as the original
// library computes it, rather than two matrix products with their extra rounding.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw);
    const float cy = std::cos(yaw);
    const float sp = std::sin(pitch);
    const float cp = std::cos(pitch);
    const float sr = std::sin(roll);
    const float cr = std::cos(roll);
    // With two of the angles zero, the entries below reduce to the single-axis builder of the
    // third: pitch alone leaves cp, sp, -sp, cp in the lower right block, as in MatrixRotationX.
    Matrix result = MatrixIdentity();
    result.m[0][0] = sr * sp * sy + cr * cy;
    result.m[0][1] = sr * cp;
    result.m[0][2] = sr * sp * cy - cr * sy;
    result.m[1][0] = cr * sp * sy - sr * cy;
    result.m[1][1] = cr * cp;
    result.m[1][2] = cr * sp * cy + sr * sy;
    result.m[2][0] = cp * sy;
    result.m[2][1] = -sp;
    result.m[2][2] = cp * cy;
    return result;
}

// The camera's axes become the columns, so multiplying by the matrix takes dot products with them.
// If eye equals at, or up is exactly parallel to the view direction, the x and y axes come out
// zero and the matrix has no inverse.
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
    const Vec3 zAxis = Vec3Normalize(Vec3Subtract(at, eye));
    const Vec3 xAxis = Vec3Normalize(Vec3Cross(up, zAxis));
    // Both operands are perpendicular unit vectors, so the product already has length 1.
    const Vec3 yAxis = Vec3Cross(zAxis, xAxis);
    Matrix result;
    result.m[0][0] = xAxis.x;
    result.m[0][1] = yAxis.x;
    result.m[0][2] = zAxis.x;
    result.m[1][0] = xAxis.y;
    result.m[1][1] = yAxis.y;
    result.m[1][2] = zAxis.y;
    result.m[2][0] = xAxis.z;
    result.m[2][1] = yAxis.z;
    result.m[2][2] = zAxis.z;
    // The last row takes the eye itself to the origin. With the eye at (0, 0, -5) looking at the
    // origin, m[3][2] is 5, so the world origin lands 5 units ahead.
    result.m[3][0] = -Vec3Dot(xAxis, eye);
    result.m[3][1] = -Vec3Dot(yAxis, eye);
    result.m[3][2] = -Vec3Dot(zAxis, eye);
    result.m[3][3] = 1.0f;
    return result;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    // At a vertical field of view of 90 degrees the tangent is 1 and yScale is 1; an aspect of 4:3
    // then gives an xScale of 0.75.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    Matrix result;
    result.m[0][0] = xScale;
    result.m[1][1] = yScale;
    result.m[2][2] = zFar / (zFar - zNear);
    // Copies the view depth into w, and m[3][3] stays 0. With zNear 1 and zFar 101, depth 1 gives
    // (1.01 - 1.01) / 1 = 0 and depth 101 gives (102.01 - 1.01) / 101 = 1.
    result.m[2][3] = 1.0f;
    result.m[3][2] = -zNear * zFar / (zFar - zNear);
    return result;
}

std::optional<Matrix> MatrixInverse(const Matrix& matrix) {
    // Gauss-Jordan elimination with partial pivoting on [matrix | identity].
    float work[4][8] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            work[row][column] = matrix.m[row][column];
        }
        work[row][4 + row] = 1.0f;
    }
    for (int column = 0; column < 4; ++column) {
        // The largest entry on or below the diagonal becomes the pivot, which limits rounding
        // error and copes with a zero on the diagonal of an invertible matrix.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) {
                pivot = row;
            }
        }
        if (work[pivot][column] == 0.0f) {
            return std::nullopt;
        }
        std::swap(work[pivot], work[column]);
        // Taken before the loop, which overwrites the pivot entry with 1.
        const float scale = 1.0f / work[column][column];
        for (float& value : work[column]) {
            value *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            // Held in a local because the inner loop clears this entry. Rows above the pivot are
            // cleared as well as those below, so no back substitution is needed.
            const float factor = work[row][column];
            if (row != column && factor != 0.0f) {
                for (int k = 0; k < 8; ++k) {
                    work[row][k] -= factor * work[column][k];
                }
            }
        }
    }
    Matrix inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            inverse.m[row][column] = work[row][4 + column];
        }
    }
    return inverse;
}

// The point p with p x M = 0 is the origin sent through the inverse. For a translation by (0, 0,
// 5) that is (0, 0, -5).
Vec3 PointMappedToOrigin(const Matrix& affine) {
    const auto inverse = MatrixInverse(affine);
    return inverse ? Vec3TransformCoord({}, *inverse) : Vec3{};
}

} // namespace kradin
