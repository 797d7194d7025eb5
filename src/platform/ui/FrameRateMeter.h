#pragma once
// The frame rate shown on request (F3, or the options): frames per second averaged over half a second of
// real time, with the slowest frame of that window, as a short text kept in a fixed buffer (no allocation).

#include <array>

namespace sky {

class FrameRateMeter {
public:
    /// Counts one frame that took `seconds` of real time.
    void Add(float seconds);

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    void Toggle() { m_shown = !m_shown; }

    /// Frames per second over the last finished window (0 before the first one ends).
    float FramesPerSecond() const { return m_framesPerSecond; }
    /// "60 fps  16.7 ms (worst 18.2 ms)" for the last finished window.
    const char* Text() const { return m_text.data(); }

    /// Real seconds each average covers.
    static constexpr float kWindowSeconds = 0.5f;

private:
    float m_windowTime = 0.0f;
    float m_windowWorst = 0.0f;
    int m_windowFrames = 0;
    float m_framesPerSecond = 0.0f;
    bool m_shown = false;
    std::array<char, 64> m_text{};
};

}  // namespace sky
