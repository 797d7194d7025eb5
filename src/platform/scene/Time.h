#pragma once
// The clocks of a world. Scaled game time stops at time scale 0; unscaled time always runs.

#include <cstdint>

namespace sky {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;     ///< seconds per physics step
    static constexpr float kMaximumDeltaTime = 0.333f;  ///< a longer frame is treated as this long

    double time = 0.0;               ///< scaled seconds since the world started
    double unscaledTime = 0.0;       ///< real seconds since the world started
    double fixedTime = 0.0;          ///< scaled time of the last fixed step
    float deltaTime = 0.0f;          ///< scaled seconds of this frame (the step time inside a fixed step)
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame
    float timeScale = 1.0f;          ///< 0 pauses; 0.2 runs five times slower
    bool inFixedStep = false;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;

    /// The step time inside fixed steps, the frame time elsewhere (what gameplay multiplies by).
    float DeltaTime() const { return inFixedStep ? kFixedDeltaTime : deltaTime; }
};

}  // namespace sky
