// Explosions on a flat floor with real physics: the push and its falloff, the three directions, the spin,
// removal, damage to chasing fighters (from the game's own template) through their hit boxes, and the
// impacts that set explosions off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/HealthManager.h"
#include "enemies/CharacterAI.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"
#include "throwables/ExplodeOnImpact.h"
#include "throwables/Explosion.h"
#include "throwables/Explosions.h"

namespace sky::test {
namespace {

using skyline::CharacterAI;
using skyline::ExplodeOnImpact;
using skyline::Explosion;
using skyline::Explosions;
using skyline::HealthManager;

constexpr float kRadius = 4.0f;
constexpr float kPush = 500.0f;
/// Speed a push of the full force gives a body of 1 kg in its one step.
constexpr float kFullSpeed = kPush * Time::kFixedDeltaTime;

nlohmann::json Vec(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

/// A floating 1 kg crate (no gravity, so only the blast moves it) of edge `size`, on layer Props.
nlohmann::json Crate(const std::string& name, const Vector3& at, float size = 0.5f) {
    return {{"name", name},
            {"layer", "Props"},
            {"position", Vec(at)},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 1.0}, {"useGravity", false}},
              {{"type", "BoxCollider"}, {"size", Vec({size, size, size})}}}}};
}

nlohmann::json Blast(const std::string& kind, const Vector3& at, const nlohmann::json& fields = {}) {
    nlohmann::json component = {{"type", kind},       {"ExplosionDelay", 0.1},
                                {"Radius", kRadius},  {"DetectLayer", {"Props", "Ragdoll", "EnemyHurtBox"}},
                                {"pushForce", kPush}, {"forceDirection", "Forward"}};
    if (fields.is_object())
        component.update(fields);
    return {{"name", "Blast"}, {"position", Vec(at)}, {"components", {component}}};
}

/// The floor, the referees and `objects`.
void LoadRange(TestWorld& world, const std::vector<nlohmann::json>& objects) {
    HeroScene scene;
    scene.Floor().Referees();
    nlohmann::json document = scene.Document();
    for (const nlohmann::json& object : objects)
        document["objects"].push_back(object);
    world.LoadSceneJson(document);
}

Rigidbody& BodyOf(TestWorld& world, const std::string& path) {
    return *world->Find(path)->GetComponent<Rigidbody>();
}

class ExplosionsTest : public ::testing::Test {
protected:
    void Load(const std::vector<nlohmann::json>& objects) { LoadRange(world, objects); }
    Rigidbody& Body(const std::string& path) { return BodyOf(world, path); }
    /// Steps until the blast has gone off (its log line) or a second has passed.
    void StepPastBlast() { world.StepSeconds(0.2); }

    TestWorld world;
};

TEST_F(ExplosionsTest, PushFallsOffLinearlyFromTheCentreAndNeverPullsInwards) {
    // The centre is offset one metre up, in world axes, from an explosion turned half round.
    nlohmann::json blast = Blast("Explosions", {0, 3, 0}, {{"CenterOffset", {0, 1, 0}}});
    blast["rotation"] = {0, 180, 0};
    Load({blast, Crate("Centre", {0, 4, 0}), Crate("Near", {0, 4, 1}), Crate("Far", {-3, 4, 0}),
          // Its edge reaches 1.5 m into the sphere, its origin lies 5.5 m out.
          Crate("Grazing", {5.5f, 4, 0}, 4.0f)});
    StepPastBlast();

    EXPECT_NEAR(Body("Centre").Velocity().Magnitude(), kFullSpeed, 0.05f) << "the full push at the centre";
    EXPECT_LT(Vector3::Distance(Body("Near").Velocity(), Vector3{0, 0, 0.75f * kFullSpeed}), 0.05f)
        << "outwards, three quarters of the push at a quarter of the radius";
    EXPECT_LT(Vector3::Distance(Body("Far").Velocity(), Vector3{-0.25f * kFullSpeed, 0, 0}), 0.05f);
    EXPECT_LT(Body("Grazing").Velocity().Magnitude(), 1e-3f)
        << "an origin beyond the radius is not pulled in";
    EXPECT_GT(Body("Near").AngularVelocity().Magnitude(), 1.0f) << "every struck body is spun";
    EXPECT_GT(Body("Grazing").AngularVelocity().Magnitude(), 0.5f) << "spun even where the push is nil";
    EXPECT_EQ(world->Find("Blast"), nullptr) << "the pushing kind removes itself";
    EXPECT_TRUE(world.Log().Contains("explosion: Near Near"));
}

