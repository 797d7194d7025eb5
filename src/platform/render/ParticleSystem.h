#pragma once
// Simple particle effects: camera-facing billboards emitted from the object in a cone around its forward,
// moving under gravity, fading from a start to an end colour over their lifetime. The simulation runs in
// Update on scaled game time (it stops with time scale 0) and runs headless too, deterministically from the
// world's seed. Particles live in world space: moving the emitter leaves emitted particles behind.
//
// Drawn as billboards (soft puffs with a "softParticle" material: flash, fire, smoke), or as chunks: small
// lit boxes, each in its own orientation, tumbling at up to `spinSpeed` degrees per second (debris). Each
// particle's size is drawn from startSize × [1 − sizeVariation, 1] and its shade (the colour's brightness)
// from [1 − colorVariation, 1]; over its life the size goes to `endSizeScale` of that (chunks, which are
// opaque, shrink away instead of fading).
//
// Emission: while playing, `m_rateOverTime` particles per second, plus `m_burstCount` at once when playback
// starts; Emit(count) adds particles at any time. A looping system plays until Stop; a one-shot system
// stops emitting after `m_duration` seconds. After Stop the live particles finish their lives. With
// `destroyWhenDone` the object removes itself once a play has ended and its particles are gone.

#include <cstdint>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

enum class ParticleRenderMode : uint8_t { Billboard, Chunks };

template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr std::pair<ParticleRenderMode, const char*> kValues[] = {
        {ParticleRenderMode::Billboard, "Billboard"}, {ParticleRenderMode::Chunks, "Chunks"}};
};

class DrawList;
template <typename T>
class TypeBuilder;

class ParticleSystem : public Behaviour {
    SKY_COMPONENT(ParticleSystem, Behaviour)

public:
    /// One live particle.
    struct Particle {
        Vector3 position;  ///< world space, metres
        Vector3 velocity;  ///< metres per second
        float age = 0.0f;  ///< seconds since emission
        float lifetime = 1.0f;
        float size = 0.1f;    ///< billboard width, metres, at emission
        float shade = 1.0f;   ///< brightness of its colour, 0..1
        Quaternion rotation;  ///< a chunk's orientation
        Vector3 spin;         ///< a chunk's tumble: axis × degrees per second
    };

    static void Describe(TypeBuilder<ParticleSystem>& t);

    /// Starts (or restarts) emission from time 0, with the burst.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Stops and removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return m_playing; }
    /// Playing, or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// The colour of a particle at its age (start colour to end colour over its life, times its shade).
    Color ColorOf(const Particle& particle) const;
    /// Its size at its age (towards `endSizeScale` of its start size over its life).
    float SizeOf(const Particle& particle) const;
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }

    // Settings, filled in by the scene (content fields named without the m_ prefix).
    float m_duration = 5.0f;       ///< seconds of one play; a one-shot system stops emitting after it
    bool m_looping = true;         ///< emission restarts after each duration
    bool m_playOnAwake = true;     ///< starts playing when enabled the first time
    float m_startLifetime = 1.0f;  ///< seconds a particle lives (> 0)
    float m_startSpeed = 5.0f;     ///< metres per second at emission
    float m_startSize = 0.2f;      ///< metres
    Color m_startColor = Color::White();
    Color m_endColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< colour at the end of a particle's life
    float m_gravityModifier = 0.0f;            ///< multiplies the world's gravity (9.81 m/s² down)
    float m_rateOverTime = 10.0f;              ///< particles per second while playing
    int m_burstCount = 0;                      ///< particles emitted at once when playback starts
    float m_shapeAngle = 25.0f;  ///< half angle of the emission cone around forward, degrees [0, 180]
    int m_maxParticles = 1000;   ///< emission stops while this many are alive
    ParticleRenderMode m_renderMode = ParticleRenderMode::Billboard;
    float m_sizeVariation = 0.0f;   ///< 0..1: the share by which a particle may be smaller than startSize
    float m_colorVariation = 0.0f;  ///< 0..1: the share by which a particle may be darker than its colour
    float m_endSizeScale = 1.0f;    ///< size at the end of a life, relative to the start (≥ 0)
    float m_spinSpeed = 0.0f;       ///< a chunk's greatest tumble, degrees per second
    /// Removes the effect's object once a play has ended and its last particle has died (a spawned spark or
    /// splash cleans up after itself).
    bool m_destroyWhenDone = false;

    /// Adds one billboard per live particle, turned to face a camera of the given rotation, or one chunk.
    void AppendTo(DrawList& list, const Quaternion& cameraRotation) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Advances every particle and the emitter by `deltaTime` seconds (Update calls it with the frame time).
    void Simulate(float deltaTime);

private:
    void EmitOne();
    /// Turns a chunk by its spin over `deltaTime`.
    static void Tumble(Particle& particle, float deltaTime);
    Vector3 RandomConeDirection();
    uint64_t StreamSeed() const;

    std::shared_ptr<Material> m_material;
    std::vector<Particle> m_particles;
    Random m_random;
    bool m_playing = false;
    bool m_hasPlayed = false;  ///< Play has been called at least once
    bool m_playedOnAwake = false;
    float m_playTime = 0.0f;   ///< seconds since Play
    float m_emitCarry = 0.0f;  ///< fraction of a particle owed by the emission rate
};

}  // namespace sky
