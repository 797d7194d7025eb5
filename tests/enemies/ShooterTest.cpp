// Shooters from the game's "shooter" template: hits from the hero's hands (real trigger contacts) only within
// 5 m, three of them kill and count one kill, the bar shows on each hit and hides again, the turn about the
// vertical axis, and shots that hurt the hero unless a wall is in the way.

#include <gtest/gtest.h>

#include "combat/HealthManager.h"
#include "enemies/EnemyArena.h"
#include "enemies/EnemyShoot.h"
#include "enemies/ShooterHealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace sky::test {
namespace {

using skyline::ShooterHealth;

// Ten metres behind the shooter, who faces +z, and at the height of the punch, so the fist moves
// only along z.
constexpr Vector3 kFistAway{0, 1.2f, -10};

// Serves both as the base of the fixture and as a plain object, so a test can build a separate
// world for each of its cases.
class ShooterArena {
public:
    /// The shooter at the origin facing +z, a "PlayerHand" fist parked far off, the hero at `heroAt`.
    void Load(const Vector3& heroAt, const std::string& fistTag = "PlayerHand") {
        // Shooter and fist have to be queued before arena.Load, which builds the scene from the
        // queue.
        arena.Shooter("Shooter", {0, 0, 0});
        arena.Object({{"name", "Fist"},
                      {"tag", fistTag},
                      {"position", {kFistAway.x, kFistAway.y, kFistAway.z}},
                      {"components",
                       {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                        {{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}}}}});
        arena.Load(heroAt);
        // Arms the kill objective before the first hit can land.
        arena.Step();
    }
    /// The fist goes into the shooter's body and out again.
    void Punch() {
        // The fist is kinematic and jumps into the body. It stays for two frames for the contact
        // to be noticed, then leaves for two, so that the next Punch makes a new contact.
        arena.Find("Fist").GetTransform().SetPosition({0, 1.2f, 0});
        arena.Step(2);
        arena.Find("Fist").GetTransform().SetPosition(kFistAway);
        arena.Step(2);
    }
    float Fill() { return arena.Find("Shooter/BarCanvas/Bar/Fill").GetComponent<Image>()->FillAmount(); }
    bool BarShown() { return arena.Find("Shooter/BarCanvas/Bar").ActiveSelf(); }

