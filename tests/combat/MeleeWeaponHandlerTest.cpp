/*
 * Drives a hammer-throwing hero through his scene with scripted button presses and checks the blow
 * written to the animator, the states in which the hammer's collider is live, and the throw from
 * release through slow motion and pull to the catch. The fixture tests advance the world step by
 * step and read the handler, animator, hammer body and camera rig in between. The throw tests
 * share one start, a press followed by stepping until the hammer is out, and differ in where the
 * wall stands or in a saved option. The closing test plays an input script from disk through the
 * whole cycle instead.
 */
#include "combat/MeleeWeaponHandler.h"

#include <gtest/gtest.h>

#include "flow/GameOptions.h"
#include "platform/animation/Animator.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::MeleeWeaponHandler;

/// The hammer hero's own scene: the hero at the origin facing +z, a wall 30 m ahead on the slow-motion
/// layers, the free-look camera rig following the hero.
class MeleeWeaponHandlerTest : public ::testing::Test {
protected:
    // Frames are as long as the physics step, so a count passed to Steps is also a count of
    // physics steps.
    static constexpr float kStep = Time::kFixedDeltaTime;

    void SetUp() override {
        world.LoadScene("content/scenes/HammerHero.scene.json");
        hero = world->Find("HammerHero");
        // A null hero ends SetUp here and GoogleTest then skips the test body, which is why the
        // accessors below dereference it unchecked.
        ASSERT_NE(hero, nullptr);
        Steps(10);
    }
    void Steps(int count) { world.Step(count, kStep); }
    /// Steps until `done` holds (at most `limit` steps); false if it never did.
    template <typename Done>
    bool StepUntil(Done done, int limit = 2000) {
        // The condition is tested before stepping, so one that already holds costs no step. The
        // test after the loop catches a condition that becomes true on the very last step.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Steps(1);
        }
        return done();
    }
    void Press(const char* button) {
        InputDriver(world->System<InputSystem>()).PressOnScreenButton(button);
        Steps(1);
    }
    bool InState(const char* state) { return Anim().GetCurrentAnimatorStateInfo(0).IsName(state); }
    void Throw() {
        Press("hit1");
        // Stepping stops at the first step that shows the hammer out, so callers see the time
        // scale and camera as the release left them. A timeout returns from this helper only, and
        // the caller's own checks still run.
        ASSERT_TRUE(StepUntil([&] { return Handler().HammerThrown; }, 200));
    }
    /// Moves the wall to `distance` metres ahead of the hammer's aim, or out of the way.
    void PlaceWall(float distance) {
        // The hero faces +z from the origin, so a negative distance puts the wall behind him and
        // out of the aim.
        world->Find("TargetWall")->GetTransform().SetPosition({0, 3, distance});
    }

    MeleeWeaponHandler& Handler() { return *hero->GetComponent<MeleeWeaponHandler>(); }
    Animator& Anim() { return *hero->GetComponent<Animator>(); }
    Transform& Hammer() { return *Handler().Hammer; }
    Rigidbody& HammerBody() { return *Hammer().GetGameObject().GetComponent<Rigidbody>(); }
    Collider& HammerCollider() { return *Hammer().GetGameObject().GetComponent<Collider>(); }
    FreeLookRig& Rig() { return *world->Find("Main Camera")->GetComponent<FreeLookRig>(); }
    float TimeScale() { return world->GetTime().timeScale; }

    TestWorld world;
    GameObject* hero = nullptr;
};

TEST_F(MeleeWeaponHandlerTest, ButtonsWriteTheBlowAndItIsResetAfterAFifthOfASecond) {
    // Codes 1 to the total are ordinary blows and the next one is the throw: with a total of 3,
    // hit2 would write 1, 2 or 3 and hit1 would write 4.
    const int total = Handler().TotalHitType;
    Press("hit3");
    EXPECT_EQ(Anim().GetInteger("Attack"), MeleeWeaponHandler::kHeavyBlow);
    world.StepSeconds(0.25);
    EXPECT_EQ(Anim().GetInteger("Attack"), 0);
    StepUntil([&] { return InState("Grounded"); });

    Press("hit1");
    EXPECT_EQ(Anim().GetInteger("Attack"), total + 1) << "hit1 asks for the throw";
    Handler().HammerThrown = true;  // keep the hammer in hand for the next press
    StepUntil([&] { return InState("Grounded") && Anim().GetInteger("Attack") == 0; });
    Handler().HammerThrown = false;

    // The blow is drawn anew for each press, so eight presses test the range, not that each value
    // turns up. Each round waits for both the standing state and a cleared value, because a press
    // during a blow would be ignored.
    for (int i = 0; i < 8; ++i) {
        Press("hit2");
        const int drawn = Anim().GetInteger("Attack");
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, total);
        StepUntil([&] { return InState("Grounded") && Anim().GetInteger("Attack") == 0; });
    }
}