TEST(ExplosionDirectionsTest, EachDirectionPushesItsOwnWay) {
    const struct {
        const char* direction;
        Vector3 expected;  ///< fractions of the full push for a crate 2 m along +x (half the radius)
    } cases[] = {
        {"Forward", {0.5f, 0, 0}},
        {"Up", {0, 0.5f, 0}},
        {"Forward_Up", {0.5f, 0.25f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        TestWorld range;
        LoadRange(range, {Blast("Explosions", {0, 2, 0}, {{"forceDirection", c.direction}}),
                          Crate("Crate", {2, 2, 0})});
        range.StepSeconds(0.2);
        EXPECT_LT(Vector3::Distance(BodyOf(range, "Crate").Velocity(), c.expected * kFullSpeed), 0.05f);
    }
}

TEST_F(ExplosionsTest, TheStillKindNeitherPushesNorGoesAndCanBlastAgain) {
    Load({Blast("Explosion", {0, 2, 0}), Crate("Crate", {1, 2, 0})});
    StepPastBlast();
    EXPECT_LT(Body("Crate").Velocity().Magnitude(), 1e-4f);
    EXPECT_LT(Body("Crate").AngularVelocity().Magnitude(), 1e-4f);
    GameObject* blast = world->Find("Blast");
    ASSERT_NE(blast, nullptr) << "it stays, inert";
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "explosion: Crate"), 1);
    blast->GetComponent<Explosion>()->Exlode();
    EXPECT_EQ(world.Log().Count(LogLevel::Info, "explosion: Crate"), 2);
}

TEST_F(ExplosionsTest, WithNothingInReachThePushingKindStillGoes) {
    Load({Blast("Explosions", {0, 2, 0}), Crate("Away", {30, 2, 0})});
    StepPastBlast();
    EXPECT_EQ(world->Find("Blast"), nullptr);
    EXPECT_FALSE(world.Log().Contains("explosion: "));
}

TEST_F(ExplosionsTest, ARadiusOfZeroOrLessIsRefused) {
    for (const float radius : {0.0f, -2.0f}) {
        HeroScene scene;
        nlohmann::json document = scene.Document();
        document["objects"].push_back(Blast("Explosions", {0, 1, 0}, {{"Radius", radius}}));
        const std::string error = world.TryLoadSceneJson(document);
        EXPECT_NE(error.find("Radius"), std::string::npos) << error;
        EXPECT_NE(error.find("greater than 0"), std::string::npos) << error;
    }
}

class BlastOnFightersTest : public ExplosionsTest {
protected:
    /// A chasing fighter (the game's template) 3 m along +x from a blast due at 0.5 s, and a stand-in hero
    /// `heroDistance` metres beyond him: within his alert area he is woken and his body has joined the
    /// physics world, beyond it he is still asleep with no limbs in the world.
    void Load(const std::string& kind, float heroDistance = 10.0f) {
        ExplosionsTest::Load({{{"name", "Hero"},
                               {"tag", "Player"},
                               {"layer", "Player"},
                               {"position", {3, 0, heroDistance}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                 {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}}}}},
                              {{"name", "Gang"},
                               {"template", "content/templates/gangster.template.json"},
                               {"position", {3, 0, 0}}},
                              Blast(kind, {0, 0, 0},
                                    {{"ExplosionDelay", 0.5},
                                     {"Radius", 6.0},
                                     {"pushForce", 2500.0},
                                     {"forceDirection", "Forward_Up"}})});
    }
    CharacterAI& AI() { return *world->Find("Gang/Controller")->GetComponent<CharacterAI>(); }
    HealthManager& Health() { return *world->Find("Gang/Controller")->GetComponent<HealthManager>(); }
    Ragdoll& Body() { return *world->Find("Gang/Body")->GetComponent<Ragdoll>(); }
    /// The pelvis's horizontal speed away from the blast's centre.
    float OutwardSpeed() {
        Vector3 away = world->Find("Gang/Body/Hips")->GetTransform().Position();
        away.y = 0.0f;
        return Vector3::Dot(Body().PelvisVelocity(), away.Normalized());
    }
};

