#pragma once
// The back end that plays through SDL2_mixer on the system's sound device: slot i is mixer channel i.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sky {

class MixerBackend final : public AudioBackend {
public:
    /// Opens the sound device with `slots` channels; null with the reason in `error` when there is none.
    static std::unique_ptr<MixerBackend> Open(int slots, std::string& error);
    ~MixerBackend() override;

    int SlotCount() const override { return static_cast<int>(m_applied.size()); }
    void Start(int slot, const AudioClip& clip, bool loop, StereoGains gains) override;
    void SetGains(int slot, StereoGains gains) override;
    void Stop(int slot) override;
    bool IsPlaying(int slot) const override;
    bool IsAudible() const override { return true; }

private:
    explicit MixerBackend(int slots);

    /// The mixer's integer settings last sent to a channel; unchanged gains are not sent again.
    struct ChannelLevels {
        int volume = -1;  ///< 0..128
        int left = -1;    ///< 0..255
        int right = -1;   ///< 0..255
        bool operator==(const ChannelLevels&) const = default;
    };
    std::vector<ChannelLevels> m_applied;
};

}  // namespace sky
