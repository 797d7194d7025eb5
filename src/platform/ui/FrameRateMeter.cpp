/*
 * Gathers frame times until the window is full, then publishes its average and worst frame and
 * starts again from zero.
 */
#include "platform/ui/FrameRateMeter.h"

#include <algorithm>
#include <cstdio>

namespace sky {

void FrameRateMeter::Add(float seconds) {
    // Negated so that NaN is refused too; once added, it would stay in the sum.
    if (!(seconds > 0.0f))
        return;  // the first frame, or a clock that stood still
    m_windowTime += seconds;
    m_windowWorst = std::max(m_windowWorst, seconds);
    ++m_windowFrames;
    if (m_windowTime < kWindowSeconds)
        return;
    m_framesPerSecond = static_cast<float>(m_windowFrames) / m_windowTime;
    std::snprintf(m_text.data(), m_text.size(), "%.0f fps  %.1f ms (worst %.1f ms)", m_framesPerSecond,
                  1000.0f * m_windowTime / static_cast<float>(m_windowFrames), 1000.0f * m_windowWorst);
    m_windowTime = 0.0f;
    m_windowWorst = 0.0f;
    m_windowFrames = 0;
}

}  // namespace sky
