/*
 * Builds transform and projection matrices, composes them, applies them to points and directions,
 * and inverts affine ones. Vectors are treated as columns, with the translation in m[3], so in a
 * product the right-hand matrix acts first. The projection builders start from the default
 * identity and overwrite only the entries that differ.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

namespace sky {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The first three columns are the rotated axes, each stretched by its own scale factor, so
    // scale acts before rotation.
    const Vector3 right = rotation * Vector3::Right() * scale.x;
    const Vector3 up = rotation * Vector3::Up() * scale.y;
    const Vector3 forward = rotation * Vector3::Forward() * scale.z;
    Matrix4x4 r;
    r.m[0][0] = right.x, r.m[0][1] = right.y, r.m[0][2] = right.z, r.m[0][3] = 0;
    r.m[1][0] = up.x, r.m[1][1] = up.y, r.m[1][2] = up.z, r.m[1][3] = 0;
    r.m[2][0] = forward.x, r.m[2][1] = forward.y, r.m[2][2] = forward.z, r.m[2][3] = 0;
    r.m[3][0] = position.x, r.m[3][1] = position.y, r.m[3][2] = position.z, r.m[3][3] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovY * Mathf::kDeg2Rad * 0.5f);
    Matrix4x4 r;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    r.m[2][2] = (zFar + zNear) / (zNear - zFar);
    // This copies −z into w, so the later divide by w shrinks distant things. With zNear 1 and
    // zFar 3, m[2][2] is −2 and m[3][2] is −3: z = −1 gives −1 / 1 = −1, and z = −3 gives 3 / 3 =
    // 1.
    r.m[2][3] = -1.0f;
    r.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
    r.m[3][3] = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k][row] * o.m[c][k];
            r.m[c][row] = sum;
        }
    }
    return r;
}

// Leaves out the bottom row and any divide by w, so it suits affine matrices, not a perspective
// projection.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::AffineInverse() const {
    // Invert the upper 3×3 by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A determinant this close to zero has no usable inverse; the zero factor then makes the 3×3
    // part and the translation zero instead of dividing by almost nothing.
    const float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    Matrix4x4 r;
    r.m[0][0] = (e * i - f * h) * inv, r.m[1][0] = (c * h - b * i) * inv, r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = (f * g - d * i) * inv, r.m[1][1] = (a * i - c * g) * inv, r.m[2][1] = (c * d - a * f) * inv;
    r.m[0][2] = (d * h - e * g) * inv, r.m[1][2] = (b * g - a * h) * inv, r.m[2][2] = (a * e - b * d) * inv;
    // Undoing p' = M·p + t gives p = M⁻¹·p' − M⁻¹·t, so the new translation needs the finished 3×3
    // part. With scale 2 and translation (6, 0, 0), the inverse has scale 0.5 and translation (−3,
    // 0, 0).
    const Vector3 t = GetPosition();
    const Vector3 it = r.MultiplyVector(t);
    r.m[3][0] = -it.x, r.m[3][1] = -it.y, r.m[3][2] = -it.z;
    return r;
}

}  // namespace sky
