/*
 * Creates rotations from Euler angles, an axis, a view direction or a pair of directions, and
 * measures and blends them. The formulas expect unit quaternions, so results whose length may
 * drift are normalized before they are returned. Because q and −q are the same rotation, measuring
 * and blending both look at the sign of the dot product to stay on the shorter arc. RotateTowards
 * builds on this: Angle gives the distance and Slerp takes the step.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

namespace sky {

namespace {

float WrapDegrees(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.0f);
    // Repeat can return 360 itself: a tiny negative angle plus 360 rounds to 360 in a float.
    // Folding that to 0 keeps the result in [0, 360).
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Builds a rotation from an orthonormal basis given as the images of +x, +y and +z.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough to divide by; s is four times
    // that component. A half turn about y has trace −1 and m11 = 1, so the third branch runs with
    // s = 4 and gives (0, 1, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to hold a direction, so dividing would only magnify rounding noise.
    if (m < 1e-12f)
        return Identity();
    return {x / m, y / m, z / m, w / m};
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry · Rx · Rz that the decomposition needs.
    const float r12 = 2.0f * (y * z - w * x);  // = −sin(pitch)
    // Rounding can push the sine slightly past ±1, where asin would return NaN.
    const float sinPitch = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float pitch, yaw, roll;
    // Within about 0.26° of straight up or down, both arguments of the yaw and roll atan2 calls
    // approach zero, so the angles can no longer be told apart.
    if (std::fabs(sinPitch) < 0.99999f) {
        const float r02 = 2.0f * (x * z + w * y);
        const float r22 = 1.0f - 2.0f * (x * x + y * y);
        const float r10 = 2.0f * (x * y + w * z);
        const float r11 = 1.0f - 2.0f * (x * x + z * z);
        pitch = std::asin(sinPitch);
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: roll folds into yaw.
        const float r20 = 2.0f * (x * z - w * y);
        const float r00 = 1.0f - 2.0f * (y * y + z * z);
        pitch = sinPitch > 0.0f ? Mathf::kPi * 0.5f : -Mathf::kPi * 0.5f;
        yaw = std::atan2(-r20, r00);
        roll = 0.0f;
    }
    return {WrapDegrees(pitch * Mathf::kRad2Deg), WrapDegrees(yaw * Mathf::kRad2Deg),
            WrapDegrees(roll * Mathf::kRad2Deg)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fabs(Dot(a, b));
    // Near 1 the acos is mostly rounding noise, and above 1 it is NaN, so rotations less than
    // about 0.16° apart count as equal.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::kRad2Deg;
}

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    const float hx = pitch * Mathf::kDeg2Rad * 0.5f;
    const float hy = yaw * Mathf::kDeg2Rad * 0.5f;
    const float hz = roll * Mathf::kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first: roll, then pitch, then yaw. EulerAngles decomposes this
    // same order, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    // A unit axis has squared length 1, so 0.5 cleanly separates it from a zero vector.
    if (n.SqrMagnitude() < 0.5f)
        return Identity();
    const float half = degrees * Mathf::kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 0.5f)
        return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Up is parallel to forward: turn the identity's forward onto the requested one instead.
        return FromToRotation(Vector3::Forward(), f);
    }
    r = r.Normalized();
    // Recomputing up from the other two axes makes the basis orthonormal, so the caller's up need
    // not be perpendicular to forward.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f)
        return Identity();
    // For opposite directions the cross product and 1 + d both vanish, leaving no axis. Any
    // perpendicular axis will do for the half turn; +y takes over when the direction lies along +x
    // and the first cross product is zero.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the cosine halves the angle once normalized. From +x to +y gives (0, 0, 1, 1),
    // which normalizes to a 90° turn about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    return Quaternion{a.x * s + b.x * t * sign, a.y * s + b.y * t * sign, a.z * s + b.z * t * sign,
                      a.w * s + b.w * t * sign}
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    Quaternion target = b;
    if (d < 0.0f) {
        d = -d;
        target = {-b.x, -b.y, -b.z, -b.w};
    }
    // For nearly equal rotations sin(theta) approaches zero and the weights below become unstable,
    // while a straight blend is practically the same.
    if (d > 0.9995f)
        return Lerp(a, target, t);
    const float theta = std::acos(d);
    const float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + target.x * sb, a.y * sa + target.y * sb, a.z * sa + target.z * sb,
                      a.w * sa + target.w * sb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f)
        return to;
    // Rotations 90° apart with a 30° limit give t = 1/3; the cap at 1 prevents overshooting.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sky
