#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/input/InputId.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr float kGravity = 9.81f;  ///< metres per second², straight down
/// A chunk's proportions: a flat, longish shard rather than a cube.
constexpr Vector3 kChunkShape{1.0f, 0.55f, 0.3f};

bool IsShare(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::m_duration);
    t.Field("looping", &ParticleSystem::m_looping);
    t.Field("playOnAwake", &ParticleSystem::m_playOnAwake);
    t.Field("startLifetime", &ParticleSystem::m_startLifetime);
    t.Field("startSpeed", &ParticleSystem::m_startSpeed);
    t.Field("startSize", &ParticleSystem::m_startSize);
    t.Field("startColor", &ParticleSystem::m_startColor);
    t.Field("endColor", &ParticleSystem::m_endColor);
    t.Field("gravityModifier", &ParticleSystem::m_gravityModifier);
    t.Field("rateOverTime", &ParticleSystem::m_rateOverTime);
    t.Field("burstCount", &ParticleSystem::m_burstCount);
    t.Field("shapeAngle", &ParticleSystem::m_shapeAngle);
    t.Field("maxParticles", &ParticleSystem::m_maxParticles);
    t.Field("material", &ParticleSystem::m_material);
    t.Field("destroyWhenDone", &ParticleSystem::m_destroyWhenDone);
    t.Field("renderMode", &ParticleSystem::m_renderMode);
    t.Field("sizeVariation", &ParticleSystem::m_sizeVariation, IsShare, "a share from 0 to 1");
    t.Field("colorVariation", &ParticleSystem::m_colorVariation, IsShare, "a share from 0 to 1");
    t.Field(
        "endSizeScale", &ParticleSystem::m_endSizeScale, [](float v) { return v >= 0.0f; },
        "a scale of 0 or more");
    t.Field("spinSpeed", &ParticleSystem::m_spinSpeed);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
    t.Operation("Clear", &ParticleSystem::Clear);
    t.Operation("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Play() {
    m_playing = true;
    m_hasPlayed = true;
    m_playTime = 0.0f;
    m_emitCarry = 0.0f;
    Emit(m_burstCount);
}

void ParticleSystem::Stop() {
    m_playing = false;
}

void ParticleSystem::Clear() {
    Stop();
    m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_maxParticles; ++i)
        EmitOne();
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const Color color = Color::Lerp(m_startColor, m_endColor, particle.age / particle.lifetime);
    return {color.r * particle.shade, color.g * particle.shade, color.b * particle.shade, color.a};
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.size * Mathf::Lerp(1.0f, m_endSizeScale, particle.age / particle.lifetime);
}

void ParticleSystem::AppendTo(DrawList& list, const Quaternion& cameraRotation) const {
    const Material* material = m_material.get();
    if (m_renderMode == ParticleRenderMode::Chunks) {
        for (const Particle& particle : m_particles) {
            const Matrix4x4 model =
                Matrix4x4::TRS(particle.position, particle.rotation, kChunkShape * SizeOf(particle));
            list.AddInstance(PrimitiveMesh::Box, material, ColorOf(particle), model, false, false,
                             Shading::Lit);
        }
        return;
    }
    for (const Particle& particle : m_particles) {
        const Matrix4x4 model =
            Matrix4x4::TRS(particle.position, cameraRotation, Vector3::One() * SizeOf(particle));
        list.AddInstance(PrimitiveMesh::Quad, material, ColorOf(particle), model, false, false,
                         Shading::Unlit);
    }
}

uint64_t ParticleSystem::StreamSeed() const {
    // A stream of its own that draws nothing from the world's, so an effect never shifts the random choices
    // of the game (a demo replays the same with or without it). Seeded by the world's seed, where the effect
    // sits in the scene and the frame it woke in: the same run gives the same particles, and two effects of
    // one template spawned on different frames differ.
    uint64_t seed = InputId::Of(GetGameObject().Path()).hash ^ GetWorld().Options().seed;
    seed ^= static_cast<uint64_t>(GetWorld().GetTime().frameCount) * 0x9E3779B97F4A7C15ull;
    // splitmix64's finaliser spreads nearby seeds over the whole range.
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    return seed ^ (seed >> 31);
}