    EnemyArena arena;
};

class ShooterTest : public ::testing::Test, protected ShooterArena {};

TEST_F(ShooterTest, ThreeHitsFromCloseKillAndCountOneKill) {
    Load({0, 0, 4.9f});
    // A hit takes 0.4 of the bar: 1.0, 0.6, 0.2, and the third uses up the rest.
    const float fills[] = {0.6f, 0.2f};
    for (const float fill : fills) {
        Punch();
        EXPECT_NEAR(Fill(), fill, 1e-5f);
        EXPECT_TRUE(arena.Exists("Shooter"));
    }
    Punch();
    EXPECT_EQ(arena.CountDeadAI(), 1);
    EXPECT_EQ(arena.EnemyKilledCalls(), 1);
    // Find throws when the object is missing, so this also shows that the body outlives its health
    // component. The punch below then meets a body that can't be killed again.
    EXPECT_EQ(arena.Find("Shooter").GetComponent<ShooterHealth>(), nullptr);
    EXPECT_FALSE(arena.Exists("Shooter/Gun")) << "the gun goes at death";
    Punch();
    EXPECT_EQ(arena.CountDeadAI(), 1);
    arena.StepSeconds(5.0);
    EXPECT_FALSE(arena.Exists("Shooter"));
}

TEST_F(ShooterTest, HitsOnlyCountFromTheHandsAndTheHammerWithinFiveMetres) {
    struct Case {
        std::string tag;
        float heroDistance;
        bool counts;
    };
    // One case for each condition: the right tag at exactly 5 m fails because the limit is
    // exclusive, the hammer just inside it counts, and an untagged object fails even from 1 m.
    for (const Case& c : {Case{"PlayerHand", 5.0f, false}, Case{"Hammer", 4.9f, true}, Case{"Untagged", 1.0f, false}}) {
        SCOPED_TRACE(c.tag + " from " + std::to_string(c.heroDistance));
        ShooterArena run;
        run.Load({0, 0, c.heroDistance}, c.tag);
        run.Punch();
        EXPECT_NEAR(run.Fill(), c.counts ? 0.6f : 1.0f, 1e-5f);
    }
}

TEST_F(ShooterTest, ThirdHitWithTwoContactsInOneFrameKillsOnce) {
    Load({0, 0, 2});
    auto& health = arena.Get<ShooterHealth>("Shooter");
    // Called directly instead of through the fist. No frame is stepped in between, so all four
    // hits fall in the same one.
    health.EnemyHealth();
    health.EnemyHealth();
    health.EnemyHealth();
    health.EnemyHealth();  // a second contact of the same frame
    EXPECT_EQ(arena.CountDeadAI(), 1);
    EXPECT_EQ(arena.EnemyKilledCalls(), 1);
}

TEST_F(ShooterTest, BarShowsOnEachHitAndHidesTwoSecondsAfterTheLast) {
    Load({0, 0, 3});
    EXPECT_FALSE(BarShown());
    Punch();
    EXPECT_TRUE(BarShown());
    arena.StepSeconds(2.1);
    EXPECT_FALSE(BarShown());
    Punch();
    EXPECT_TRUE(BarShown()) << "shown again by the next hit";

    // Two hits 1.5 s apart, checked 1.5 s after the second: about 3 s have passed since the first,
    // so a bar still timed from the first hit would already be hidden. Another 0.6 s makes 2.1 s
    // since the second.
    ShooterArena quick;
    quick.Load({0, 0, 3});
    quick.Punch();
    quick.arena.StepSeconds(1.5);
    quick.Punch();
    quick.arena.StepSeconds(1.5);
    EXPECT_TRUE(quick.BarShown()) << "a hit keeps the bar up 2 s after it";
    quick.arena.StepSeconds(0.6);
    EXPECT_FALSE(quick.BarShown());
}

TEST_F(ShooterTest, AimsWithinTwentyMetresTurningOnlyAboutTheVertical) {
    Load({0, 8, 25});
    arena.Step();
    auto& animator = arena.Get<Animator>("Shooter");
    EXPECT_FALSE(animator.GetBool("Shoot"));
    // About 16.2 m away in a straight line, the 8 m of height included. Equal x and z give a yaw
    // of 45 degrees, and the height would show up as pitch if the shooter tilted towards the hero.
    arena.MoveHero({10, 8, 10});
    arena.Step();
    EXPECT_TRUE(animator.GetBool("Shoot"));
    const Vector3 euler = arena.Find("Shooter").GetTransform().Rotation().EulerAngles();
    EXPECT_NEAR(euler.y, 45.0f, 0.5f);
    // DeltaAngle treats angles just below 360 as close to 0, so a tiny negative pitch passes.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, euler.x), 0.0f, 1e-3f);
    // Some 42 m off, in a direction that would need a yaw of 315 degrees. The yaw staying at 45
    // shows that turning stops out of range although the shooting goes on.
    arena.MoveHero({-30, 0, 30});
    arena.StepSeconds(1.0);
    EXPECT_TRUE(animator.GetBool("Shoot")) << "once on, the shooting stays on";
    EXPECT_NEAR(arena.Find("Shooter").GetTransform().Rotation().EulerAngles().y, 45.0f, 0.5f);
}

TEST_F(ShooterTest, ShotsHurtTheHeroInTheOpenAndNotBehindAWall) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in the open");
        ShooterArena run;
        // Stands on the floor halfway to the hero, 4 m high and 6 m wide. It has to be placed
        // before Load.
        if (wall)
            run.arena.Block("Wall", {0, 2, 6}, {6, 4, 0.4f});
        // 12 m is inside the 20 m aiming range, so the wall is the only difference between the two
        // runs.
        run.Load({0, 0, 12});
        const int before = run.arena.HeroHealth().hp;
        run.arena.StepSeconds(10.0);
        const int lost = before - run.arena.HeroHealth().hp;
        if (wall) {
            EXPECT_EQ(lost, 0);
        } else {
            EXPECT_GE(lost, 30) << "dangerous";
            EXPECT_LE(lost, 80) << "but not unfair";
        }
    }
}

}  // namespace
}  // namespace sky::test
