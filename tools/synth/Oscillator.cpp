/*
 * Produces one sample per call from a phase kept within one turn. The waveforms share that phase,
 * so each call moves it on by one sample.
 */
#include "Oscillator.h"

#include <cmath>

#include "SampleBuffer.h"

namespace synth {

float Oscillator::Advance(float frequencyHz) {
    m_phase += frequencyHz / SampleBuffer::kSampleRate;
    m_phase -= std::floor(m_phase);
    return m_phase;
}

float Oscillator::Sine(float frequencyHz) {
    return std::sin(6.28318530718f * Advance(frequencyHz));
}

float Oscillator::Triangle(float frequencyHz) {
    // Phase 0 gives −1, 0.25 gives 0 and 0.5 the peak, 1.
    return 1.0f - 4.0f * std::fabs(Advance(frequencyHz) - 0.5f);
}

float Oscillator::Square(float frequencyHz) {
    return Advance(frequencyHz) < 0.5f ? 1.0f : -1.0f;
}

float Oscillator::Saw(float frequencyHz) {
    return 2.0f * Advance(frequencyHz) - 1.0f;
}

}  // namespace synth
