#pragma once

#include <optional>

namespace kradin {

// Direct3D's conventions throughout: left-handed coordinates, row vectors (v' = v x M), matrices
// stored row by row, so A x B applies A first. OpenGL receives these matrices unchanged.

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Matrix {
    float m[4][4] = {};
};

Vec3 Vec3Subtract(const Vec3& a, const Vec3& b);
float Vec3Dot(const Vec3& a, const Vec3& b);
Vec3 Vec3Cross(const Vec3& a, const Vec3& b);
// A zero vector stays zero rather than turning into NaNs.
Vec3 Vec3Normalize(const Vec3& v);
// (v, 1) x M, divided by the resulting w.
Vec3 Vec3TransformCoord(const Vec3& v, const Matrix& matrix);

Matrix MatrixIdentity();
// a x b: a acts first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranslation(const Vec3& offset);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
// RotationZ(roll) x RotationX(pitch) x RotationY(yaw): roll first, then pitch, then yaw.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
// Depth lands in [0, 1].
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// The inverse of a matrix; nothing when it has none.
std::optional<Matrix> MatrixInverse(const Matrix& matrix);
// The point an affine transform (rotation, scale, translation) takes to the origin: for world x
// view, where the eye stands in the model's own coordinates. The origin itself when the
// transform cannot be undone.
Vec3 PointMappedToOrigin(const Matrix& affine);

} // namespace kradin
