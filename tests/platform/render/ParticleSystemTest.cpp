/*
 * Drives ParticleSystem components inside small test worlds and checks emission, motion, fading,
 * removal, randomness and what reaches the draw list. AddSystem builds a configured system, the
 * test starts it with Play or adds particles directly with Emit, and stepping the world ages them.
 * The tests then read the live particles, or the batches that AppendTo writes into a DrawList.
 * Timing matters throughout: the step lengths are chosen against lifetimes and durations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The load test names "ParticleSystem" in scene JSON, which can be resolved only once the type
    // is registered.
    void SetUp() override { RegisterRenderTypes(TypeRegistry::Instance()); }

    /// A system that does not start by itself, pointing up, with the given settings applied.
    ParticleSystem& AddSystem(test::TestWorld& world, const std::function<void(ParticleSystem&)>& configure,
                              const char* name = "Effect") {
        // The object stays dormant until its component is configured, so the settings are in place
        // when Awaken runs. Adding the component to a live object would let it awake with the
        // defaults.
        GameObject& object = world->CreateDormantObject(name);
        object.GetTransform().SetEulerAngles({-90, 0, 0});  // forward = up
        auto& system = object.AddComponent<ParticleSystem>();
        // Set before configure is called, so a test can still switch it back on.
        system.m_playOnAwake = false;
        configure(system);
        world->Awaken(object);
        return system;
    }

    test::TestWorld m_world{nlohmann::json::object()};
};

TEST_F(ParticleSystemTest, EmissionFollowsRateBurstAndTheCap) {
    struct Case {
        const char* name;
        float rate;
        int burst;
        int cap;
        double seconds;
        int expected;
    };
    // Expected counts are burst plus rate times seconds, limited by the cap: 5 + 10 × 0.5 = 10 for
    // the third row, and 50 + 100 × 0.5 = 100, cut to 60, for the last.
    const Case cases[] = {
        {"rate only", 20.0f, 0, 1000, 0.5, 10},
        {"burst only", 0.0f, 30, 1000, 0.1, 30},
        {"burst and rate", 10.0f, 5, 1000, 0.5, 10},
        {"capped", 100.0f, 50, 60, 0.5, 60},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no effect from an earlier row is stepped along.
        test::TestWorld world{nlohmann::json::object()};
        ParticleSystem& system = AddSystem(world, [&](ParticleSystem& s) {
            s.m_rateOverTime = c.rate;
            s.m_burstCount = c.burst;
            s.m_maxParticles = c.cap;
            // Far longer than the longest run of 0.5 s, so no particle dies and the live count
            // equals the number emitted.
            s.m_startLifetime = 10.0f;
        });
        system.Play();
        world.StepSeconds(c.seconds);
        EXPECT_EQ(static_cast<int>(system.Particles().size()), c.expected) << c.name;
    }
}

TEST_F(ParticleSystemTest, ParticlesFlyUnderGravityFadeAndDieAtTheEndOfTheirLives) {
    ParticleSystem& system = AddSystem(m_world, [](ParticleSystem& s) {
        s.m_rateOverTime = 0.0f;
        s.m_shapeAngle = 0.0f;  // straight along forward
        s.m_startSpeed = 10.0f;
        s.m_gravityModifier = 1.0f;
        s.m_startLifetime = 1.0f;
        s.m_startColor = {1, 1, 1, 1};
        s.m_endColor = {1, 0, 0, 0};
    });
    // Emit works without Play, and with a rate of 0 this stays the only particle.
    system.Emit(1);
    m_world.StepSeconds(0.5);
    ASSERT_EQ(system.Particles().size(), 1u);
    // Refers into the system's own list, so it must not be used after the next step, which may
    // remove the particle.
    const ParticleSystem::Particle& particle = system.Particles()[0];
    // Up at 10 m/s against 9.81 m/s²: about 5 − 1.23 = 3.77 m high after half a second (stepwise
    // integration).
    EXPECT_NEAR(particle.position.y, 10.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    // 10 − 9.81 × 0.5 = 5.095 m/s, still rising.
    EXPECT_NEAR(particle.velocity.y, 10.0f - 9.81f * 0.5f, 0.05f);
    const Color halfway = system.ColorOf(particle);
    // At 0.5 s of a 1 s life the colour is halfway from white to transparent red: green and alpha
    // have gone from 1 to 0.5.
    EXPECT_NEAR(halfway.g, 0.5f, 0.02f);
    EXPECT_NEAR(halfway.a, 0.5f, 0.02f);
    // Brings the total to 1.05 s, just past the lifetime.
    m_world.StepSeconds(0.55);
    EXPECT_TRUE(system.Particles().empty());
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndLoopingKeepsGoing) {
    // Emission ends at 0.5 s and the last particle dies about 0.2 s later, so after 1 s the effect
    // has neither emission nor particles left.
    ParticleSystem& oneShot = AddSystem(m_world, [](ParticleSystem& s) {
        s.m_looping = false;
        s.m_duration = 0.5f;
        s.m_startLifetime = 0.2f;
    });
    // Has the same duration but leaves looping at its default, which must be on for the checks
    // below.
    ParticleSystem& looping = AddSystem(m_world, [](ParticleSystem& s) {
        s.m_duration = 0.5f;
        s.m_startLifetime = 0.2f;
    });
    oneShot.Play();
    looping.Play();
    m_world.StepSeconds(1.0);
    EXPECT_FALSE(oneShot.IsPlaying());
    EXPECT_TRUE(oneShot.Particles().empty());
    EXPECT_FALSE(oneShot.IsAlive());
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_FALSE(looping.Particles().empty());
    // Stop ends emission; the live particles finish their lives.
    looping.Stop();
    // After Stop the count can fall through deaths but must not grow, hence "at most" after one
    // step.
    const size_t live = looping.Particles().size();
    m_world.Step(1);
    EXPECT_LE(looping.Particles().size(), live);
    // Longer than the 0.2 s lifetime, so even the youngest particle is gone.
    m_world.StepSeconds(0.25);
    EXPECT_TRUE(looping.Particles().empty());
}

TEST_F(ParticleSystemTest, AnEffectThatRemovesItselfGoesOnlyOncePlayedAndFaded) {
    // The burst comes at the start and lives 0.3 s, well past the duration of 0.05 s. The two
    // checks lie on either side of that: at 0.25 s the particles are still alive, at 0.35 s they
    // are dead.
    const auto spark = [](ParticleSystem& s) {
        s.m_looping = false;
        s.m_duration = 0.05f;
        s.m_rateOverTime = 0.0f;
        s.m_burstCount = 6;
        s.m_startLifetime = 0.3f;
        s.m_destroyWhenDone = true;
    };
    ParticleSystem& played = AddSystem(m_world, spark);
    ParticleSystem& waiting = AddSystem(m_world, spark);
    // A Ref tests false once its object is destroyed. The plain references above would dangle
    // after the removal, so the checks go through these.
    Ref<GameObject> playedObject = &played.GetGameObject();
    Ref<GameObject> waitingObject = &waiting.GetGameObject();
    played.Play();
    m_world.StepSeconds(0.25);
    ASSERT_TRUE(playedObject) << "still fading";
    m_world.StepSeconds(0.1);
    EXPECT_FALSE(playedObject) << "removed once its last particle died";
    EXPECT_TRUE(waitingObject) << "an effect that has not played yet waits for its play";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheEffect) {
    ParticleSystem& system = AddSystem(m_world, [](ParticleSystem& s) { s.m_startLifetime = 5.0f; });
    system.Play();
    m_world.StepSeconds(0.5);
    // Taken with the effect running and particles in flight: an equal count later means that none
    // were born and none died.
    const size_t count = system.Particles().size();
    const Vector3 position = system.Particles().at(0).position;
    m_world->SetTimeScale(0.0f);
    m_world.Step(30);
    EXPECT_EQ(system.Particles().size(), count);
    // Compared exactly, since a frozen effect must not move at all.
    EXPECT_EQ(system.Particles()[0].position, position);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsItOnAStreamOfItsOwnThatLeavesTheWorldsAlone) {
    // The same effect in the same run gives the same particles, another effect others, and neither shifts
    // what the game draws from the world's stream after it (so a new effect cannot change a replayed demo).
    const auto run = [this](const char* name, float& worldDrawAfter) {
        // Each run gets a world of its own, built the same way, so the object's name is the only
        // thing that differs between runs.
        test::TestWorld world{nlohmann::json::object()};
        ParticleSystem& system = AddSystem(
            world,
            [](ParticleSystem& s) {
                s.m_playOnAwake = true;
                // The wide cone makes the directions depend on the random draws, so different
                // streams show up as different positions.
                s.m_shapeAngle = 40.0f;
            },
            name);
        // Nothing calls Play here; waking the object has started the effect.
        EXPECT_TRUE(system.IsPlaying());
        world.StepSeconds(0.5);
        // Drawn after the effect has emitted: if it had taken numbers from the world's stream,
        // this value would have shifted.
        worldDrawAfter = world->GetRandom().Value();
        std::vector<Vector3> positions;
        for (const auto& particle : system.Particles())
            positions.push_back(particle.position);
        return positions;
    };
    float drawWithEffect = 0.0f;
    const std::vector<Vector3> first = run("Effect", drawWithEffect);
    ASSERT_FALSE(first.empty());
    float drawAgain = 0.0f;
    EXPECT_EQ(first, run("Effect", drawAgain));
    float drawOther = 0.0f;
    EXPECT_NE(first, run("Other", drawOther));
    // Steps the same time without an effect, to give the draw that the first run must match.
    test::TestWorld bare{nlohmann::json::object()};
    bare.StepSeconds(0.5);
    EXPECT_EQ(drawWithEffect, bare->GetRandom().Value()) << "the world's stream as if there were no effect";
}

TEST_F(ParticleSystemTest, ChunksAreLitShardsThatTumbleVaryAndShrinkAway) {
    ParticleSystem& debris = AddSystem(m_world, [](ParticleSystem& s) {
        s.m_renderMode = ParticleRenderMode::Chunks;
        s.m_startSize = 0.4f;
        s.m_startLifetime = 1.0f;
        s.m_sizeVariation = 0.5f;
        s.m_colorVariation = 0.6f;
        s.m_endSizeScale = 0.25f;
        s.m_spinSpeed = 600.0f;
        s.m_startColor = {0.8f, 0.6f, 0.4f, 1.0f};
    });
    debris.Emit(40);  // not playing: only these
    std::vector<Quaternion> before;
    float smallest = 1.0f, largest = 0.0f, darkest = 1.0f;
    // A variation only lowers a value: sizes lie between 0.4 × (1 − 0.5) = 0.2 and 0.4, shades
    // between 1 − 0.6 = 0.4 and 1. Green over red stays 0.6 / 0.8 = 0.75, as the shade scales both
    // alike.
    for (const ParticleSystem::Particle& p : debris.Particles()) {
        before.push_back(p.rotation);
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
        darkest = std::min(darkest, p.shade);
        EXPECT_GE(p.size, 0.2f - 1e-6f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_GE(p.shade, 0.4f - 1e-6f);
        EXPECT_NEAR(debris.ColorOf(p).g / debris.ColorOf(p).r, 0.75f, 1e-4f) << "darker, not another hue";
    }
    EXPECT_GT(largest - smallest, 0.1f) << "sizes vary";
    EXPECT_LT(darkest, 0.7f) << "shades vary";
    EXPECT_NE(before[0], before[1]) << "each in its own orientation";

    // Half the lifetime, so all 40 shards are still alive and each index can be matched with its
    // rotation in before.
    m_world.StepSeconds(0.5);
    int turned = 0;
    for (size_t i = 0; i < debris.Particles().size(); ++i)
        turned += Quaternion::Angle(debris.Particles()[i].rotation, before[i]) > 20.0f;
    // A shard may come round close to its first orientation, so more than 30 of the 40 are asked
    // for and not all.
    EXPECT_GT(turned, 30) << "they tumble";
    const ParticleSystem::Particle& halfway = debris.Particles()[0];
    // The scale runs from 1 to 0.25 over the life, so it is 0.625 halfway: a shard of 0.4 is drawn
    // at 0.25.
    EXPECT_NEAR(debris.SizeOf(halfway), halfway.size * (1.0f + 0.25f) / 2.0f, 0.01f);

    DrawList list;
    debris.AppendTo(list, Quaternion::Identity());
    // The shards differ in shade and size yet share one batch, so neither may become part of the
    // batch key.
    ASSERT_EQ(list.Batches().size(), 1u);
    const InstanceBatch& chunks = list.Batches()[0];
    EXPECT_EQ(chunks.key.mesh, PrimitiveMesh::Box);
    EXPECT_EQ(chunks.key.shading, Shading::Lit) << "shaded by the sun, not flat";
    EXPECT_FALSE(chunks.key.castShadows);
    EXPECT_EQ(chunks.instances.size(), debris.Particles().size());
}

TEST_F(ParticleSystemTest, BillboardsKeepTheirStreamWithoutVariations) {
    // Effects made before sizes and shades could vary emit exactly the same particles: the second particle's
    // direction comes next in the stream unless a variation drew from it first.
    const auto secondVelocity = [this](float variation) {
        test::TestWorld world{nlohmann::json::object()};
        ParticleSystem& system = AddSystem(world, [&](ParticleSystem& s) { s.m_sizeVariation = variation; });
        // Two particles are needed: a draw for the first one's size moves the stream on, and that
        // shows in the second one's direction.
        system.Emit(2);
        return system.Particles().at(1).velocity;
    };
    const Vector3 plain = secondVelocity(0.0f);
    // The repeat shows that equal settings give equal velocities, so the difference below comes
    // from the variation.
    EXPECT_EQ(plain, secondVelocity(0.0f));
    EXPECT_NE(plain, secondVelocity(0.5f));
}

TEST_F(ParticleSystemTest, ASoftParticleMaterialIsDrawnBlendedEvenWhenOpaque) {
    auto soft = std::make_shared<Material>("puff");
    // This float alone turns the material into a soft particle; its colour stays opaque.
    soft->SetFloat("softParticle", 1.0f);
    EXPECT_EQ(soft->Pattern().kind, SurfacePattern::Kind::SoftParticle);
    const Material plain("plain");
    DrawList list;
    const Matrix4x4 model = Matrix4x4::TRS(Vector3::Zero(), Quaternion::Identity(), Vector3::One());
    // Both instances have the same mesh, opaque colour and flags, so only the material can make
    // one of them blended. The batches point to the materials, which must therefore outlive the
    // list.
    list.AddInstance(PrimitiveMesh::Quad, soft.get(), Color::White(), model, false, false, Shading::Unlit);
    list.AddInstance(PrimitiveMesh::Quad, &plain, Color::White(), model, false, false, Shading::Unlit);
    ASSERT_EQ(list.Batches().size(), 2u);
    for (const InstanceBatch& batch : list.Batches())
        EXPECT_EQ(batch.key.blended, batch.key.material == soft.get()) << batch.key.material->Name();
}

TEST_F(ParticleSystemTest, VariationsOutsideTheirRangeAreLoadErrors) {
    struct Case {
        const char* field;
        double value;
        const char* expected;
    };
    // Each value lies just outside one end of its range: above 1, below 0, and below 0 for the
    // scale that has no upper limit.
    for (const Case c : {Case{"sizeVariation", 1.5, "a share from 0 to 1"},
                         Case{"colorVariation", -0.2, "a share from 0 to 1"},
                         Case{"endSizeScale", -1.0, "a scale of 0 or more"}}) {
        SCOPED_TRACE(c.field);
        test::TestWorld world{nlohmann::json::object()};
        // The braces build arrays with one object each for "objects" and "components"; c.field
        // becomes the key beside "type".
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Fx"}, {"components", {{{"type", "ParticleSystem"}, {c.field, c.value}}}}}}}};
        const std::string error = world.TryLoadSceneJson(scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sky
