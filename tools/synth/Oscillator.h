#pragma once
// A phase-accumulating oscillator: the frequency may change every sample without clicks (for pitch sweeps).

namespace synth {

class Oscillator {
public:
    /// Advances by one sample at `frequencyHz` and returns the sine of the new phase.
    float Sine(float frequencyHz);
    /// As Sine, a triangle wave (softer than a square, brighter than a sine).
    float Triangle(float frequencyHz);
    /// As Sine, a square wave with its odd harmonics (the chiptune sound of coins).
    float Square(float frequencyHz);
    /// As Sine, a rising sawtooth with every harmonic (engine buzz).
    float Saw(float frequencyHz);

private:
    /// Advances the phase (in cycles, 0..1) and returns it.
    float Advance(float frequencyHz);

    float m_phase = 0.0f;
};

}  // namespace synth