TEST_F(MeleeWeaponHandlerTest, APressInAFrameWithoutAPhysicsStepIsKeptForTheNextStep) {
    InputDriver(world->System<InputSystem>()).PressOnScreenButton("hit3");
    // A quarter of a step is too little to trigger physics; the full frame after it brings the sum
    // to 1.25 steps, enough for one. The value staying 0 in between shows that the press is
    // consumed in the physics step.
    world.Step(1, kStep * 0.25f);  // this frame runs no physics step
    EXPECT_EQ(Anim().GetInteger("Attack"), 0);
    world.Step(1, kStep);
    EXPECT_EQ(Anim().GetInteger("Attack"), MeleeWeaponHandler::kHeavyBlow);
}

TEST_F(MeleeWeaponHandlerTest, TheColliderIsLiveOnlyInMeleeAndThrowStates) {
    EXPECT_FALSE(HammerCollider().IsEnabled()) << "off while standing";
    Press("hit2");
    ASSERT_TRUE(
        StepUntil([&] { return InState("Melee 1") || InState("Melee 2") || InState("Melee 3"); }, 30));
    // The handler reads the state the animator reached in the step before, so the collider follows
    // a state change one step later.
    Steps(1);
    EXPECT_TRUE(HammerCollider().IsEnabled()) << "live during a swing";
    ASSERT_TRUE(StepUntil([&] { return InState("Grounded"); }, 200));
    Steps(1);
    EXPECT_FALSE(HammerCollider().IsEnabled()) << "off again after it";

    Press("hit3");
    ASSERT_TRUE(StepUntil([&] { return InState("HammerPunch"); }, 30));
    // The same extra step as for the swing, so that a collider still off here is the handler's
    // decision and not its delay.
    Steps(1);
    EXPECT_FALSE(HammerCollider().IsEnabled()) << "the punch state is not one of the striking states";
}

TEST_F(MeleeWeaponHandlerTest, StatesOfHitStateNamesIgnoreTheButtons) {
    Press("hit2");
    ASSERT_TRUE(
        StepUntil([&] { return InState("Melee 1") || InState("Melee 2") || InState("Melee 3"); }, 30));
    // Waiting past the fifth of a second clears the first blow while its swing still plays, so a
    // non-zero value afterwards could only come from the second press.
    world.StepSeconds(0.25);
    ASSERT_EQ(Anim().GetInteger("Attack"), 0);
    Press("hit3");
    EXPECT_EQ(Anim().GetInteger("Attack"), 0) << "a press during a blow is ignored";
    ASSERT_TRUE(StepUntil([&] { return InState("Grounded"); }, 200));
    // Two steps back in the standing state give a stored press the chance to show itself.
    Steps(2);
    EXPECT_EQ(Anim().GetInteger("Attack"), 0) << "and not kept for later";
}

TEST_F(MeleeWeaponHandlerTest, TheHammerLeavesTheHandAtTwoThirdsOfTheThrow) {
    Press("hit1");
    // The step reads the time the animator reached in the step before it.
    float seenBefore = 0.0f;
    float seen = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Recording stops once the hammer is out, which leaves the two latest times the
            // handler acted on. If the polls read 0.60, 0.65 and 0.69, the step that read 0.65
            // kept the hammer and the one that read 0.69 threw it, so seenBefore is 0.65 and seen
            // is 0.69.
            if (!Handler().HammerThrown) {
                seenBefore = seen;
                seen = InState("Hammer Throw") ? Anim().GetCurrentAnimatorStateInfo(0).normalizedTime : 0.0f;
            }
            return Handler().HammerThrown;
        },
        200));
    EXPECT_TRUE(InState("Hammer Throw"));
    EXPECT_LE(seenBefore, MeleeWeaponHandler::kThrowPoint);
    EXPECT_GT(seen, MeleeWeaponHandler::kThrowPoint);
    // Without a parent and no longer kinematic, the hammer is moved by physics instead of by the
    // hand.
    EXPECT_EQ(Hammer().Parent(), nullptr);
    EXPECT_FALSE(HammerBody().IsKinematic());
    Steps(2);
    EXPECT_GT(HammerBody().Velocity().z, 10.0f) << "pushed along the aim";
    EXPECT_TRUE(world.Log().Contains("hammer threw: "));
}

