#pragma once
// Where voices are actually heard: SDL2_mixer on a sound device, or a silent clock-driven stand-in. The audio
// system owns the voice table; a back end only plays slot i (0 .. SlotCount−1) and tells whether it still is.

#include "platform/audio/SpatialMix.h"

namespace sky {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// How many voices can play at once.
    virtual int SlotCount() const = 0;
    /// Starts `clip` from its beginning on `slot`, replacing whatever played there.
    virtual void Start(int slot, const AudioClip& clip, bool loop, StereoGains gains) = 0;
    /// New per-ear gains for a playing slot.
    virtual void SetGains(int slot, StereoGains gains) = 0;
    virtual void Stop(int slot) = 0;
    /// False once a non-looping clip has played to its end or the slot was stopped.
    virtual bool IsPlaying(int slot) const = 0;
    /// True when sound reaches a device (false for the silent back end).
    virtual bool IsAudible() const = 0;
};

}  // namespace sky
