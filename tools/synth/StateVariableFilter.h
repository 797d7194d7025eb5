#pragma once
// A two-pole state-variable filter whose cutoff may change every sample (for sweeps such as whooshes).
// One call gives the low-pass, band-pass and high-pass outputs of the same state.

namespace synth {

class StateVariableFilter {
public:
    struct Output {
        float lowPass;
        float bandPass;
        float highPass;
    };

    /// `resonance` in 0.5 (gentle) .. 10 (ringing); the filter's quality factor.
    explicit StateVariableFilter(float resonance = 0.7f) : m_damping(1.0f / resonance) {}

    /// Filters one sample with the cutoff in Hz (kept below a sixth of the sample rate, where it is stable).
    Output Process(float input, float cutoffHz);

private:
    float m_damping;
    float m_low = 0.0f;
    float m_band = 0.0f;
};

}  // namespace synth
