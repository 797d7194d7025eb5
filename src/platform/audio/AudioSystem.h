#pragma once
// The world's audio: the voice table, the listener, the back end and the play log.
//
// Sources start voices at once (so a sound started this frame is playing when Play returns); in Present
// (step 8 of the frame) every playing voice follows its source and the listener: distance attenuation, pan
// and the master and bus volumes are recomputed and handed to the back end, and finished voices free their slots.
// When every slot is busy, a new voice takes the slot of the oldest one.
//
// Slow motion: an effect started while game time runs slowed (0 < time scale < 1) plays a slowed copy of its
// clip (AudioClip::AtPitch), lower and longer, and keeps that pitch to its end. Music, loops and sounds started
// at normal speed or while paused (the dialogs') keep theirs.
//
// Back ends: SDL2_mixer when the world is not headless and a sound device opens; otherwise a silent back end
// (one warning when a device was wanted). With the silent back end every started sound is recorded in
// PlayLog(), for tests.

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/PlayRecord.h"
#include "platform/audio/VoiceHandle.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// Step 8: voices follow their sources and the listener; finished voices are released.
    void Present() override;

    /// Plays `clip` once at a fixed world position, fully placed in 3D (minimum distance 1 m), at `volume`
    /// 0..1. With the listener at that position it is heard at full volume in both ears.
    void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const Vector3& position,
                         float volume = 1.0f);

    /// Every sound started since the world began (or since ClearPlayLog), oldest first. Recorded only by the
    /// silent back end; when it reaches kPlayLogCapacity entries the older half is dropped.
    const std::vector<PlayRecord>& PlayLog() const { return m_playLog; }
    void ClearPlayLog() { m_playLog.clear(); }
    static constexpr size_t kPlayLogCapacity = 4096;

    /// True when sound reaches a device (false when silent).
    bool IsAudible() const { return m_backend->IsAudible(); }
    float MasterVolume() const { return m_masterVolume; }
    /// 0..1; takes effect on playing voices in the next Present.
    void SetMasterVolume(float volume);
    /// The volume of one group of sounds (music, effects), 0..1, under the master volume; from the next
    /// Present on.
    float BusVolume(AudioBus bus) const { return m_busVolumes[static_cast<size_t>(bus)]; }
    void SetBusVolume(AudioBus bus, float volume);
    /// With `mute` on, everything is silent while the window does not have the focus (SetWindowFocused, told by
    /// the app).
    void SetMuteWhenUnfocused(bool mute) { m_muteWhenUnfocused = mute; }
    bool MutesWhenUnfocused() const { return m_muteWhenUnfocused; }
    void SetWindowFocused(bool focused) { m_windowFocused = focused; }
    /// The factor every voice gets now: the master volume, or 0 while muted for the lost focus.
    float OutputVolume() const { return m_muteWhenUnfocused && !m_windowFocused ? 0.0f : m_masterVolume; }
    const AudioSettings& Settings() const { return m_settings; }
    /// Number of voices playing right now.
    int PlayingVoiceCount() const;
    /// The pitch an effect started now plays at: the square root of the time scale while it lies in (0, 1)
    /// (0.2 → 0.45, 0.5 → 0.7: low enough to be heard, not so low a blow turns into a rumble), rounded to
    /// 0.05 so a clip needs few slowed copies; 1 at normal speed and while paused.
    float PitchNow() const;
    static constexpr float kPitchStep = 0.05f;

    // Called by AudioSource and AudioListener.
    /// Starts a voice of `source` playing `clip` (source's volume × `volumeScale`); an unset handle if there
    /// is nothing to play.
    VoiceHandle StartVoice(AudioSource& source, const std::shared_ptr<const AudioClip>& clip,
                           float volumeScale, bool loop, PlayKind kind);
    void StopVoice(VoiceHandle voice);
    void StopVoicesOf(const AudioSource& source);
    bool IsVoicePlaying(VoiceHandle voice) const;
    /// The per-ear gains a playing voice was last given (at its start or the last Present); 0, 0 otherwise.
    StereoGains VoiceGains(VoiceHandle voice) const;
    bool IsAnyVoicePlaying(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

private:
    struct Voice {
        bool active = false;
        uint32_t generation = 0;
        uint64_t startOrder = 0;                ///< for giving the oldest voice's slot away
        std::shared_ptr<const AudioClip> clip;  ///< kept alive while it plays
        Ref<AudioSource> source;                ///< null for point sounds
        Vector3 point;                          ///< position of a point sound
        float volume = 1.0f;  ///< the one-shot scale for sources, the volume of point sounds
        StereoGains gains;    ///< as last handed to the back end
        float pitch = 1.0f;   ///< what it was started at
    };

    VoiceHandle Start(const std::shared_ptr<const AudioClip>& clip, bool loop, PlayKind kind,
                      Ref<AudioSource> source, const Vector3& point, float volume);
    int FreeSlot();
    void Release(int slot);
    ListenerPose CurrentListener() const;
    /// Gains of a voice now, or false when its source is gone.
    bool GainsOf(const Voice& voice, const ListenerPose& listener, StereoGains& gains) const;
    void Record(const Voice& voice, PlayKind kind, bool loop);

    AudioSettings m_settings;
    float m_masterVolume;
    std::array<float, kAudioBusCount> m_busVolumes{1.0f, 1.0f};
    bool m_muteWhenUnfocused = false;
    bool m_windowFocused = true;
    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Voice> m_voices;
    uint64_t m_nextStartOrder = 1;
    std::vector<Ref<AudioListener>> m_listeners;  ///< the first live one is heard
    std::vector<PlayRecord> m_playLog;
};

}  // namespace sky