TEST_F(BlastOnFightersTest, ThePushingKindKnocksAFighterDownFlingsHimAndHeGetsUpAgain) {
    Load("Explosions");
    world.StepSeconds(0.55);
    EXPECT_EQ(Health().hp, 100 - Explosions::kDamage) << "once, though two of his hit boxes were reached";
    EXPECT_FALSE(AI().m_animator->IsEnabled());
    EXPECT_TRUE(Body().IsLimp());
    EXPECT_TRUE(world.Log().Contains("disable Anim: Torso"));
    world.Step(2);
    EXPECT_GT(OutwardSpeed(), 1.0f) << "thrown outwards";
    EXPECT_GT(Body().PelvisVelocity().y, 0.5f) << "and up";

    for (int i = 0; i < 900 && !AI().followAgent; ++i)
        world.Step();
    EXPECT_TRUE(AI().followAgent) << "he stands up once the body has come to rest";
    EXPECT_TRUE(AI().m_animator->IsEnabled());
}

TEST_F(BlastOnFightersTest, AFighterNobodyHasWokenIsKnockedDownAndThrownAsWell) {
    Load("Explosions", 60.0f);
    world.StepSeconds(0.45);
    ASSERT_FALSE(AI().follow);
    ASSERT_FALSE(Body().IsBuilt()) << "asleep, the body has no limbs in the world";
    world.StepSeconds(0.1);
    EXPECT_EQ(Health().hp, 100 - Explosions::kDamage);
    EXPECT_TRUE(Body().IsLimp());
    world.Step(2);
    EXPECT_GT(OutwardSpeed(), 0.5f) << "the push reaches the limbs the knock-down made";
    for (int i = 0; i < 900 && !AI().followAgent; ++i)
        world.Step();
    EXPECT_TRUE(AI().follow) << "up again, he chases the hero who blew him up";
}

TEST_F(BlastOnFightersTest, TheStillKindHurtsMoreAndKnocksDownWithoutAFling) {
    Load("Explosion");
    world.StepSeconds(0.55);
    EXPECT_EQ(Health().hp, 100 - Explosion::kDamage);
    EXPECT_TRUE(Body().IsLimp());
    world.Step(2);
    EXPECT_LT(Body().PelvisVelocity().y, 0.5f) << "he drops where he stood; nothing lifts him";
}

class ImpactTest : public ExplosionsTest {
protected:
    /// A 1 kg crate that falls from `height` onto the floor and blows up on a hard landing.
    void Load(float height) {
        nlohmann::json crate = Crate("Crate", {0, height, 0});
        crate["components"][0]["useGravity"] = true;
        crate["components"].push_back(
            {{"type", "ExplodeOnImpact"},
             {"explosion", "content/templates/explosions/barrel-explosion.template.json"},
             {"effect", "content/templates/effects/explosion-blast.template.json"},
             {"minImpactSpeed", 6.0},
             {"lifetime", 2.0},
             {"hideOnBlast", true}});
        ExplosionsTest::Load({crate});
    }
    ExplodeOnImpact& Impact() { return *world->Find("Crate")->GetComponent<ExplodeOnImpact>(); }
};

TEST_F(ImpactTest, AHardLandingBlowsUpAtTheContactAndTheLeftoversGoLater) {
    Load(5.0f);  // about 9 m/s at the floor
    world.StepSeconds(1.2);
    GameObject* explosion = world->Find("BarrelExplosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(explosion->GetTransform().Position().y, 0.0f, 0.1f) << "at the contact with the floor";
    EXPECT_NE(world->Find("ExplosionBlast"), nullptr) << "flash, smoke, debris and sound";
    EXPECT_FALSE(world->Find("Crate")->ActiveSelf()) << "the prop is gone";
    EXPECT_FALSE(Impact().IsArmed());
    world.StepSeconds(2.0);
    EXPECT_EQ(world->Find("BarrelExplosion"), nullptr);
    EXPECT_EQ(world->Find("ExplosionBlast"), nullptr);
}

TEST_F(ImpactTest, ASoftLandingOrACarriedBodyDoesNotAndShowingItAgainReArms) {
    Load(1.0f);  // about 4 m/s
    world.StepSeconds(1.0);
    EXPECT_EQ(world->Find("BarrelExplosion"), nullptr);

    Rigidbody& body = Body("Crate");
    body.SetIsKinematic(true);
    body.SetPosition({0, 3, 0});
    world.Step(2);
    for (float y = 3.0f; y > 0.0f; y -= 0.25f) {  // driven down into the floor while held, 12 m/s
        body.SetPosition({0, y, 0});
        world.Step(1, Time::kFixedDeltaTime);
    }
    EXPECT_EQ(world->Find("BarrelExplosion"), nullptr) << "nothing while kinematic";

    Impact().Blow();
    EXPECT_NE(world->Find("BarrelExplosion"), nullptr);
    world->Find("Crate")->SetActive(true);
    EXPECT_TRUE(Impact().IsArmed()) << "shown again, ready for the next throw";
}

}  // namespace
}  // namespace sky::test
