// Chasing fighters from the game's "gangster" template (controller and ragdoll body) against a stand-in hero:
// the alert, the swing timer and its blow, knock-downs through getDamage with a real ragdoll fall, standing
// up, death, and waiting below a hero the mesh cannot reach.

#include <gtest/gtest.h>

#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "enemies/CharacterAI.h"
#include "enemies/EnemyArena.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/scene/GameObject.h"

namespace sky::test {
namespace {

using skyline::CharacterAI;
using skyline::HealthManager;

constexpr float kAlert = 10.0f;

class ChasingFighterTest : public ::testing::Test {
protected:
    /// One fighter at the origin with an alert radius of kAlert; the hero at `heroAt`.
    void Load(const Vector3& heroAt, float standDelay = 1.2f) {
        arena.ChasingFighter("Gang", {0, 0, 0});
        arena.Load(heroAt);
        AI().AlertArea = kAlert;
        AI().StandDelay = standDelay;
    }
    CharacterAI& AI() { return arena.Get<CharacterAI>("Gang/Controller"); }
    Ragdoll& Body() { return arena.Get<Ragdoll>("Gang/Body"); }
    Vector3 ControllerAt() { return arena.Find("Gang/Controller").GetTransform().Position(); }
    float StoppingDistance() { return arena.Get<NavMeshAgent>("Gang/Controller").StoppingDistance(); }
    void HoldHeroAhead(float distance) { arena.MoveHero(ControllerAt() + Vector3{0, 0, distance}); }
    bool Standing() { return AI().followAgent; }
    /// Knocks the fighter down and steps until the body has come to rest and it has stood up again.
    void KnockDownAndWaitForStandUp(int damage) {
        AI().getDamage(damage);
        for (int i = 0; i < 600 && !Standing(); ++i)
            arena.Step();
    }

