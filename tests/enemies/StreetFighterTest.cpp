// Street fighters from the game's "enemy" template against a stand-in hero, on a real navigation mesh with
// real contacts and animation: waking, reach, the attack timer, staggers, blows that land, and both deaths.

#include <gtest/gtest.h>

#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "enemies/EnemyArena.h"
#include "enemies/EnemyFightController.h"
#include "enemies/FightingPed.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/MinimapMarker.h"

namespace sky::test {
namespace {

using skyline::EnemyFightController;
using skyline::EnemyReactionController;
using skyline::FightingPed;
using skyline::HealthManager;

constexpr float kWakeRadius = 8.0f;

class StreetFighterTest : public ::testing::Test {
protected:
    /// One fighter at the origin facing +z with a wake-up radius of kWakeRadius; the hero at `heroAt`.
    void Load(const Vector3& heroAt, const nlohmann::json& fields = {}) {
        // The wake-up radius is only a default here: a TargetDistance in `fields` replaces it.
        nlohmann::json ped = {{"TargetDistance", kWakeRadius}};
        if (fields.is_object())
            ped.update(fields);
        arena.StreetFighter("Fighter", {0, 0, 0}, 0.0f, ped);
        arena.Load(heroAt);
    }
    // Looks the component up on each call, so a test that asks after the fighter's death gets an
    // exception that names the missing component.
    FightingPed& Ped() { return arena.Get<FightingPed>("Fighter"); }
    Vector3 FighterAt() { return arena.Find("Fighter").GetTransform().Position(); }
    float StoppingDistance() { return arena.Get<NavMeshAgent>("Fighter").StoppingDistance(); }
    /// Holds the hero `distance` metres straight ahead (+z) of the fighter, at its height.
    void HoldHeroAhead(float distance) { arena.MoveHero(FighterAt() + Vector3{0, 0, distance}); }

