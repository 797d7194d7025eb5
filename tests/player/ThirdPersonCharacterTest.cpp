#include "player/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/HeroTestBase.h"
#include "player/ThirdPersonUserControl.h"

namespace sky::test {
namespace {

using skyline::CharacterCameraMode;

class ThirdPersonCharacterTest : public HeroTestBase {
protected:
    void LoadHero(const nlohmann::json& character = {}, const Vector3& at = {0, 0, 0},
                  float cameraYaw = 0.0f) {
        HeroScene scene;
        scene.Floor()
            .Hero(at, 0.0f, character)
            .Camera({0, 3, -5}, {20, cameraYaw, 0}, {}, false)
            .Controls()
            .Referees();
        Load(scene);
        Steps(10);
    }
    bool InState(const char* state) {
        return hero->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    float CapsuleHeight() { return hero->GetComponent<CapsuleCollider>()->Height(); }
};

TEST_F(ThirdPersonCharacterTest, RunsOnRootMotionAtTheClipSpeed) {
    LoadHero();
    Controls().HoldOnScreenButton("Sprint");
    world.StepSeconds(1.5);
    EXPECT_TRUE(Body().m_IsGrounded);
    EXPECT_NEAR(Rigid().Velocity().z, 5.5f, 0.3f) << "the run clip carries 5.5 m/s at Forward 1";
    EXPECT_NEAR(Position().y, 0.0f, 0.02f);
}

TEST_F(ThirdPersonCharacterTest, GroundRayLengthThroughAJump) {
    LoadHero();
    ASSERT_FLOAT_EQ(Body().m_OrigGroundCheckDistance, 0.3f);
    Controls().PressButton("Jump");
    FrameWithoutStep();  // the frame samples the press; the next step takes off
    Steps(1);
    EXPECT_FALSE(Body().m_IsGrounded);
    EXPECT_FLOAT_EQ(Body().m_GroundCheckDistance, 0.1f) << "right after take-off";
    bool sawFalling = false;
    for (int i = 0; i < 100 && !Body().m_IsGrounded; ++i) {
        const float verticalSpeed = Rigid().Velocity().y;  // what the next Move sees
        Steps(1);
        if (Body().m_IsGrounded)
            break;
        const float expected = verticalSpeed < 0.0f ? 0.3f : 0.01f;
        sawFalling = sawFalling || verticalSpeed < 0.0f;
        ASSERT_FLOAT_EQ(Body().m_GroundCheckDistance, expected) << "step " << i;
    }
    EXPECT_TRUE(sawFalling);
    EXPECT_TRUE(Body().m_IsGrounded) << "lands again";
}

TEST_F(ThirdPersonCharacterTest, LandingNeverSinksIntoTheFloor) {
    // The solver meets the floor only once the body is in it: at a high fall's landing speed that was a
    // fifth of a metre for a step.
    struct Case {
        const char* name;
        Vector3 start;
        bool jump;
    } cases[] = {{"a jump in place", {0, 0, 0}, true}, {"a drop from 12 m", {0, 12, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LoadHero({}, c.start);
        if (c.jump) {
            Controls().PressButton("Jump");
            FrameWithoutStep();
        }
        float lowest = Position().y;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            lowest = std::min(lowest, Position().y);
        }
        EXPECT_GT(lowest, -0.02f);
        EXPECT_TRUE(Body().m_IsGrounded);
    }
}

TEST_F(ThirdPersonCharacterTest, NoJumpWhileCrouchingOrOutsideGrounded) {
    struct Case {
        const char* name;
        bool crouch;
        const char* state;  // state entered before the jump, or null
        bool jumps;
    };
    const Case cases[] = {{"standing", false, nullptr, true},
                          {"crouch held", true, nullptr, false},
                          {"in Swing", false, "Swing", false},
                          {"in a roll", false, "stand_to_roll", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LoadHero();
        if (c.crouch)
            Controls().HoldKey(KeyCode::C);
        if (c.state)
            hero->GetComponent<Animator>()->CrossFade(c.state, 0.0f);
        Controls().PressButton("Jump");
        FrameWithoutStep();
        Steps(1);
        EXPECT_EQ(Rigid().Velocity().y > 10.0f, c.jumps) << "vertical speed " << Rigid().Velocity().y;
    }
}

TEST_F(ThirdPersonCharacterTest, AirborneGravityIsTheMultipleOfWorldGravity) {
    for (float multiplier : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(multiplier);
        Reset();
        HeroScene scene;
        scene.Floor().Hero({0, 30, 0}, 0.0f, {{"m_GravityMultiplier", multiplier}}).Referees();
        Load(scene);
        Steps(5);
        const float before = Rigid().Velocity().y;
        Steps(10);
        const float acceleration = (Rigid().Velocity().y - before) / (10 * kStep);
        EXPECT_NEAR(acceleration, -9.81f * multiplier, 0.05f) << "the hero weighs 70 kg";
    }
}

TEST_F(ThirdPersonCharacterTest, LowCeilingKeepsTheCrouchUntilTheHeadIsFree) {
    LoadHero();
    Controls().HoldKey(KeyCode::C);
    Steps(2);
    ASSERT_TRUE(Body().m_Crouching);
    ASSERT_FLOAT_EQ(CapsuleHeight(), 0.9f);
    GameObject& ceiling = AddBlock({0, 1.5f, 0}, {4, 0.4f, 4});  // underside at 1.3 m

    Controls().ReleaseKey(KeyCode::C);
    Steps(5);
    EXPECT_TRUE(Body().m_Crouching) << "the stand-up cast hits the ceiling";
    EXPECT_FLOAT_EQ(CapsuleHeight(), 0.9f);

    world->Destroy(ceiling);
    Steps(2);
    EXPECT_FALSE(Body().m_Crouching);
    EXPECT_FLOAT_EQ(CapsuleHeight(), 1.8f);
}

TEST_F(ThirdPersonCharacterTest, WalkingUnderALowCeilingCrouchesWithAFullCapsule) {
    LoadHero();
    AddBlock({0, 2.1f, 6}, {4, 0.4f, 4});  // underside at 1.9 m: above the capsule, within the stand-up cast
    Controls().SetAxis("Vertical", 1.0f);
    bool crouchedUnder = false;
    for (int i = 0; i < 150 && !crouchedUnder; ++i) {
        Steps(1);
        crouchedUnder = Body().m_Crouching;
        if (crouchedUnder) {
            EXPECT_FLOAT_EQ(CapsuleHeight(), 1.8f);
            EXPECT_TRUE(hero->GetComponent<Animator>()->GetBool("Crouch"));
            EXPECT_GT(Position().z, 3.5f);
        }
    }
    EXPECT_TRUE(crouchedUnder);
}

TEST_F(ThirdPersonCharacterTest, StandardHeadingFollowsTheCameraAtSixTimesTheStep) {
    LoadHero({{"CameraMode", "Standard"}}, {0, 0, 0}, 90.0f);
    // The settling steps already turned the hero; measure one more step from where it is.
    const float before = hero->GetTransform().EulerAngles().y;
    Controls().SetAxis("Horizontal", 1.0f);  // the stick's x does not turn the hero in Standard
    Steps(1);
    const float after = hero->GetTransform().EulerAngles().y;
    EXPECT_NEAR(after, Mathf::LerpAngle(before, 90.0f, 6.0f * kStep), 0.01f);
    EXPECT_NEAR(Body().m_Yaw, after - before, 0.01f);
    EXPECT_FLOAT_EQ(Body().m_TurnAmount, 1.0f);
}

TEST_F(ThirdPersonCharacterTest, AdventureTurnIsRadiansTimesDegreesPerSecond) {
    struct Case {
        float h, v;
        float turnRadians;
    };
    const Case cases[] = {{0.0f, -1.0f, Mathf::kPi}, {1.0f, 0.0f, Mathf::kPi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnRadians);
        Reset();
        LoadHero();
        Controls().SetAxis("Horizontal", c.h);
        Controls().SetAxis("Vertical", c.v);
        const float before = hero->GetTransform().EulerAngles().y;
        Steps(1);
        const float turned = std::fabs(Mathf::DeltaAngle(before, hero->GetTransform().EulerAngles().y));
        EXPECT_NEAR(std::fabs(Body().m_TurnAmount), c.turnRadians, 5e-3f);
        EXPECT_NEAR(turned, c.turnRadians * 180.0f * kStep, 0.1f) << "stationary rate 180 degrees/s";
    }
}

TEST_F(ThirdPersonCharacterTest, FootstepOnEveryAdvancingGroundedStepAtIntervalZero) {
    LoadHero({{"footsSoundActive", true}, {"m_StepInterval", 0.0f}});
    AudioSystem& audio = world->System<AudioSystem>();
    Controls().SetAxis("Vertical", 1.0f);
    int expected = 0;
    const size_t before = audio.PlayLog().size();
    for (int i = 0; i < 40; ++i) {
        const float cycle = Body().m_StepCycle;
        Steps(1);
        if (Body().m_StepCycle > cycle && Body().m_IsGrounded)
            ++expected;
    }
    EXPECT_GT(expected, 30);
    EXPECT_EQ(static_cast<int>(audio.PlayLog().size() - before), expected);
}

TEST_F(ThirdPersonCharacterTest, RollTriggerPlaysTheRollWithItsOwnMotion) {
    LoadHero();
    Controls().PressOnScreenButton("Roll");
    Steps(2);
    EXPECT_TRUE(InState("stand_to_roll"));
    const float start = Position().z;
    world.StepSeconds(0.4);
    EXPECT_GT(Position().z - start, 1.0f) << "the roll clip moves the hero 3 m over 0.8 s";
}

TEST_F(ThirdPersonCharacterTest, RunningOntoAKerbWalksUpItWithoutALaunch) {
    // A 15 cm kerb whose edge runs along z = 3, run onto at full speed head-on and at glancing angles: he
    // ends on top of it, never more than a few centimetres above it on the way. At a glancing angle the
    // capsule met the edge before the step-up's slimmer probe did, and the solver threw him up 13 cm.
    for (const float heading : {0.0f, 45.0f, 65.0f, 75.0f}) {
        SCOPED_TRACE(Concat("heading ", heading, " degrees off the kerb's normal"));
        Reset();
        HeroScene scene;
        scene.Floor()
            .Block("Kerb", {0, 0.075f, 23}, {80, 0.15f, 40})
            .Hero({0, 0, 0}, heading)
            .Camera({0, 3, -5}, {20, heading, 0}, {}, false)
            .Controls()
            .Referees();
        Load(scene);
        Steps(10);
        Controls().HoldOnScreenButton("Sprint");
        float highest = 0.0f;
        for (int i = 0; i < 150 && Position().z < 5.0f; ++i) {
            Steps(1);
            highest = std::max(highest, Position().y);
        }
        Steps(10);
        Controls().ReleaseOnScreenButton("Sprint");
        EXPECT_GT(Position().z, 4.0f) << "ran on past the edge";
        EXPECT_NEAR(Position().y, 0.15f, 0.03f) << "standing on the kerb";
        EXPECT_LT(highest, 0.15f + 0.06f) << "no launch off the edge";
    }
}

TEST_F(ThirdPersonCharacterTest, RollIntoAWallNeverOverlapsIt) {
    // The roll clip moves him 3 m in 0.8 s; a wall 1.2 m ahead stops him at its face.
    LoadHero();
    AddBlock({0, 2, 1.8f}, {10, 4, 0.6f});  // face at z = 1.5
    Steps(2);
    Controls().PressOnScreenButton("Roll");
    float front = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        front = std::max(front, Position().z + hero->GetComponent<CapsuleCollider>()->Radius());
    }
    EXPECT_LT(front, 1.5f + 0.04f) << "the capsule's front stays at the wall's face";
    EXPECT_GT(front, 1.3f) << "he did roll up to it";
}

TEST_F(ThirdPersonCharacterTest, SwitchedOnAgainDeepInTheFloorHeClimbsOutWhereHeIsNotWhereHeWasSwitchedOff) {
    // A vehicle carries the switched-off body away and sets it down half a metre into the road (a bike or car
    // lying on its side): the push out of the floor starts from there, not from the pose before the ride.
    LoadHero();
    auto switchOn = [&](bool on) {
        hero->GetComponent<skyline::ThirdPersonUserControl>()->SetEnabled(on);
        hero->GetComponent<skyline::ThirdPersonCharacter>()->SetEnabled(on);
        hero->GetComponent<CapsuleCollider>()->SetEnabled(on);
        Rigid().SetIsKinematic(!on);
    };
    switchOn(false);
    for (int i = 0; i < 30; ++i) {
        hero->GetTransform().SetPosition({i * 0.8f, -0.5f, 0.0f});
        Steps(1);
    }
    switchOn(true);
    Steps(30);
    EXPECT_NEAR(Position().x, 23.2f, 0.5f) << "stays where the ride ended";
    EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "standing on the floor";
}

TEST_F(ThirdPersonCharacterTest, DeathRemovesInputAndBodyAndFailsTheLevelThreeSecondsLater) {
    LoadHero();
    GameObject* panel = world->Find("FailurePanel");
    const double diedAt = world->GetTime().time;
    hero->SendMessage("OnDeath");
    Steps(1);
    EXPECT_EQ(hero->GetComponent<skyline::ThirdPersonCharacter>(), nullptr);
    EXPECT_EQ(hero->GetComponent<skyline::ThirdPersonUserControl>(), nullptr);
    EXPECT_TRUE(InState("KB_MidKO_Back"));
    world.StepSeconds(2.9);
    EXPECT_FALSE(panel->ActiveSelf());
    Steps(10);  // the failure pauses the game, so step frames rather than game time
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_NEAR(world->GetTime().time - diedAt, 3.0, 0.05);
}

}  // namespace
}  // namespace sky::test
