/*
 * Plain value-type vector maths: arithmetic, lengths, products, and stepping or easing towards a
 * target. Nothing is stored besides three floats, and the functions hand back new values, apart
 * from the compound assignments, the writable index operator and the velocity that SmoothDamp
 * updates for its caller. The functions that divide by a length first test for a near-zero one and
 * return a fixed fallback, so degenerate input gives no division by zero there; operator/ itself
 * has no such test.
 */
#pragma once
// 3-component float vector. World axes: +x right, +y up, +z forward (left-handed), metres.

#include <cmath>

#include "platform/core/Mathf.h"

namespace sky {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    // Index 0 is x and 1 is y; every other index, not just 2, reaches z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of each component with no tolerance, so results that differ by rounding are
    // unequal and a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector3& o) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // A NaN length also fails this comparison, so it gives zero too.
        return m > 1e-5f ? *this / m : Zero();
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// The plain formula: Cross(Right, Up) = Forward in these axes.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    /// Interpolation with t clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        const float sqr = planeNormal.SqrMagnitude();
        if (sqr < Mathf::kEpsilon)
            return v;
        // Dividing by the squared length lets the normal have any length: v (1,2,0) with normal
        // (0,2,0) has dot 4 and sqr 4, which leaves (1,0,0).
        return v - planeNormal * (Dot(v, planeNormal) / sqr);
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 delta = target - current;
        const float dist = delta.Magnitude();
        // Landing on target exactly avoids overshoot and rounding drift. The second test keeps the
        // division below from a zero distance when maxDelta is negative.
        if (dist <= maxDelta || dist < Mathf::kEpsilon)
            return target;
        return current + delta / dist * maxDelta;
    }
    /// Unsigned angle between two directions, degrees.
    static float Angle(const Vector3& a, const Vector3& b) {
        const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f)
            return 0.0f;
        // Rounding can push the ratio of parallel vectors slightly past 1, where acos would return
        // NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::kRad2Deg;
    }
    /// Per-component critically damped easing; the pass-beyond test is made on the whole vector.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float dt);
};

inline constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

// The caller keeps velocity between calls and passes the same variable back each step, since it
// carries the motion from one step to the next.
inline Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                                   float smoothTime, float dt) {
    const float omega = Mathf::SmoothDampOmega(smoothTime);
    const float e = Mathf::SmoothDampDecay(omega, dt);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    // temp was built from the old velocity, so it must be computed before this line overwrites it.
    velocity = (velocity - temp * omega) * e;
    Vector3 result = target + (change + temp) * e;
    // A positive dot means the result lies beyond the target as seen from current: going from 9 to
    // 10 and reaching 10.2 gives 1 * 0.2 > 0. The result then snaps to the target and the velocity
    // is dropped so the next step starts at rest.
    if (Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Zero();
    }
    return result;
}

}  // namespace sky
