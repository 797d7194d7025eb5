/*
 * Filters a signal one sample per call, carrying two integrator states between calls, so samples
 * must come in order.
 */
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>

#include "SampleBuffer.h"

namespace synth {

StateVariableFilter::Output StateVariableFilter::Process(float input, float cutoffHz) {
    constexpr float kPi = 3.14159265358979f;
    const float cutoff = std::clamp(cutoffHz, 10.0f, SampleBuffer::kSampleRate / 6.0f);
    const float f = 2.0f * std::sin(kPi * cutoff / SampleBuffer::kSampleRate);
    // Low steps first, from the previous call's band.
    m_low += f * m_band;
    const float high = input - m_low - m_damping * m_band;
    m_band += f * high;
    return {m_low, m_band, high};
}

}  // namespace synth
