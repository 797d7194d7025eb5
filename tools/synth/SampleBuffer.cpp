#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace synth {

SampleBuffer::SampleBuffer(float seconds) : m_samples(IndexOf(seconds), 0.0f) {}

void SampleBuffer::Mix(const SampleBuffer& other, float startSeconds, float gain) {
    const size_t start = IndexOf(startSeconds);
    for (size_t i = 0; i < other.Size() && start + i < Size(); ++i)
        m_samples[start + i] += other[i] * gain;
}

void SampleBuffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float sample : m_samples)
        loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& sample : m_samples)
        sample *= scale;
}

void SampleBuffer::MakeSeamlessLoop(float seconds) {
    const size_t fade = std::min(IndexOf(seconds), Size() / 2);
    const size_t body = Size() - fade;
    // The tail that would follow the loop's end fades out over the loop's start, which fades in: the sample
    // after the last one is then exactly the first one.
    for (size_t i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        m_samples[i] = m_samples[i] * t + m_samples[body + i] * (1.0f - t);
    }
    m_samples.resize(body);
}

}  // namespace synth
