#pragma once
// Scalar helpers in the game's units: angles in degrees unless a name says radians.

#include <algorithm>
#include <cmath>

namespace sky::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline float Clamp(float value, float lo, float hi) {
    return std::min(std::max(value, lo), hi);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// Linear interpolation with t clamped to 0..1.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// t wrapped into 0..length (never negative, never above length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// A triangle wave: 0 at t = 0, length at t = length, 0 again at t = 2 × length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

/// The signed shortest difference from current to target, degrees in (−180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

/// Interpolates between two angles along the shorter arc; t clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

/// Moves current toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// The stiffness ω = 2 / T of critically damped easing with smooth time T (seconds).
inline float SmoothDampOmega(float smoothTime) {
    return 2.0f / std::max(smoothTime, 0.0001f);
}

/// The decay factor e ≈ exp(−x) over one step, x = ω × dt, as a cubic approximation.
inline float SmoothDampDecay(float omega, float dt) {
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

/// Critically damped easing toward target with smooth time T (seconds) over dt. velocity is the caller's
/// state. A result that passes beyond the target snaps to it and zeroes the velocity; there is no speed
/// limit.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = SmoothDampOmega(smoothTime);
    const float e = SmoothDampDecay(omega, dt);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

/// SmoothDamp for angles in degrees: eases along the shorter arc.
inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt);
}

inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

}  // namespace sky::Mathf
