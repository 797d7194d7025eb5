#pragma once
// One entry of the silent back end's play log: what started playing, when, where and how loud.

#include <memory>

#include "platform/audio/SpatialMix.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Object.h"

namespace sky {

class AudioClip;
class AudioSource;

/// How a sound was started.
enum class PlayKind {
    Source,   ///< AudioSource::Play: the source's own clip, restarted
    OneShot,  ///< AudioSource::PlayOneShot: overlaps whatever the source plays
    AtPoint,  ///< AudioSystem::PlayClipAtPoint: free-standing at a fixed position
};

struct PlayRecord {
    std::shared_ptr<const AudioClip> clip;
    double gameTime = 0.0;  ///< scaled game time when it started, seconds
    PlayKind kind = PlayKind::Source;
    bool loop = false;        ///< repeats until stopped
    Vector3 position;         ///< where it was, world space, when it started
    float volume = 1.0f;      ///< requested volume: the source's volume × the one-shot scale, or the point's
    StereoGains gains;        ///< per-ear gains it started with (distance, pan and master volume applied)
    float pitch = 1.0f;       ///< below 1 when it started while game time ran slowed (AudioSystem::PitchNow)
    Ref<AudioSource> source;  ///< the playing source; null for point sounds

    /// True for sounds that overlap instead of restarting (one-shots and point sounds).
    bool IsOneShot() const { return kind != PlayKind::Source; }
};

}  // namespace sky
