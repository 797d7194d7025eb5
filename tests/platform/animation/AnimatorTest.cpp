/*
 * Runs an Animator inside a small test world and checks what gameplay code can observe: states,
 * parameters, bone rotations, root motion and log warnings. A typical test makes a character from
 * the shared hero controller, requests a state or sets a parameter, steps the world in frames of
 * 1/60 s and reads the result. Requests such as Play show in the state info at once, while poses,
 * transitions chosen by parameters and root motion need a step. Tests about poses often set the
 * speed to 0, so that a chosen normalised time stays put while the bones are still written.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/animation/AnimationFixtures.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace sky::test {
namespace {

/// Takes the root motion over, counting the hand-overs.
class RootMotionTaker final : public Behaviour {
    SKY_COMPONENT(RootMotionTaker, Behaviour)

public:
    // Returning true claims the motion, so the animator leaves the object where it is; the caller
    // could still apply it by hand.
    bool OnAnimatorMove() override {
        ++calls;
        return true;
    }
    // Counts one call per animator update, so it can be compared with the number of frames
    // stepped.
    int calls = 0;
};

// The default tolerance suits a single update. Tests that add up motion over many frames pass a
// wider one for the rounding that piles up.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the rotations in degrees, so the limit has a visible meaning. The
// Euler angles serve only the failure message.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 0.05f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees)
        << "got " << actual.EulerAngles().x << ", " << actual.EulerAngles().y << ", "
        << actual.EulerAngles().z;
}

// GoogleTest builds a new fixture object for each test, so no characters, log entries or clock
// time carry over between tests.
class AnimatorTest : public ::testing::Test {
protected:
    // The registry is a shared instance, while this constructor runs again for each test. The
    // world member already exists when the body runs, but no component has been added yet.
    AnimatorTest() { RegisterAnimationTypes(TypeRegistry::Instance()); }

    /// A mannequin with the hero controller, standing at the origin.
    Animator& MakeCharacter(const Vector3& euler = Vector3::Zero()) {
        // Some tests call this in a loop, which leaves several objects named "Hero" in one world.
        // They keep to the returned reference instead of looking the object up by name.
        GameObject& object = m_world->CreateObject("Hero");
        object.GetTransform().SetEulerAngles(euler);
        Animator& animator = object.AddComponent<Animator>();
        // Creates the bone objects that GetBoneTransform later finds. A scene gets them through
        // the "skeleton" field instead.
        EXPECT_TRUE(animator.BuildSkeletonObjects());
        animator.SetController(LoadFixture<AnimatorController>(kHeroController));
        return animator;
    }

    // Dereferences the bone without a check, so the skeleton objects must have been built. The
    // result is a reference: a test that compares against a later pose has to copy it into a
    // Quaternion first.
    const Quaternion& Bone(Animator& animator, HumanBone bone) {
        return animator.GetBoneTransform(bone)->LocalRotation();
    }

    TestWorld m_world;
};

// No frame is stepped, so the default states and parameter values must be in place as soon as the
// controller is set. A state answers to its short name, to its name with the layer in front, and
// to a hash.
TEST_F(AnimatorTest, StartsInTheDefaultStateOfEachLayer) {
    Animator& animator = MakeCharacter();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Base.Idle"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(1).IsName(Animator::StringToHash("Empty")));
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(animator.GetFloat("RunSpeed"), 1.0f);
    // The default of -1 comes from the controller; a plain zero would not show that defaults are
    // read.
    EXPECT_EQ(animator.GetInteger("Attack"), -1);
}

TEST_F(AnimatorTest, CrossFadeWithZeroDurationReportsTheNewStateAtOnce) {
    Animator& animator = MakeCharacter();
    // The arguments are state, duration, layer and normalised start time, so Walk begins a quarter
    // of the way in.
    animator.CrossFade("Walk", 0.0f, 0, 0.25f);
    // Read without a step in between: with no duration there is no fade to wait for, and the state
    // must change inside the call.
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(AnimatorTest, CrossFadeWithADurationBlendsThenArrives) {
    Animator& animator = MakeCharacter();
    animator.Play("Walk");
    // The duration is in seconds here: 0.1 s is six frames, so the fade is still running after
    // five and over after seven.
    animator.CrossFadeInFixedTime("Punch", 0.1f);
    EXPECT_TRUE(animator.IsInTransition(0));
    // During a fade the old state remains the current one, and the target is reported as next
    // until the fade ends.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Punch"));
    m_world.Step(5);  // 0.083 s
    EXPECT_TRUE(animator.IsInTransition(0));
    m_world.Step(2);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Punch"));
}

TEST_F(AnimatorTest, NormalisedTimeRunsOverTheClipLengthScaledBySpeed) {
    struct Case {
        float animatorSpeed;
        int frames;
        float expected;
    };
    // The walk clip is 1 s long and loops, so its normalised time grows past 1.
    for (const Case& c :
         {Case{1.0f, 30, 0.5f}, Case{2.0f, 30, 1.0f}, Case{1.0f, 90, 1.5f}, Case{0.5f, 60, 0.5f}}) {
        // A new character for each case starts from time zero. Those of earlier cases keep running
        // in the same world without affecting it.
        Animator& animator = MakeCharacter();
        animator.Play("Walk");
        animator.SetSpeed(c.animatorSpeed);
        m_world.Step(c.frames);
        // Expected is frames / 60 × speed / length: 30 frames at speed 2 give 0.5 × 2 / 1 = 1.0.
        // The value is not wrapped at the end of a loop, so 90 frames give 1.5.
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4f)
            << "speed " << c.animatorSpeed << ", " << c.frames << " frames";
    }
}

// The exit at 0.9 of 0.5 s falls at 0.45 s, which is 27 frames. The checks at 26 and 28 frames sit
// on either side, clear of rounding at the exact frame.
TEST_F(AnimatorTest, ExitTimeTransitionStartsWhenTheStateReachesItsExitTime) {
    Animator& animator = MakeCharacter();
    animator.Play("Punch");  // 0.5 s; leaves for Idle at 0.9 over 0.1 of its length
    m_world.Step(26);        // 0.867
    EXPECT_FALSE(animator.IsInTransition(0));
    m_world.Step(2);  // 0.933
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Idle"));
    // The fade lasts 0.1 × 0.5 s = 0.05 s, or three frames, so four more are enough to finish it.
    m_world.Step(4);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, TriggerIsUsedUpOnlyByTheTransitionItFires) {
    Animator& animator = MakeCharacter();
    animator.SetTrigger("Punch");
    // A trigger that is waiting reads as true through GetBool, which lets the test see when it is
    // consumed.
    EXPECT_TRUE(animator.GetBool("Punch"));
    m_world.Step();
    // Punch is already current after one frame, not merely next, so this transition leaves no fade
    // running.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Punch"));
    EXPECT_FALSE(animator.GetBool("Punch"));

    // Already punching: the any-state transition may not restart the state, so the trigger waits.
    animator.SetTrigger("Punch");
    m_world.Step();
    EXPECT_TRUE(animator.GetBool("Punch"));
    animator.ResetTrigger("Punch");
    EXPECT_FALSE(animator.GetBool("Punch"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    Animator& animator = MakeCharacter();
    animator.SetBool("Dead", true);
    m_world.Step();
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    // "Dead" stays true, so the condition holds on each of these frames. If the transition could
    // fire into its own state, the time would keep falling back to zero.
    m_world.Step(30);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 30.0f / 60.0f, 1e-4f);
}

// The world is not stepped here: each SetFloat call advances the smoothing itself by the step it
// is given. Different step lengths must land on the same curve.
TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedSpring) {
    struct Case {
        float dampTime;
        float step;
        int steps;
    };
    for (const Case& c : {Case{0.1f, 1.0f / 60.0f, 3}, Case{0.1f, 1.0f / 60.0f, 12}, Case{0.1f, 0.02f, 6},
                          Case{0.15f, 1.0f / 60.0f, 30}}) {
        Animator& animator = MakeCharacter();
        float previous = 0.0f;
        for (int i = 0; i < c.steps; ++i) {
            animator.SetFloat("Forward", 1.0f, c.dampTime, c.step);
            const float value = animator.GetFloat("Forward");
            EXPECT_GT(value, previous);
            // A critically damped approach does not overshoot, so the value rises on each call but
            // stays at or below the target.
            EXPECT_LE(value, 1.0f);
            previous = value;
        }
        // From rest towards 1 the gap closes as (1 + ωt)·e^(−ωt) with ω = 2 / dampTime.
        const float omega = 2.0f / c.dampTime;
        const float t = c.step * static_cast<float>(c.steps);
        // For the first case ω = 2 / 0.1 = 20 and t = 3 / 60 = 0.05, so ωt = 1 and the expected
        // value is 1 − 2·e^(−1), about 0.264.
        EXPECT_NEAR(previous, 1.0f - (1.0f + omega * t) * std::exp(-omega * t), 3e-3f)
            << "damp " << c.dampTime << ", " << c.steps << " steps of " << c.step;
    }
    // Without damping arguments, or with a damp time of zero, the value is set at once.
    Animator& animator = MakeCharacter();
    animator.SetFloat("Forward", 0.7f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Forward"), 0.7f);
    animator.SetFloat("Forward", 0.2f, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Forward"), 0.2f);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsAndChangesNothing) {
    Animator& animator = MakeCharacter();
    // "Speed" does not exist and "Dead" is a Bool. Each mistake logs its own warning, which makes
    // the two counted below.
    animator.SetFloat("Speed", 1.0f);
    animator.SetFloat("Dead", 1.0f);
    EXPECT_FALSE(animator.GetBool("Dead"));
    EXPECT_EQ(m_world.Log().Count(LogLevel::Warning, "animation: Hero"), 2);
    EXPECT_TRUE(m_world.Log().Contains("\"Dead\" is a Bool, not a Float"));
    animator.CrossFade("Swim", 0.0f);
    animator.CrossFade("Swim", 0.0f);  // repeated every frame by gameplay: warned once
    EXPECT_EQ(m_world.Log().Count(LogLevel::Warning, "no state"), 1);
    // A fade to an unknown state must leave the layer where it was.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, RootMotionOfEachUpdateIsTheClipsTrackTurnedByTheCharacter) {
    const auto walk = LoadFixture<AnimationClip>(kWalkClip);
    Animator& animator = MakeCharacter({0.0f, 90.0f, 0.0f});
    animator.Play("Walk");
    m_world.Step();
    const float t = 1.0f / 60.0f;
    // The expected motion is read straight from the clip's root track, independent of the
    // animator. One frame is short of the loop point, so a plain difference is enough.
    const Vector3 local = walk->RootAt(t).position - walk->RootAt(0.0f).position;
    ExpectNear(animator.DeltaPosition(), Quaternion::Euler(0, 90, 0) * local);
    // The same value in numbers: the track covers 0.8 m forward and 0.05 m up in its first half
    // second, a rate of twice that per second. The 90° turn moves forward from z to x.
    ExpectNear(animator.DeltaPosition(), {0.8f * 2.0f * t, 0.05f * 2.0f * t, 0.0f});
    // Root motion is off: the object stays where it is.
    ExpectNear(animator.GetTransform().Position(), Vector3::Zero());
}

TEST_F(AnimatorTest, AppliedRootMotionMovesTheObjectAlongTheTrackAcrossLoops) {
    Animator& animator = MakeCharacter({0.0f, 90.0f, 0.0f});
    animator.SetApplyRootMotion(true);
    animator.Play("Walk");
    m_world.Step(60);
    // One whole loop advances 1.5 m and comes back down to height zero.
    ExpectNear(animator.GetTransform().Position(), {1.5f, 0.0f, 0.0f}, 1e-3f);
    m_world.Step(30);  // half a loop more: the track is 0.8 m forward and 0.05 m up at its middle
    // The second loop adds to the first: 1.5 + 0.8 = 2.3 m. Restarting from the track's origin at
    // the loop point would lose the first 1.5 m.
    ExpectNear(animator.GetTransform().Position(), {2.3f, 0.05f, 0.0f}, 1e-3f);
}

TEST_F(AnimatorTest, BehaviourThatTakesRootMotionStopsTheAnimatorMovingTheObject) {
    Animator& animator = MakeCharacter();
    auto& taker = animator.GetGameObject().AddComponent<RootMotionTaker>();
    animator.SetApplyRootMotion(true);
    animator.Play("Walk");
    m_world.Step(10);
    EXPECT_EQ(taker.calls, 10);
    // The motion is still measured when a behaviour takes it over, so that behaviour can read it
    // and decide what to do.
    EXPECT_GT(animator.DeltaPosition().z, 0.0f);
    ExpectNear(animator.GetTransform().Position(), Vector3::Zero());
    animator.ApplyBuiltinRootMotion();
    // Ten frames have passed, but only the latest update's delta is applied; the nine before it
    // were left to the behaviour.
    ExpectNear(animator.GetTransform().Position(), animator.DeltaPosition());
}

TEST_F(AnimatorTest, BonesFollowThePoseAndCarryWhatHangsFromThem) {
    Animator& animator = MakeCharacter();
    GameObject& fist = m_world->CreateObject("Fist", animator.GetBoneTransform(HumanBone::RightHand));
    fist.GetTransform().SetLocalPosition({0.1f, 0.0f, 0.0f});
    // Taken before the first step, while the arm is still in its rest pose.
    const Vector3 restFist = fist.GetTransform().Position();
    // At speed 0 the step below still writes the pose but does not move the time on from 0.5.
    animator.SetSpeed(0.0f);
    animator.Play("Punch", 0, 0.5f);  // the middle of the swing: upper arm turned 80° forward, elbow straight
    m_world.Step();
    ExpectSameRotation(Bone(animator, HumanBone::RightUpperArm), Quaternion::Euler(0, -80, 0));
    ExpectSameRotation(Bone(animator, HumanBone::RightLowerArm), Quaternion::Identity());
    const Vector3 shoulder = animator.GetBoneTransform(HumanBone::RightUpperArm)->Position();
    // The 0.63 m runs from the upper arm joint to the fist and includes the 0.1 m offset from the
    // hand. With the elbow straight, the whole length turns as one piece.
    ExpectNear(fist.GetTransform().Position(), shoulder + Quaternion::Euler(0, -80, 0) * Vector3{0.63f, 0, 0},
               1e-3f);
    // An 80° swing at a radius of 0.63 m spans about 0.81 m in a straight line, so 0.5 m clearly
    // tells a moved fist from a resting one.
    EXPECT_GT(Vector3::Distance(fist.GetTransform().Position(), restFist), 0.5f);
}

TEST_F(AnimatorTest, UpperLayerOverridesOnlyTheBonesOfItsMask) {
    Animator& animator = MakeCharacter();
    animator.SetSpeed(0.0f);
    animator.Play("Walk", 0, 0.5f);
    animator.SetInteger("Attack", 1);
    m_world.Step();
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(1).IsName("Jab"));
    ExpectSameRotation(Bone(animator, HumanBone::RightLowerArm), Quaternion::Euler(0, -90, 0));
    // The leg is outside the upper layer's mask, so it keeps the pose of Walk from layer 0.
    ExpectSameRotation(Bone(animator, HumanBone::LeftUpperLeg), Quaternion::Euler(30, 0, 0));
    // At weight 0 the layer gives the arm back to the base layer's pose, and the leg must not
    // notice.
    animator.SetLayerWeight(1, 0.0f);
    m_world.Step();
    ExpectSameRotation(Bone(animator, HumanBone::RightLowerArm), Quaternion::Identity());
    ExpectSameRotation(Bone(animator, HumanBone::LeftUpperLeg), Quaternion::Euler(30, 0, 0));
}

TEST_F(AnimatorTest, AStateWithAMaskOfItsOwnDrivesThoseBonesInsteadOfTheLayers) {
    Animator& animator = MakeCharacter();
    animator.SetSpeed(0.0f);
    m_world.Step();
    // Copied by value before Stride starts, as the reference for a leg that the state's mask
    // leaves out.
    const Quaternion rightLeg = Bone(animator, HumanBone::RightUpperLeg);
    animator.Play("Stride", 1, 0.5f);  // the walk's legs, masked to the left one (the layer's mask is the arm)
    m_world.Step();
    ExpectSameRotation(Bone(animator, HumanBone::LeftUpperLeg), Quaternion::Euler(30, 0, 0));
    ExpectSameRotation(Bone(animator, HumanBone::RightUpperLeg), rightLeg);
}

TEST_F(AnimatorTest, FadeStartedDuringAFadeContinuesFromThePoseOnScreen) {
    Animator& animator = MakeCharacter();
    animator.Play("Walk");
    animator.CrossFadeInFixedTime("Punch", 0.5f);
    m_world.Step(15);  // half way: the arm is half way to the punch's 80° swing
    // The punch turns the arm by 80°, so half way is about 40°. The check for more than 30° makes
    // sure the next fade really starts from a mixed pose.
    const Quaternion arm = Bone(animator, HumanBone::RightUpperArm);
    ASSERT_GT(Quaternion::Angle(arm, Quaternion::Identity()), 30.0f);
    animator.CrossFadeInFixedTime("Idle", 0.5f);
    m_world.Step();
    // One frame of a 0.5 s fade covers 1/30 of the way, little more than 1° here. Starting from
    // the pure Walk or Punch pose would jump by about 40°, far beyond the 5° allowed.
    ExpectSameRotation(Bone(animator, HumanBone::RightUpperArm), arm, 5.0f);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, OnlyTheInterruptionSourceMayCutIntoATransition) {
    Animator& animator = MakeCharacter();
    // Idle to Locomotion may not be interrupted: dropping Forward again waits for the fade to end.
    animator.SetFloat("Forward", 0.5f);
    m_world.Step();
    ASSERT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Locomotion"));
    animator.SetFloat("Forward", 0.0f);
    m_world.Step();
    // The target is still Locomotion although the parameter is back at 0: the running fade may not
    // be replaced.
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Locomotion"));

    // Walk to Punch (0.5 s) lets Punch's own exit at 0.9 of its 0.5 s cut in after 0.45 s.
    animator.Play("Walk");
    animator.SetInteger("Attack", 2);
    m_world.Step();
    ASSERT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Punch"));
    m_world.Step(26);  // 0.433 s into the fade
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Punch"));
    // Now 28 frames, or 0.467 s, into the fade: past Punch's exit at 0.45 s but before the fade's
    // own end at 0.5 s. Being in transition to Idle therefore means the exit cut in.
    m_world.Step(2);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPose) {
    Animator& animator = MakeCharacter();
    animator.Play("Walk");
    m_world.Step(10);
    const float time = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    const Quaternion leg = Bone(animator, HumanBone::LeftUpperLeg);
    animator.SetEnabled(false);
    m_world.Step(20);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, time);
    // Compared exactly, because a disabled animator should not write the bones at all.
    EXPECT_EQ(Bone(animator, HumanBone::LeftUpperLeg), leg);
    animator.SetEnabled(true);
    m_world.Step();
    // Playback goes on from the held time; a restart of the state would give a smaller value.
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, time);
}

TEST_F(AnimatorTest, PhysicsModeAdvancesInFixedStepsAndStopsAtTimeScaleZero) {
    Animator& animator = MakeCharacter();
    animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    animator.Play("Walk");
    m_world.Step(7);
    // The expected time is built from the world's own count of fixed steps, so the test does not
    // assume how many of them fit into seven frames.
    const int64_t steps = m_world->GetTime().fixedStepCount;
    // With no fixed steps the comparison below would hold at zero and prove nothing.
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime,
                static_cast<float>(steps) * Time::kFixedDeltaTime, 1e-4f);
    // At time scale 0 game time stands still, so these ten frames must not advance the animation.
    m_world->SetTimeScale(0.0f);
    const float time = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    m_world.Step(10);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, time);
    EXPECT_EQ(m_world->System<AnimationSystem>().Count(), 1u);
}

TEST_F(AnimatorTest, SceneFieldsNameTheControllerAndBuildTheMannequin) {
    // Nothing calls BuildSkeletonObjects or SetController here: the fields alone must produce the
    // bones and the starting state.
    m_world.LoadSceneJson({{"objects",
                            {{{"name", "Hero"},
                              {"components",
                               {{{"type", "Animator"},
                                 {"controller", kHeroController},
                                 {"skeleton", "content/animation/humanoid.skeleton.json"},
                                 {"updateMode", "AnimatePhysics"},
                                 {"applyRootMotion", true}}}}}}}});
    GameObject* hero = m_world->Find("Hero");
    ASSERT_TRUE(hero);
    auto* animator = hero->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(m_world->Find("Hero/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand"));
    // Compares addresses, so the animator must drive the very object found in the hierarchy and
    // not a second copy of the bone.
    EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftFoot),
              &m_world->Find("Hero/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot")->GetTransform());
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::AnimatePhysics);
    EXPECT_TRUE(animator->ApplyRootMotion());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, SceneWithABadControllerPathIsRefusedNamingBothFiles) {
    // The file exists and is valid JSON, but it is a clip. TryLoadSceneJson hands the error back
    // as text, so the refusal can be inspected.
    const std::string error = m_world.TryLoadSceneJson(
        {{"objects",
          {{{"name", "Hero"},
            {"components",
             {{{"type", "Animator"},
               {"controller", "tests/platform/animation/fixtures/walk.clip.json"}}}}}}}});
    EXPECT_NE(error.find("test scene: /objects/0/components/0/controller"), std::string::npos) << error;
    // A controller has no "length" member, so the clip fails there. The message must lead from the
    // field in the scene to the place inside the referenced file.
    EXPECT_NE(error.find("walk.clip.json: /length: expected one of the members"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky::test