void ParticleSystem::Awake() {
    m_random.Seed(StreamSeed());
    m_particles.reserve(static_cast<size_t>(std::max(m_maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
    if (m_playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
    Clear();
}

void ParticleSystem::Update() {
    Simulate(GetWorld().GetTime().DeltaTime());
    if (m_destroyWhenDone && m_hasPlayed && !IsAlive())
        GetWorld().Destroy(GetGameObject());
}

void ParticleSystem::Simulate(float deltaTime) {
    // Age and move the live particles; the dead ones are swapped out (draw order does not matter).
    const Vector3 gravity = Vector3::Down() * (kGravity * m_gravityModifier * deltaTime);
    for (size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            particle = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        particle.velocity += gravity;
        particle.position += particle.velocity * deltaTime;
        if (m_renderMode == ParticleRenderMode::Chunks)
            Tumble(particle, deltaTime);
        ++i;
    }
    if (!m_playing)
        return;

    // Emit what the rate owes for this frame, then wrap or end the play.
    m_emitCarry += m_rateOverTime * deltaTime;
    const int owed = static_cast<int>(m_emitCarry);
    m_emitCarry -= static_cast<float>(owed);
    Emit(owed);
    m_playTime += deltaTime;
    if (m_playTime < m_duration)
        return;
    if (m_looping) {
        m_playTime = std::fmod(m_playTime, std::max(m_duration, 1e-3f));
        Emit(m_burstCount);
    } else {
        m_playing = false;
    }
}

void ParticleSystem::EmitOne() {
    const Transform& transform = GetTransform();
    Particle particle;
    particle.position = transform.Position();
    particle.velocity = transform.Rotation() * RandomConeDirection() * m_startSpeed;
    particle.lifetime = std::max(m_startLifetime, 1e-3f);
    // Variations draw from the stream only where asked for, so effects without them emit as they always did.
    particle.size = m_startSize * (m_sizeVariation > 0.0f ? 1.0f - m_sizeVariation * m_random.Value() : 1.0f);
    particle.shade = m_colorVariation > 0.0f ? 1.0f - m_colorVariation * m_random.Value() : 1.0f;
    if (m_renderMode == ParticleRenderMode::Chunks) {
        particle.rotation = Quaternion::Euler(m_random.Range(0.0f, 360.0f), m_random.Range(0.0f, 360.0f),
                                              m_random.Range(0.0f, 360.0f));
        particle.spin = RandomConeDirection() * (m_spinSpeed * m_random.Range(0.3f, 1.0f));
    }
    m_particles.push_back(particle);
}

void ParticleSystem::Tumble(Particle& particle, float deltaTime) {
    const float speed = particle.spin.Magnitude();
    if (speed > 0.0f)
        particle.rotation =
            Quaternion::AngleAxis(speed * deltaTime, particle.spin / speed) * particle.rotation;
}

Vector3 ParticleSystem::RandomConeDirection() {
    // Uniform over the cap of the cone: the cosine of the polar angle is uniform.
    const float cosLimit = std::cos(Mathf::Clamp(m_shapeAngle, 0.0f, 180.0f) * Mathf::kDeg2Rad);
    const float cosPolar = m_random.Range(cosLimit, 1.0f);
    const float sinPolar = std::sqrt(std::max(0.0f, 1.0f - cosPolar * cosPolar));
    const float azimuth = m_random.Range(0.0f, 2.0f * Mathf::kPi);
    return {sinPolar * std::cos(azimuth), sinPolar * std::sin(azimuth), cosPolar};
}

}  // namespace sky
