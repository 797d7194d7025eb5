#pragma once
// A sound emitter on a scene object: its own clip (Play, Stop, loop, play-on-awake) and any number of
// overlapping one-shots. With spatialBlend above 0 it is placed in 3D at its object's position and heard
// relative to the AudioListener. Disabling the source or deactivating its object stops everything it plays.

#include <memory>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SpatialMix.h"
#include "platform/audio/VoiceHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

class AudioSource final : public Behaviour {
    SKY_COMPONENT(AudioSource, Behaviour)

public:
    /// Content fields: clip, volume, bus ("Effects" or "Music"), loop, playOnAwake, spatialBlend, minDistance,
    /// maxDistance; operations
    /// Play and Stop.
    static void Describe(TypeBuilder<AudioSource>& t);

    /// Plays the source's own clip from its start (restarting it if it was playing); one-shots go on.
    void Play();
    /// Plays `clip` once at the source's volume × `volumeScale`, overlapping everything else it plays.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the own clip and every one-shot of this source.
    void Stop();
    /// True while the own clip or any one-shot of this source is playing.
    bool IsPlaying() const;

    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
    /// The clip Play plays (a playing clip goes on until stopped or restarted).
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    float Volume() const { return m_volume; }
    /// 0..1; applies to playing sounds from the next frame on.
    void SetVolume(float volume) { m_volume = Mathf::Clamp01(volume); }
    /// The volume group the source's sounds play in (effects unless the content says music).
    AudioBus Bus() const { return m_bus; }
    void SetBus(AudioBus bus) { m_bus = bus; }
    bool Loop() const { return m_loop; }
    /// Whether Play repeats the clip until stopped (takes effect at the next Play).
    void SetLoop(bool loop) { m_loop = loop; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    /// Whether the own clip starts when the source becomes enabled on an active object.
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    /// Distance, pan and blend of this source.
    SpatialSettings Spatial() const { return {m_spatialBlend, m_minDistance, m_maxDistance}; }
    void SetSpatial(const SpatialSettings& spatial);

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The world's audio system, or null (with a warning naming the object) when the source is disabled.
    class AudioSystem* PlayableSystem(const char* operation) const;

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    AudioBus m_bus = AudioBus::Effects;
    bool m_loop = false;
    bool m_playOnAwake = true;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    VoiceHandle m_ownVoice;
};

}  // namespace sky