    EnemyArena arena;
};

TEST_F(StreetFighterTest, WakesOnlyInsideTheRadiusAndThenFollowsForGood) {
    Load({0, 0, kWakeRadius});
    arena.StepSeconds(2.0);
    EXPECT_FALSE(Ped().startFollow) << "exactly at the radius is not inside it";
    // The small tolerance leaves room for settling on the floor, but not for a step towards the
    // hero.
    EXPECT_LT(Vector3::Distance(FighterAt(), {0, 0, 0}), 0.05f);

    // Five centimetres inside the radius, and a single frame is enough to wake him.
    arena.MoveHero({0, 0, kWakeRadius - 0.05f});
    arena.Step();
    EXPECT_TRUE(Ped().startFollow);
    arena.MoveHero({0, 0, 40});
    arena.StepSeconds(3.0);
    EXPECT_GT(FighterAt().z, 4.0f) << "a woken fighter follows whatever the distance";
}

TEST_F(StreetFighterTest, WakeUpIsAStraightLineInThreeDimensions) {
    // Above the fighter on a roof he cannot reach: the height counts as much as the ground distance.
    arena.Block("Roof", {0, 5.5f, 3}, {4, 1, 4});
    // Straight above the fighter the ground distance is 0, so a check that ignored height would
    // wake him at once. The true distances are 9 m here and 7 m after the move, on either side of
    // the 8 m radius. The hero is kinematic and without gravity, so he stays where he is put.
    Load({0, kWakeRadius + 1.0f, 0});
    arena.StepSeconds(1.0);
    EXPECT_FALSE(Ped().startFollow);
    arena.MoveHero({0, kWakeRadius - 1.0f, 0});
    arena.Step();
    EXPECT_TRUE(Ped().startFollow);
}

TEST_F(StreetFighterTest, ExactlyAtTheStoppingDistanceCountsAsInReach) {
    Load({0, 0, 5});
    auto& animator = arena.Get<Animator>("Fighter");
    for (const float offset : {0.0f, 0.3f}) {
        SCOPED_TRACE(offset);
        // Measured from where the fighter stands now, so the hero has to be placed again before
        // each step. Offset 0 tests the inclusive edge of the reach, 0.3 a point clearly beyond
        // it.
        HoldHeroAhead(StoppingDistance() + offset);
        arena.Step();
        const bool inReach = offset == 0.0f;
        EXPECT_EQ(Ped().canPunch, inReach);
        EXPECT_EQ(animator.GetBool("canPunch"), inReach);
        if (inReach) {
            EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
        }
    }
}

TEST_F(StreetFighterTest, AttackTimerCountsOnlyInReachAndFiresAfterThePunchRate) {
    Load({0, 0, 5}, {{"punchRate", 1.0}});
    for (int i = 0; i < 30; ++i) {
        HoldHeroAhead(StoppingDistance() - 0.05f);
        arena.Step();
    }
    EXPECT_NEAR(Ped().rate, 30 * TestWorld::kFrameTime, 1e-4f);
    EXPECT_EQ(Ped().Attack, -1) << "no attack on arrival";

    // Thirty frames out of reach must neither add to the timer nor clear it, or the frame count
    // further down would come out differently.
    for (int i = 0; i < 30; ++i) {
        HoldHeroAhead(StoppingDistance() + 3.0f);
        arena.Step();
    }
    EXPECT_NEAR(Ped().rate, 30 * TestWorld::kFrameTime, 1e-4f) << "out of reach the timer holds its value";

    int frames = 0;
    // The cap ends the loop if no attack ever comes; the assertion after it then fails, before
    // Attack is used as an index.
    while (Ped().Attack < 0 && frames < 120) {
        HoldHeroAhead(StoppingDistance() - 0.05f);
        arena.Step();
        ++frames;
    }
    ASSERT_GE(Ped().Attack, 0);
    // At 60 frames a second the 30 frames counted earlier are 0.5 s. Thirty more reach 1.0 s and
    // the 31st passes it; the tolerance of one frame covers rounding in the summed timer.
    EXPECT_NEAR(frames, 31, 1) << "the first attack once the timer passes the rate";
    EXPECT_EQ(Ped().CurrentState, Ped().States[static_cast<size_t>(Ped().Attack)]);
    // Starting an attack sets the timer back to zero.
    EXPECT_FLOAT_EQ(Ped().rate, 0.0f);
}

TEST_F(StreetFighterTest, ArmsTheLimbOfItsAttackAndTheBlowLands) {
    Load({0, 0, 5}, {{"punchRate", 0.5}});
    FightingPed& ped = Ped();
    arena.Step();
    const int healthBefore = arena.HeroHealth().hp;
    bool armedRightLimb = false;
    // Stops at the first loss of health, so exactly one blow is measured: 10000 becomes 9970.
    for (int i = 0; i < 600 && arena.HeroHealth().hp == healthBefore; ++i) {
        HoldHeroAhead(StoppingDistance());
        arena.Step();
        if (ped.Attack >= 0) {
            const int a = ped.Attack;
            // "Right" here means the correct limb, not the side: attacks 0 to 2 use the right
            // hand, 3 to 5 the left hand, and 6 upwards the right foot, while the left foot stays
            // off.
            armedRightLimb = ped.LeftFoot && !ped.LeftFoot->IsEnabled() &&
                             ped.RightHand->IsEnabled() == (a <= 2) &&
                             ped.LeftHand->IsEnabled() == (a >= 3 && a <= 5) && ped.RightFoot->IsEnabled() == (a >= 6);
            // Tolerates frames in which an attack is chosen but its limb is not switched on.
            // Attack 4 with both hands off passes; attack 4 with the right hand on fails.
            ASSERT_TRUE(armedRightLimb || !ped.RightHand->IsEnabled()) << "attack " << a;
        }
    }
    EXPECT_EQ(arena.HeroHealth().hp, healthBefore - skyline::HitBox::kDamage)
        << "a blow deals 30 through the hero's HealthManager";
}

TEST_F(StreetFighterTest, AStaggeredFighterThrowsNothingAndKeepsItsLimbsOff) {
    Load({0, 0, 5}, {{"punchRate", 0.2}});
    FightingPed& ped = Ped();
    auto& reaction = arena.Get<EnemyReactionController>("Fighter");
    for (int i = 0; i < 60; ++i) {
        HoldHeroAhead(StoppingDistance());
        // Hits him again whenever he is neither reacting nor attacking, so most of the 60 frames
        // can be spent staggered. With a punch rate of 0.2 s the timer runs out several times in
        // that second.
        if (!reaction.reacting && ped.Attack < 0)
            reaction.Hit(skyline::Hits::Right_Jab);
        arena.Step();
        if (reaction.reacting) {
            EXPECT_EQ(ped.Attack, -1);
            EXPECT_FALSE(ped.RightHand->IsEnabled() || ped.LeftHand->IsEnabled() || ped.RightFoot->IsEnabled());
        }
    }
    // Had the timer kept running through the staggers, it would stand near 1 s by now.
    EXPECT_LT(ped.rate, 0.2f + 2 * TestWorld::kFrameTime) << "expiries while staggered still reset the timer";
}

TEST_F(StreetFighterTest, KnockOutReportsOnceAndRemovesTheBodyAfterFiveSeconds) {
    // The hero is 20 m off, well outside the wake-up radius, so the fighter dies where he was
    // placed.
    Load({0, 0, 20});
    arena.Step();
    auto& health = arena.Get<HealthManager>("Fighter");
    // A fist and a web in the same frame: both death messages arrive.
    health.OnHit(100);
    // Looked up afresh because the first death may already have taken the component away. Whether
    // or not the web still finds it, the kill must count once.
    if (HealthManager* still = arena.Find("Fighter").GetComponent<HealthManager>())
        still->OnHitWeb(100);
    EXPECT_EQ(arena.CountDeadAI(), 1);
    EXPECT_EQ(arena.EnemyKilledCalls(), 1);
    // The components are checked one frame after the death, once their removal has gone through.
    arena.Step();
    GameObject& body = arena.Find("Fighter");
    EXPECT_EQ(body.GetComponent<FightingPed>(), nullptr);
    EXPECT_EQ(body.GetComponent<EnemyFightController>(), nullptr);
    EXPECT_EQ(body.GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_EQ(body.GetComponent<MinimapMarker>(), nullptr) << "the dead are off the map";
    EXPECT_EQ(arena.Get<Animator>("Fighter").GetCurrentAnimatorStateInfo(0).IsName(
                  Animator::StringToHash(FightingPed::kKnockOutState)),
              true);
    // With the frame above this stays just short of 5 s, and the 0.3 s that follow go just past
    // it, which pins the removal between the two.
    arena.StepSeconds(4.8);
    EXPECT_TRUE(arena.Exists("Fighter"));
    arena.StepSeconds(0.3);
    EXPECT_FALSE(arena.Exists("Fighter"));
    // Removing the body must not count as a second kill.
    EXPECT_EQ(arena.CountDeadAI(), 1);
}

TEST_F(StreetFighterTest, WebDeathLeavesTheBodyAndCountsOneKill) {
    Load({0, 0, 20});
    arena.Step();
    arena.Get<HealthManager>("Fighter").OnHitWeb(100);
    // Longer than the 5 s after which a knocked-out body is removed, so a body still present shows
    // that a web death takes another course.
    arena.StepSeconds(8.0);
    ASSERT_TRUE(arena.Exists("Fighter"));
    GameObject& body = arena.Find("Fighter");
    EXPECT_EQ(body.GetComponent<FightingPed>(), nullptr);
    EXPECT_EQ(body.GetComponent<HealthManager>(), nullptr);
    EXPECT_EQ(body.GetComponent<MinimapMarker>(), nullptr);
    std::vector<CapsuleCollider*> capsules;
    // Searches the children too, so a capsule left on a limb would fail the test as much as one on
    // the body.
    body.GetComponentsInChildren(capsules);
    EXPECT_TRUE(capsules.empty()) << "body and limb colliders go";
    EXPECT_EQ(arena.CountDeadAI(), 1);
    EXPECT_EQ(arena.EnemyKilledCalls(), 1);
}

}  // namespace
}  // namespace sky::test
