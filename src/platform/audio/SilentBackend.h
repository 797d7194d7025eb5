#pragma once
// The back end without a sound device (headless runs, machines without a sound card): nothing is heard, but
// every voice runs for its clip's length on the world's real-time clock, deterministically.

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sky {

struct Time;

class SilentBackend final : public AudioBackend {
public:
    /// `time` is the world's clock (it must outlive the back end); `slots` voices may play at once.
    SilentBackend(const Time& time, int slots);

    int SlotCount() const override { return static_cast<int>(m_endTimes.size()); }
    void Start(int slot, const AudioClip& clip, bool loop, StereoGains gains) override;
    void SetGains(int, StereoGains) override {}
    void Stop(int slot) override;
    bool IsPlaying(int slot) const override;
    bool IsAudible() const override { return false; }

private:
    const Time& m_time;
    std::vector<double> m_endTimes;  ///< unscaled time at which each slot falls silent
};

}  // namespace sky
