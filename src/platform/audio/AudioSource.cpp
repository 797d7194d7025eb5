/*
 * Connects a scene object's sound fields to voices owned by the world's AudioSystem. Starting goes
 * through PlayableSystem, which refuses while the source is inactive; stopping and asking skip
 * that test, so they still work during disabling. The source keeps a handle for its own clip only,
 * and its one-shots are found by their source.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::m_clip);
    const auto unitRange = [](float v) { return v >= 0.0f && v <= 1.0f; };
    const auto positive = [](float v) { return v > 0.0f; };
    t.Field("volume", &AudioSource::m_volume, unitRange, "a volume in 0..1");
    t.Field("bus", &AudioSource::m_bus);
    t.Field("loop", &AudioSource::m_loop);
    t.Field("playOnAwake", &AudioSource::m_playOnAwake);
    t.Field("spatialBlend", &AudioSource::m_spatialBlend, unitRange,
            "a spatial blend in 0..1 (0 = 2D, 1 = 3D)");
    t.Field("minDistance", &AudioSource::m_minDistance, positive, "a positive distance in metres");
    t.Field("maxDistance", &AudioSource::m_maxDistance, positive, "a positive distance in metres");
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
    // Only the voice in the handle is stopped, so one-shots go on. With no clip set, StartVoice
    // returns an unset handle and Play just ends the old sound. The scale is 1 because the
    // source's volume is multiplied in with the gains.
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
    // StopVoicesOf has already ended the own voice, so the handle is dropped too.
    m_ownVoice = {};
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = GetWorld().FindSystem<AudioSystem>();
    return system && system->IsAnyVoicePlaying(*this);
}

void AudioSource::SetSpatial(const SpatialSettings& spatial) {
    m_spatialBlend = Mathf::Clamp01(spatial.spatialBlend);
    m_minDistance = std::max(spatial.minDistance, 0.0f);
    // Uses the minimum just stored, so the range never inverts: a minimum of 10 with a maximum of
    // 4 gives 10 and 10.
    m_maxDistance = std::max(spatial.maxDistance, m_minDistance);
}

void AudioSource::OnEnable() {
    // Without a clip there is nothing to start, so the audio system is not requested.
    if (m_playOnAwake && m_clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace sky
