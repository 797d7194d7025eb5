/*
 * Steps a 64-bit state and scales the top 24 bits of its product into a sample.
 */
#include "NoiseSource.h"

namespace synth {

float NoiseSource::Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const uint64_t bits = (m_state * 0x2545F4914F6CDD1Dull) >> 40;  // the top 24 bits
    // Dividing by 2^23 gives 0 up to 2, then shifted down by 1.
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace synth
