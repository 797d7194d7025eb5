#pragma once
// A mono sound being synthesised: float samples at a fixed rate, with the few whole-buffer operations the
// recipes share (mixing one sound into another, normalising, making a loop seamless).

#include <cstddef>
#include <vector>

namespace synth {

class SampleBuffer {
public:
    static constexpr int kSampleRate = 44100;  ///< samples per second of every generated sound

    /// A silent buffer of the given length in seconds.
    explicit SampleBuffer(float seconds);

    size_t Size() const { return m_samples.size(); }
    float& operator[](size_t index) { return m_samples[index]; }
    float operator[](size_t index) const { return m_samples[index]; }
    /// The time in seconds of a sample index.
    static float TimeOf(size_t index) { return static_cast<float>(index) / kSampleRate; }
    /// The sample index of a time in seconds.
    static size_t IndexOf(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }

    /// Adds `other` scaled by `gain`, starting at `startSeconds`; what runs past the end is cut.
    void Mix(const SampleBuffer& other, float startSeconds, float gain);
    /// Scales the buffer so its loudest sample has magnitude `peak` (a silent buffer stays silent).
    void Normalize(float peak);
    /// Crossfades the last `seconds` into the start and drops them, so the sound loops without a click.
    void MakeSeamlessLoop(float seconds);

    const std::vector<float>& Samples() const { return m_samples; }

private:
    std::vector<float> m_samples;
};

}  // namespace synth
