#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::m_clip);
    t.Field("volume", &AudioSource::m_volume);
    t.Field("loop", &AudioSource::m_loop);
    t.Field("playOnAwake", &AudioSource::m_playOnAwake);
    t.Field("spatialBlend", &AudioSource::m_spatialBlend);
    t.Field("minDistance", &AudioSource::m_minDistance);
    t.Field("maxDistance", &AudioSource::m_maxDistance);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::PlayableSystem(const char* operation) const {
    if (IsActiveAndEnabled())
        return &GetWorld().System<AudioSystem>();
    Log::Warning(Concat("audio: ", operation, " on the disabled AudioSource of \"", GetGameObject().Path(),
                        "\" ignored (enable it and activate its object first)"));
    return nullptr;
}

void AudioSource::Play() {
    AudioSystem* system = PlayableSystem("Play");
    if (!system)
        return;
    system->StopVoice(m_ownVoice);
    m_ownVoice = system->StartVoice(*this, m_clip, 1.0f, m_loop, PlayKind::Source);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning(Concat("audio: PlayOneShot on \"", GetGameObject().Path(), "\" was given no clip"));
        return;
    }
    if (AudioSystem* system = PlayableSystem("PlayOneShot")) {
        system->StartVoice(*this, clip, volumeScale, false, PlayKind::OneShot);
    }
}

void AudioSource::Stop() {
    // A source that never played has nothing to stop; no need to create the audio system for it.
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>())
        system->StopVoicesOf(*this);
    m_ownVoice = {};
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = GetWorld().FindSystem<AudioSystem>();
    return system && system->IsAnyVoicePlaying(*this);
}

void AudioSource::SetSpatial(const SpatialSettings& spatial) {
    m_spatialBlend = Mathf::Clamp01(spatial.spatialBlend);
    m_minDistance = std::max(spatial.minDistance, 0.0f);
    m_maxDistance = std::max(spatial.maxDistance, m_minDistance);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace sky
