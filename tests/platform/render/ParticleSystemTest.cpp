#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(TypeRegistry::Instance()); }

    /// A system that does not start by itself, pointing up, with the given settings applied.
    ParticleSystem& AddSystem(test::TestWorld& world, const std::function<void(ParticleSystem&)>& configure) {
        GameObject& object = world->CreateDormantObject("Effect");
        object.GetTransform().SetEulerAngles({-90, 0, 0});  // forward = up
        auto& system = object.AddComponent<ParticleSystem>();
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
    const Case cases[] = {
        {"rate only", 20.0f, 0, 1000, 0.5, 10},
        {"burst only", 0.0f, 30, 1000, 0.1, 30},
        {"burst and rate", 10.0f, 5, 1000, 0.5, 10},
        {"capped", 100.0f, 50, 60, 0.5, 60},
    };
    for (const Case& c : cases) {
        test::TestWorld world{nlohmann::json::object()};
        ParticleSystem& system = AddSystem(world, [&](ParticleSystem& s) {
            s.m_rateOverTime = c.rate;
            s.m_burstCount = c.burst;
            s.m_maxParticles = c.cap;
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
    system.Emit(1);
    m_world.StepSeconds(0.5);
    ASSERT_EQ(system.Particles().size(), 1u);
    const ParticleSystem::Particle& particle = system.Particles()[0];
    // Up at 10 m/s against 9.81 m/s²: about 5 − 1.23 = 3.77 m high after half a second (stepwise
    // integration).
    EXPECT_NEAR(particle.position.y, 10.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(particle.velocity.y, 10.0f - 9.81f * 0.5f, 0.05f);
    const Color halfway = system.ColorOf(particle);
    EXPECT_NEAR(halfway.g, 0.5f, 0.02f);
    EXPECT_NEAR(halfway.a, 0.5f, 0.02f);
    m_world.StepSeconds(0.55);
    EXPECT_TRUE(system.Particles().empty());
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndLoopingKeepsGoing) {
    ParticleSystem& oneShot = AddSystem(m_world, [](ParticleSystem& s) {
        s.m_looping = false;
        s.m_duration = 0.5f;
        s.m_startLifetime = 0.2f;
    });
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
    const size_t live = looping.Particles().size();
    m_world.Step(1);
    EXPECT_LE(looping.Particles().size(), live);
    m_world.StepSeconds(0.25);
    EXPECT_TRUE(looping.Particles().empty());
}

TEST_F(ParticleSystemTest, AnEffectThatRemovesItselfGoesOnlyOncePlayedAndFaded) {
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
    const size_t count = system.Particles().size();
    const Vector3 position = system.Particles().at(0).position;
    m_world->SetTimeScale(0.0f);
    m_world.Step(30);
    EXPECT_EQ(system.Particles().size(), count);
    EXPECT_EQ(system.Particles()[0].position, position);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsItAndTheSameSeedGivesTheSameParticles) {
    const auto run = [this](uint64_t seed) {
        test::TestWorld world{nlohmann::json::object()};
        world->GetRandom().Seed(seed);
        ParticleSystem& system = AddSystem(world, [](ParticleSystem& s) {
            s.m_playOnAwake = true;
            s.m_shapeAngle = 40.0f;
        });
        EXPECT_TRUE(system.IsPlaying());
        world.StepSeconds(0.5);
        std::vector<Vector3> positions;
        for (const auto& particle : system.Particles())
            positions.push_back(particle.position);
        return positions;
    };
    const std::vector<Vector3> first = run(11);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
}

}  // namespace
}  // namespace sky
