#pragma once
// The one seedable random engine of a world. Integer ranges say whether their top is included.

#include <cstdint>
#include <random>

namespace sky {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_engine(seed) {}

    void Seed(uint64_t seed) { m_engine.seed(seed); }
    /// Uniform integer in lo..hi, hi included.
    int RangeInclusive(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    /// Uniform integer in lo..hi−1 (hi excluded); lo when the range is empty.
    int RangeExclusive(int lo, int hi) { return hi <= lo ? lo : RangeInclusive(lo, hi - 1); }
    /// Uniform float in lo..hi.
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    /// Uniform float in 0..1.
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 m_engine;
};

}  // namespace sky
