#pragma once
// Amplitude envelopes of time t in seconds, 0..1 in value.

#include <cmath>

namespace synth::envelope {

/// Starts at 1 and falls by e every `tau` seconds.
inline float Decay(float t, float tau) {
    return std::exp(-t / tau);
}

/// Rises linearly over `attack` seconds, then decays with time constant `tau` (no click at the onset).
inline float AttackDecay(float t, float attack, float tau) {
    return t < attack ? t / attack : Decay(t - attack, tau);
}

/// A smooth bump over `length` seconds: 0 at both ends, 1 in the middle.
inline float Hann(float t, float length) {
    if (t <= 0.0f || t >= length)
        return 0.0f;
    const float s = std::sin(3.14159265358979f * t / length);
    return s * s;
}

/// A linear fade from `from` to `to` over `length` seconds, held at `to` after.
inline float Ramp(float t, float length, float from, float to) {
    return t >= length ? to : from + (to - from) * (t / length);
}

}  // namespace synth::envelope
