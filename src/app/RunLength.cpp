/*
 * Tests both limits before a frame and adds up stopped time after it.
 */
#include "app/RunLength.h"

namespace skyline {

bool RunLength::EndsWith(const sky::Time& time, float nextFrameTime) const {
    // The coming frame counts too: with a limit of 3, frameCount 2 is the last.
    if (m_frames && time.frameCount + 1 >= *m_frames)
        return true;
    if (!m_seconds)
        return false;
    const double scale = time.timeScale > 0.0f ? time.timeScale : 1.0;
    return Elapsed(time) + nextFrameTime * scale >= *m_seconds - 1e-9;
}

void RunLength::Count(const sky::Time& time, float frameTime) {
    if (time.deltaTime == 0.0f)
        m_stoppedTime += frameTime;
}

}  // namespace skyline
