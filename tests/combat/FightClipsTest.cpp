// The hero's swings read as punches and kicks: each strikes with its own limb, which winds up, reaches well
// out in front at the strike and comes back to the guard.

#include <gtest/gtest.h>

#include "combat/FightScene.h"
#include "combat/PlayerFightController.h"
#include "platform/animation/Animator.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::HitColliders;
using skyline::PlayerFightController;

HumanBone LimbBone(HitColliders limb) {
    switch (limb) {
        case HitColliders::Right_Hand: return HumanBone::RightHand;
        case HitColliders::Left_Hand: return HumanBone::LeftHand;
        case HitColliders::Right_Foot: return HumanBone::RightFoot;
        case HitColliders::Left_Foot: return HumanBone::LeftFoot;
        case HitColliders::None: break;
    }
    // None has no limb of its own and ends here, so the caller still gets a valid bone.
    return HumanBone::Hips;
}

TEST(FightClipsTest, EverySwingReachesOutWithItsLimbAndComesBack) {
    TestWorld world;
    FightScene scene;
    world.LoadSceneJson(scene.Document());
    world.Step(2);
    GameObject* hero = world->Find("Hero");
    auto* fight = hero->GetComponent<PlayerFightController>();
    auto* animator = hero->GetComponent<Animator>();
    // With the controller off, it cannot start or change states while the test drives the
    // animator.
    fight->SetEnabled(false);  // the states are played by hand here
    const Transform& root = hero->GetTransform();
    for (const skyline::HitAction& attack : fight->HitTypes) {
        SCOPED_TRACE(attack.HitStateName);
        const bool kick = attack.AssociatedCollider == HitColliders::Right_Foot ||
                          attack.AssociatedCollider == HitColliders::Left_Foot;
        const Transform& limb = *animator->GetBoneTransform(LimbBone(attack.AssociatedCollider));
        // Measured in the hero's own space, so that moving or turning the whole body does not
        // count as reach. It is taken anew for each attack, before its state starts.
        const Vector3 guard = root.InverseTransformPoint(limb.Position());
        // Far below any real position, so the first sampled frame replaces it. If the state is
        // never entered, the loop leaves at once and the value stays, which fails the reach check.
        float reach = -10.0f;
        float height = -10.0f;
        float strikeTime = 0.0f;
        // No blend time, so the state should already be current when the first frame is sampled.
        animator->CrossFade(attack.HitStateName, 0.0f, 1);
        for (int frame = 0; frame < 60; ++frame) {
            world.Step();
            const float time = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
            if (!animator->GetCurrentAnimatorStateInfo(1).IsName(attack.HitStateName) || time >= 1.0f)
                break;
            const Vector3 local = root.InverseTransformPoint(limb.Position());
            // The strict comparison keeps the earliest frame of the furthest reach as the moment
            // of the strike.
            if (local.z > reach) {
                reach = local.z;
                strikeTime = time;
            }
            height = std::max(height, local.y);
        }
        EXPECT_GT(reach - guard.z, kick ? 0.45f : 0.3f) << "reaches out in front";
        EXPECT_GT(strikeTime, 0.2f) << "after a wind-up";
        EXPECT_LT(strikeTime, 0.8f) << "before the attack ends";
        if (kick) {
            EXPECT_GT(height, 0.75f) << "the foot comes up to the hips or higher";
        }
        // Half a second to return to the guard, from which the next attack is then measured.
        world.StepSeconds(0.5);
        const Vector3 after = root.InverseTransformPoint(limb.Position());
        EXPECT_LT(Vector3::Distance(after, guard), 0.25f) << "back to where it started";
    }
}

}  // namespace
}  // namespace sky::test
