/*
 * Keeps a fixed table of voices whose indices are also the back end's slots. Both ways of starting
 * a sound meet in Start, which picks a slot, fills in the voice, computes its gains and only then
 * starts the back end. Present later refreshes the gains or releases the slot. A sound may end in
 * the back end before its voice is released, so queries ask for both the active flag and the back
 * end's IsPlaying. Handles carry a generation, which tells a voice from an earlier one in the same
 * slot.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Point sounds are placed fully in 3D with the default distances of a source.
constexpr SpatialSettings kPointSpatial{1.0f, 1.0f, 500.0f};

AudioSettings ReadSettings(const World& world) {
    std::string errors;
    AudioSettings settings = AudioSettings::FromSection(world.Settings().Section("audio"), errors);
    if (!errors.empty())
        Log::Error(errors);
    return settings;
}

std::unique_ptr<AudioBackend> OpenBackend(const World& world, int voices) {
    if (!world.Options().headless) {
        std::string error;
        if (auto mixer = MixerBackend::Open(voices, error))
            return mixer;
        Log::Warning(Concat("audio: no sound device (", error, "); the game runs silently"));
    }
    return std::make_unique<SilentBackend>(world.GetTime(), voices);
}

}  // namespace

// The initialisers rely on the order of the members in the class: m_settings must be ready before
// the master volume, the back end and the table take values from it. The last two get the same
// voice count, so a slot is valid in both.
AudioSystem::AudioSystem(World& world)
    : Subsystem(world),
      m_settings(ReadSettings(world)),
      m_masterVolume(m_settings.masterVolume),
      m_backend(OpenBackend(world, m_settings.voices)),
      m_voices(static_cast<size_t>(m_settings.voices)) {
    m_listeners.reserve(4);
    if (!m_backend->IsAudible())
        m_playLog.reserve(256);
}

AudioSystem::~AudioSystem() {
    // Voices are stopped here, while the back end still exists and the clips are still held.
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot)
        Release(slot);
}

void AudioSystem::SetMasterVolume(float volume) {
    m_masterVolume = Mathf::Clamp01(volume);
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    // The bus is used as an index unchecked, so its value must be below kAudioBusCount.
    m_busVolumes[static_cast<size_t>(bus)] = Mathf::Clamp01(volume);
}

void AudioSystem::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vector3& position,
                                  float volume) {
    if (!clip) {
        Log::Warning(Concat("audio: PlayClipAtPoint at (", position.x, ", ", position.y, ", ", position.z,
                            ") was given no clip"));
        return;
    }
    Start(clip, false, PlayKind::AtPoint, nullptr, position, Mathf::Clamp01(volume));
}

VoiceHandle AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                                    float volumeScale, bool loop, PlayKind kind) {
    if (!clip)
        return {};
    // Only negative scales are cut off. A scale above 1 can lift a quiet source: volume 0.5 at
    // scale 1.5 gives 0.75 before the bus and master volumes.
    return Start(clip, loop, kind, Ref<AudioSource>(source), Vector3::Zero(), std::max(volumeScale, 0.0f));
}

VoiceHandle AudioSystem::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, PlayKind kind,
                               Ref<AudioSource> source, const Vector3& point, float volume) {
    const int slot = FreeSlot();
    Voice& voice = m_voices[static_cast<size_t>(slot)];
    voice.active = true;
    // Makes handles to the slot's previous voice stale. FreeSlot can return a slot whose finished
    // voice was never released, so the fields below are overwritten here.
    ++voice.generation;
    voice.startOrder = m_nextStartOrder++;
    voice.clip = clip;
    voice.source = source;
    voice.point = point;
    voice.volume = volume;

    const AudioSource* player = source.Get();
    const bool music = player && player->Bus() == AudioBus::Music;
    voice.pitch = loop || music ? 1.0f : PitchNow();

    // Gains come before the start so that the first samples are already placed and scaled. The
    // slowed copy belongs to the clip, which voice.clip keeps alive.
    GainsOf(voice, CurrentListener(), voice.gains);
    m_backend->Start(slot, clip->AtPitch(voice.pitch), loop, voice.gains);
    if (!m_backend->IsAudible())
        Record(voice, kind, loop);
    return {slot, voice.generation};
}

// Takes the first slot that is idle or has finished playing. The search for the oldest matters
// only if all are busy: start orders 9, 4, 7 give up slot 1. The table must not be empty, as slot
// 0 is the starting candidate.
int AudioSystem::FreeSlot() {
    int oldest = 0;
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot) {
        const Voice& voice = m_voices[static_cast<size_t>(slot)];
        if (!voice.active || !m_backend->IsPlaying(slot))
            return slot;
        if (voice.startOrder < m_voices[static_cast<size_t>(oldest)].startOrder)
            oldest = slot;
    }
    Release(oldest);
    return oldest;
}

void AudioSystem::Release(int slot) {
    Voice& voice = m_voices[static_cast<size_t>(slot)];
    if (!voice.active)
        return;
    // The back end stops before the clip reference goes, because dropping the last reference frees
    // the samples it plays.
    m_backend->Stop(slot);
    voice.active = false;
    voice.clip.reset();
    voice.source = nullptr;
}

void AudioSystem::StopVoice(VoiceHandle handle) {
    // A stale or unset handle does nothing, so a source cannot cut off a sound that has since
    // taken its slot.
    if (IsVoicePlaying(handle))
        Release(handle.slot);
}

void AudioSystem::StopVoicesOf(const AudioSource& source) {
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot) {
        const Voice& voice = m_voices[static_cast<size_t>(slot)];
        if (voice.active && voice.source.GetHandle() == source.GetHandle())
            Release(slot);
    }
}

bool AudioSystem::IsVoicePlaying(VoiceHandle handle) const {
    if (!handle.IsSet() || handle.slot >= static_cast<int>(m_voices.size()))
        return false;
    const Voice& voice = m_voices[static_cast<size_t>(handle.slot)];
    // If slot 3 was handed out at generation 5 and reused at 6, the old handle fails here although
    // the slot is playing.
    return voice.active && voice.generation == handle.generation && m_backend->IsPlaying(handle.slot);
}

StereoGains AudioSystem::VoiceGains(VoiceHandle handle) const {
    return IsVoicePlaying(handle) ? m_voices[static_cast<size_t>(handle.slot)].gains
                                  : StereoGains{0.0f, 0.0f};
}

bool AudioSystem::IsAnyVoicePlaying(const AudioSource& source) const {
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot) {
        const Voice& voice = m_voices[static_cast<size_t>(slot)];
        if (voice.active && voice.source.GetHandle() == source.GetHandle() && m_backend->IsPlaying(slot))
            return true;
    }
    return false;
}

int AudioSystem::PlayingVoiceCount() const {
    int count = 0;
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot) {
        if (m_voices[static_cast<size_t>(slot)].active && m_backend->IsPlaying(slot))
            ++count;
    }
    return count;
}

float AudioSystem::PitchNow() const {
    const float scale = GetWorld().GetTime().timeScale;
    // Written as a negated range so that zero, negative and NaN scales all give normal pitch.
    if (!(scale > 0.0f && scale < 1.0f))
        return 1.0f;
    // The floor stops tiny scales from rounding to pitch 0, which AtPitch would answer with the
    // unslowed clip: scale 0.0004 has root 0.02, rounds to 0 and becomes 0.05. Near normal speed
    // the result can be 1, as for 0.96.
    return std::max(kPitchStep, std::round(std::sqrt(scale) / kPitchStep) * kPitchStep);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // A listener already present keeps its place, since the order decides which one is heard.
    if (std::find(m_listeners.begin(), m_listeners.end(), Ref<AudioListener>(listener)) ==
        m_listeners.end()) {
        m_listeners.emplace_back(listener);
    }
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(m_listeners, Ref<AudioListener>(listener));
}

ListenerPose AudioSystem::CurrentListener() const {
    for (const Ref<AudioListener>& listener : m_listeners) {
        if (const AudioListener* live = listener.Get()) {
            const Transform& transform = live->GetTransform();
            return {transform.Position(), transform.Rotation()};
        }
    }
    return {};
}

bool AudioSystem::GainsOf(const Voice& voice, const ListenerPose& listener, StereoGains& gains) const {
    // An unset reference marks a point sound, whereas one that was set but no longer resolves
    // means the source is gone. Testing Get() alone would confuse the two.
    if (voice.source.IsUnset()) {
        gains = SpatialMix::Gains(listener, voice.point, kPointSpatial,
                                  voice.volume * BusVolume(AudioBus::Effects) * OutputVolume());
        return true;
    }
    const AudioSource* source = voice.source.Get();
    if (!source)
        return false;
    // The factors multiply: source 0.5, scale 1, bus 0.8 and output 0.5 give 0.2. They are read
    // afresh on each call, which is how volume changes reach playing voices.
    const float volume =
        Mathf::Clamp01(source->Volume()) * voice.volume * BusVolume(source->Bus()) * OutputVolume();
    gains = SpatialMix::Gains(listener, source->GetTransform().Position(), source->Spatial(), volume);
    return true;
}

void AudioSystem::Present() {
    const ListenerPose listener = CurrentListener();
    for (int slot = 0; slot < static_cast<int>(m_voices.size()); ++slot) {
        Voice& voice = m_voices[static_cast<size_t>(slot)];
        if (!voice.active)
            continue;
        // Finished voices and those whose source is gone are both released, so a loop cannot
        // outlive its source. A muted voice stays active at zero gain and can be heard again
        // later.
        if (!m_backend->IsPlaying(slot) || !GainsOf(voice, listener, voice.gains)) {
            Release(slot);
            continue;
        }
        m_backend->SetGains(slot, voice.gains);
    }
}

void AudioSystem::Record(const Voice& voice, PlayKind kind, bool loop) {
    if (m_playLog.size() >= kPlayLogCapacity) {
        // Dropping half at once avoids shifting the whole log on every sound: at 4096 entries 2048
        // go, and the new one makes 2049.
        m_playLog.erase(m_playLog.begin(), m_playLog.begin() + kPlayLogCapacity / 2);
    }
    const AudioSource* source = voice.source.Get();
    // The logged volume leaves out the bus and master volumes, while the logged gains include
    // them.
    const float volume = source ? Mathf::Clamp01(source->Volume()) * voice.volume : voice.volume;
    m_playLog.push_back({voice.clip, GetWorld().GetTime().time, kind, loop,
                         source ? source->GetTransform().Position() : voice.point, volume, voice.gains,
                         voice.pitch, voice.source});
}

}  // namespace sky
