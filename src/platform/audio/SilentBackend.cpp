#include "platform/audio/SilentBackend.h"

#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Time.h"

namespace sky {

SilentBackend::SilentBackend(const Time& time, int slots)
    : m_time(time), m_endTimes(static_cast<size_t>(slots), -std::numeric_limits<double>::infinity()) {}

// Sound runs in real time: pausing the game (time scale 0) does not stretch a clip.
void SilentBackend::Start(int slot, const AudioClip& clip, bool loop, StereoGains) {
    m_endTimes[static_cast<size_t>(slot)] =
        loop ? std::numeric_limits<double>::infinity() : m_time.unscaledTime + clip.Length();
}

void SilentBackend::Stop(int slot) {
    m_endTimes[static_cast<size_t>(slot)] = -std::numeric_limits<double>::infinity();
}

bool SilentBackend::IsPlaying(int slot) const {
    return m_time.unscaledTime < m_endTimes[static_cast<size_t>(slot)];
}

}  // namespace sky