TEST_F(MeleeWeaponHandlerTest, AFarTargetSlowsTimeFor1Point2SecondsAndTheCameraFollowsTheHammer) {
    Throw();
    const double thrownAt = world->GetTime().time;
    EXPECT_FLOAT_EQ(TimeScale(), MeleeWeaponHandler::kSlowMotionScale);
    EXPECT_EQ(Rig().Follow(), &Hammer());
    // Game time runs at the slowed scale while unscaled time does not: at a scale of 0.2, a reset
    // due after 1.2 s of game time arrives after 1.2 / 0.2 = 6 s of real time.
    const double realAt = world->GetTime().unscaledTime;
    ASSERT_TRUE(StepUntil([&] { return TimeScale() == 1.0f; }, 2000));
    EXPECT_NEAR(world->GetTime().time - thrownAt, MeleeWeaponHandler::kSlowMotionTime, 0.03);
    EXPECT_NEAR(world->GetTime().unscaledTime - realAt, MeleeWeaponHandler::kSlowMotionTime * 5, 0.1)
        << "in real time it lasts five times as long";
    EXPECT_EQ(Rig().Follow(), &hero->GetTransform()) << "the camera is handed back to the hero";
}

TEST_F(MeleeWeaponHandlerTest, WithSlowMotionReducedAFarThrowSlowsTimeLessAndTheCameraStaysOnTheHero) {
    // A fresh preference store holds the option for this test, and it has to be in place before
    // the throw. Installing nullptr at the end gives it up again.
    sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
    skyline::GameOptions::Write(skyline::GameOptions::kReduceSlowMotion, 1);
    Throw();
    EXPECT_FLOAT_EQ(TimeScale(), MeleeWeaponHandler::kReducedSlowMotionScale);
    EXPECT_EQ(Rig().Follow(), &hero->GetTransform());
    ASSERT_TRUE(StepUntil([&] { return TimeScale() == 1.0f; }, 2000)) << "and it still ends";
    sky::PreferenceStore::InstallDefault(nullptr);
}

TEST_F(MeleeWeaponHandlerTest, ANearTargetDoesNotSlowTimeButTheResetStillRuns) {
    PlaceWall(3.0f);
    Throw();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // The pending reset tells a wall that was found but is too near from no wall at all, where
    // nothing is scheduled; the time scale is 1 in both cases.
    EXPECT_TRUE(Handler().IsInvoking("ResetSlowMo"));
    EXPECT_EQ(Rig().Follow(), &hero->GetTransform());
}

TEST_F(MeleeWeaponHandlerTest, AThrowIntoEmptySkySchedulesNoReset) {
    PlaceWall(-500.0f);
    Throw();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Handler().IsInvoking("ResetSlowMo"));
}

TEST_F(MeleeWeaponHandlerTest, TheHammerIsPulledOnlyOnceSlowAndTheCatchPutsItBackInTheHand) {
    Throw();
    world.StepSeconds(MeleeWeaponHandler::kReturnDelay + 0.05);
    ASSERT_TRUE(Handler().allowReturn);
    // The return delay alone does not start the pull: the hammer must also have slowed to
    // pullMagnitude.
    EXPECT_GT(HammerBody().Velocity().Magnitude(), Handler().pullMagnitude) << "still flying fast";
    EXPECT_FALSE(Handler().StartPulling);
    ASSERT_TRUE(StepUntil([&] { return Handler().StartPulling; }));
    // The speed is read after the step in which the pull began, so the bound leaves 0.5 for what
    // that step may have changed.
    EXPECT_LE(HammerBody().Velocity().Magnitude(), Handler().pullMagnitude + 0.5f);
    EXPECT_TRUE(world.Log().Contains("hammer pull: "));

    ASSERT_TRUE(StepUntil([&] { return !Handler().HammerThrown; }));
    EXPECT_TRUE(world.Log().Contains("hammer reset: "));
    // The catch undoes the release: parent, kinematic body and rest position are restored, and
    // both return flags are cleared so that the next throw starts afresh.
    EXPECT_EQ(Hammer().Parent(), Handler().HammerParent.Get());
    EXPECT_TRUE(HammerBody().IsKinematic());
    EXPECT_LT(Vector3::Distance(Hammer().Position(), Handler().HammerRefOnRest->Position()), 1e-3f);
    EXPECT_FALSE(Handler().allowReturn);
    EXPECT_FALSE(Handler().StartPulling);
    Steps(3);
    EXPECT_TRUE(InState("Hammer Throw 1")) << "the catch plays";
}