    EnemyArena arena;
};

TEST_F(ChasingFighterTest, WaitsUntilAlertedThenChasesForGood) {
    Load({0, 0, kAlert});
    arena.StepSeconds(2.0);
    EXPECT_FALSE(AI().follow);
    EXPECT_LT(Vector3::Distance(ControllerAt(), {0, 0, 0}), 0.05f);

    arena.MoveHero({0, 0, kAlert - 0.1f});
    arena.Step();
    EXPECT_TRUE(AI().follow);
    arena.MoveHero({0, 0, 40});
    arena.StepSeconds(3.0);
    EXPECT_GT(ControllerAt().z, 5.0f);
    const Vector3 body = arena.Find("Gang/Body").GetTransform().Position();
    EXPECT_LT(Vector3::Distance(body, ControllerAt()), 1e-4f) << "the standing body is glued to the controller";
}

TEST_F(ChasingFighterTest, SwingsAfterTwoSecondsInReachAndTheHandStrikesOnce) {
    Load({0, 0, 5});
    arena.Step();
    const int before = arena.HeroHealth().hp;
    auto& hand = *AI().Hand->GetGameObject().GetComponent<Collider>();
    auto& animator = arena.Get<Animator>("Gang/Body");
    int firstSwing = -1;
    for (int i = 0; i < 240; ++i) {
        HoldHeroAhead(StoppingDistance() - 0.05f);
        arena.Step();
        if (firstSwing < 0 && animator.GetInteger("Attack") >= 0)
            firstSwing = i;
    }
    EXPECT_NEAR(firstSwing, 121, 2) << "the timer must pass 2 s of in-reach time first";
    EXPECT_FALSE(hand.IsEnabled());
    EXPECT_EQ(arena.HeroHealth().hp, before - skyline::HitBox::kDamage) << "one swing, one blow";
}

TEST_F(ChasingFighterTest, SecondBlastWithinTwoSecondsIsIgnored) {
    Load({0, 0, 30});
    arena.Step();
    auto& health = arena.Get<HealthManager>("Gang/Controller");
    AI().getDamage(50);
    arena.StepSeconds(1.5);
    AI().getDamage(50);
    EXPECT_EQ(health.hp, 50);
    EXPECT_FALSE(Standing());
    EXPECT_TRUE(Body().IsLimp());
    arena.StepSeconds(0.6);
    AI().getDamage(20);
    EXPECT_EQ(health.hp, 30) << "the latch lets go after 2 s";
}

TEST_F(ChasingFighterTest, StaysDownWhileThePelvisSlidesAndStandsUpAtRest) {
    Load({0, 0, 30}, 0.5f);
    arena.Step();
    AI().getDamage(10);
    arena.Step(2);
    ASSERT_TRUE(Body().IsLimp());
    for (int i = 0; i < 120; ++i) {
        const Vector3 v = Body().PelvisVelocity();
        if (Vector3{v.x, 0, v.z}.Magnitude() < 3.0f)
            Body().AddVelocity({3.0f, 0, 0});
        arena.Step();
        ASSERT_FALSE(Standing()) << "frame " << i;
    }
    int frames = 0;
    while (!Standing() && frames < 600) {
        arena.Step();
        ++frames;
    }
    ASSERT_TRUE(Standing());
    EXPECT_FALSE(Body().IsLimp() && arena.Get<Animator>("Gang/Body").IsEnabled() == false);
    EXPECT_TRUE(AI().follow) << "up again, it chases even beyond the alert area";
    const Vector3 pelvis = arena.Find("Gang/Body/Hips").GetTransform().Position();
    EXPECT_LT(Vector3::Distance(ControllerAt(), {pelvis.x, ControllerAt().y, pelvis.z}), 0.5f)
        << "the controller followed the fallen body";
}

// Without a stand-up effect: the first knock-down comes to rest and schedules its stand-up (due about 2 s in);
// a second knock-down before then throws the body up, so it is still falling when that stand-up is due.
class LeftoverStandUpTest : public ChasingFighterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftoverStandUpTest, DoesNotRaiseALaterKnockDown) {
    const bool secondKnockDown = GetParam();
    Load({0, 0, 30}, 1.5f);
    arena.Step();
    AI().getDamage(10);
    arena.StepSeconds(1.0);
    ASSERT_FALSE(Standing());
    if (secondKnockDown) {
        AI().getDamage();
        arena.Step(2);
        Body().AddVelocity({0, 5, 0});
    }
    arena.StepSeconds(1.4);
    EXPECT_EQ(Standing(), !secondKnockDown);
}

INSTANTIATE_TEST_SUITE_P(SecondKnockDown, LeftoverStandUpTest, ::testing::Bool());

TEST_F(ChasingFighterTest, DeathReportsOnceControllerGoesAtOnceBodyAfterThreeSeconds) {
    Load({0, 0, 30});
    arena.Step();
    AI().getDamage(80);
    AI().getDamage(80);  // latched
    CharacterAI& ai = AI();
    ai.damageTook = false;
    ai.getDamage(80);
    // A hit box contact in the same frame as the killing blast.
    if (HealthManager* health = arena.Find("Gang/Controller").GetComponent<HealthManager>())
        health->OnHit(30);
    EXPECT_EQ(arena.CountDeadAI(), 1);
    EXPECT_EQ(arena.EnemyKilledCalls(), 1);
    arena.Step();
    EXPECT_FALSE(arena.Exists("Gang/Controller"));
    EXPECT_TRUE(arena.Exists("Gang/Body"));
    arena.StepSeconds(2.8);
    EXPECT_TRUE(arena.Exists("Gang/Body"));
    arena.StepSeconds(0.3);
    EXPECT_FALSE(arena.Exists("Gang/Body"));
    EXPECT_EQ(arena.CountDeadAI(), 1);
}

TEST(KillReportTest, AKillInAFightSceneWithoutRefereesIsLoggedAndTheEnemyGoes) {
    // No game manager and no objective tracker, as in the hammer hero's own scene: the kill used to read
    // through their empty instances and crash the game.
    for (const char* kind : {"street fighter", "chasing fighter"}) {
        SCOPED_TRACE(kind);
        sky::test::EnemyArena arena(false);
        const bool street = std::string(kind) == "street fighter";
        if (street) {
            arena.StreetFighter("Fighter", {0, 0, 3});
        } else {
            arena.ChasingFighter("Gang", {0, 0, 3});
        }
        arena.Load({0, 0, 0});
        arena.Step();
        const std::string enemy = street ? "Fighter" : "Gang/Controller";
        HealthManager& life = arena.Get<HealthManager>(enemy);
        life.OnHit(life.HP);
        arena.StepSeconds(5.5);  // a street fighter's body lies for 5 s
        EXPECT_TRUE(arena.World().Log().Contains("kill report: " + enemy));
        EXPECT_FALSE(arena.Exists(enemy));
    }
}

// The barrel blast of the streets among four fighters: one woken by the hero, two still asleep (no limbs in
// the physics world yet) within its radius, one asleep beyond it.
TEST(BarrelBlastTest, KnocksDownEveryFighterInReachFoundByTheirHurtBoxesAwakeOrAsleep) {
    EnemyArena arena;
    arena.ChasingFighter("Awake", {1, 0, 15.5f})
        .ChasingFighter("Asleep", {-1.5f, 0, 19})
        .ChasingFighter("Dozing", {2, 0, 21})
        .ChasingFighter("Far", {0, 0, 30})
        .Object({{"name", "Blast"},
                 {"template", "content/templates/explosions/barrel-explosion.template.json"},
                 {"position", {0, 0, 18}},
                 {"active", false}});
    arena.Load({0, 0, 0});
    arena.Step(2);
    ASSERT_TRUE(arena.Get<CharacterAI>("Awake/Controller").follow);
    ASSERT_FALSE(arena.Get<CharacterAI>("Asleep/Controller").follow);
    arena.Find("Blast").SetActive(true);
    arena.Step(2);
    for (const char* name : {"Awake", "Asleep", "Dozing", "Far"}) {
        const bool struck = std::string(name) != "Far";
        SCOPED_TRACE(name);
        EXPECT_EQ(arena.Get<CharacterAI>(std::string(name) + "/Controller").followAgent, !struck);
        EXPECT_EQ(arena.Get<HealthManager>(std::string(name) + "/Controller").hp, struck ? 20 : 100);
        EXPECT_EQ(arena.Get<Ragdoll>(std::string(name) + "/Body").IsLimp(), struck);
    }
}

// Three chasers and a hero on a roof they cannot reach: each walks to the foot of the house and waits there,
// facing him, apart from the others, without creeping, jittering or spinning.
TEST(WaitingBelowTest, ChasersWaitAtTheFootOfTheHouseFacingTheHeroWithoutJitter) {
    EnemyArena arena;
    const Vector3 hero{0, 6, 14};
    arena.Block("House", {0, 3, 14}, {8, 6, 8});
    const char* names[] = {"A", "B", "C"};
    arena.ChasingFighter("A", {-3, 0, 0}).ChasingFighter("B", {0, 0, 1}).ChasingFighter("C", {3, 0, 0});
    arena.Load(hero);
    arena.StepSeconds(8.0);
    struct Watch {
        Vector3 last;
        float lastYaw;
        float travelled = 0.0f;
        float turned = 0.0f;
    };
    Watch watch[3];
    const auto pose = [&](int i) -> Transform& { return arena.Find(std::string(names[i]) + "/Controller").GetTransform(); };
    for (int i = 0; i < 3; ++i) {
        watch[i].last = pose(i).Position();
        watch[i].lastYaw = pose(i).Rotation().EulerAngles().y;
        EXPECT_TRUE(arena.Get<CharacterAI>(std::string(names[i]) + "/Controller").follow);
    }
    for (int frame = 0; frame < 120; ++frame) {
        arena.Step();
        for (int i = 0; i < 3; ++i) {
            const Vector3 now = pose(i).Position();
            const float yaw = pose(i).Rotation().EulerAngles().y;
            watch[i].travelled += Vector3::Distance(now, watch[i].last);
            watch[i].turned += std::fabs(Mathf::DeltaAngle(watch[i].lastYaw, yaw));
            watch[i].last = now;
            watch[i].lastYaw = yaw;
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const Vector3 at = watch[i].last;
        EXPECT_LT(std::max(std::fabs(at.x), std::fabs(at.z - 14.0f)), 4.0f + 2.5f) << "at the foot of the house";
        EXPECT_LT(watch[i].travelled, 0.1f) << "no jitter";
        EXPECT_LT(watch[i].turned, 2.0f) << "no spinning";
        const Vector3 toHero = hero - at;
        const float wanted = std::atan2(toHero.x, toHero.z) * Mathf::kRad2Deg;
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(watch[i].lastYaw, wanted)), 10.0f) << "facing him";
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(Vector3::Distance(at, watch[j].last), 0.7f) << "apart from " << names[j];
    }
}

}  // namespace
}  // namespace sky::test
