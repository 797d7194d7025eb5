#pragma once
// A seeded white-noise source (xorshift64*): the same seed gives the same samples on every machine, so the
// generated sounds are byte-for-byte reproducible.

#include <cstdint>

namespace synth {

class NoiseSource {
public:
    /// `seed` must not be 0 (xorshift would stay at 0); 0 is replaced by a fixed non-zero value.
    explicit NoiseSource(uint64_t seed) : m_state(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    /// The next sample, uniform in −1..1.
    float Next();

private:
    uint64_t m_state;
};

}  // namespace synth