TEST_F(MeleeWeaponHandlerTest, AHammerBeyondTheMaximumPullDistanceWaitsForTheHero) {
    Throw();
    ASSERT_TRUE(StepUntil([&] { return Handler().StartPulling; }));
    // Stopping the hammer first means that speed seen later must come from the pull. The
    // comparison after 50 steps is exact, so even a slight tug from beyond the limit would fail
    // it.
    HammerBody().SetVelocity(Vector3::Zero());
    Hammer().SetPosition({0, 1.5f, Handler().MaxDistToPull + 20.0f});
    Steps(50);
    EXPECT_EQ(HammerBody().Velocity(), Vector3::Zero()) << "not pulled from beyond the maximum distance";
    EXPECT_TRUE(Handler().HammerThrown);
    Hammer().SetPosition({0, 1.5f, Handler().MaxDistToPull - 5.0f});
    Steps(5);
    // The hammer lies ahead of the hero on +z, so a pull towards him shows as negative z velocity.
    EXPECT_LT(HammerBody().Velocity().z, -0.5f) << "pulled again once within reach";
}

TEST_F(MeleeWeaponHandlerTest, OnePunchEffectAtATime) {
    auto effects = [&] {
        int count = 0;
        // Effects are counted by name among the scene's root objects; a match adds 1 and a
        // mismatch 0.
        for (const GameObject* root : world->Roots())
            count += root->Name() == "HammerPunchFx";
        return count;
    };
    Press("hit3");
    ASSERT_TRUE(StepUntil([&] { return effects() > 0; }, 100));
    EXPECT_EQ(effects(), 1);
    ASSERT_TRUE(StepUntil([&] { return InState("Grounded"); }, 200));
    Press("hit3");
    ASSERT_TRUE(StepUntil([&] { return InState("HammerPunch"); }, 30));
    ASSERT_TRUE(StepUntil([&] { return !InState("HammerPunch"); }, 200));
    // An upper bound rather than exactly one, because an effect may already have expired by the
    // time the punch state ends.
    EXPECT_LE(effects(), 1) << "never two at once";
    world.StepSeconds(MeleeWeaponHandler::kPunchFxLifetime + 0.1);
    EXPECT_EQ(effects(), 0) << "each is removed a second after it appeared";
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(HammerDemoTest, TheCommittedThrowSlowsTimeFollowsTheHammerAndEndsWithTheCatch) {
    TestWorld world;
    world.LoadScene("content/scenes/HammerHero.scene.json");
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SourceDir() + "/content/demos/hammer-throw.input.json", script, error))
        << error;
    world->System<InputSystem>().PlayScript(std::move(script));
    auto& handler = *world->Find("HammerHero")->GetComponent<skyline::MeleeWeaponHandler>();
    FreeLookRig& rig = *world->Find("Main Camera")->GetComponent<FreeLookRig>();
    // The 3 s limit keeps a script that never throws from looping forever; the assertion after the
    // loop then reports it.
    while (!handler.HammerThrown && world->GetTime().time < 3.0)
        world.Step();
    ASSERT_TRUE(handler.HammerThrown);
    world.Step();
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 0.2f) << "the wall is far: slow motion";
    EXPECT_EQ(rig.Follow(), handler.Hammer.Get()) << "the camera follows the hammer";
    // Long enough for the slow motion to end and for the hammer to be pulled back and caught, so
    // the checks below see the finished cycle.
    world.StepSeconds(8.0);
    EXPECT_FALSE(handler.HammerThrown) << "caught";
    EXPECT_EQ(handler.Hammer->Parent(), handler.HammerParent.Get());
    EXPECT_TRUE(handler.Hammer->GetGameObject().GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FLOAT_EQ(world->GetTime().timeScale, 1.0f);
    EXPECT_EQ(rig.Follow(), handler.PlayerIniTarget.Get()) << "back on the hero";
    EXPECT_TRUE(world.Log().Contains("hammer reset: "));
}

}  // namespace
}  // namespace sky::test
