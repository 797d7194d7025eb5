// The second hero rig and the small movement behaviours, each in its own fixture scene.
#include <gtest/gtest.h>

#include "combat/HealthManager.h"
#include "combat/MeleeWeaponHandler.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "player/JumpParticles.h"
#include "player/MyThirdPersonCharacter.h"
#include "player/MyThirdPersonUserControl.h"
#include "player/QM_CharController.h"
#include "player/SimplePlayerMovement.h"
#include "player/jumping.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using namespace skyline;

// Passed as the frame time, so that a frame is as long as one physics step.
constexpr float kStep = Time::kFixedDeltaTime;

// Fixture for the hammer hero's scene. The ten frames in SetUp let the hero settle before a test
// acts on it.
class SecondRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("content/scenes/HammerHero.scene.json");
        hero = world->Find("HammerHero");
        world.Step(10, kStep);
    }
    // Makes a new driver on each call. The tests count on an axis or button set through one driver
    // staying in force after that driver is gone, as the setting is kept by the world's
    // InputSystem.
    InputDriver Input() { return InputDriver(world->System<InputSystem>()); }
    // Valid while the hero lives: death removes this component, and the lookup then gives null.
    MyThirdPersonUserControl& Control() { return *hero->GetComponent<MyThirdPersonUserControl>(); }

    TestWorld world;
    GameObject* hero = nullptr;
};

TEST_F(SecondRigTest, TheMoveVectorIsHalfLongAndSprintGoesStraightAlongTheCamera) {
    // Both axes at full give a vector of length 1.414, and half of that is 0.707. The length is
    // not capped to 0.5 on the diagonal.
    Input().SetOnScreenAxis("Horizontal", 1.0f);
    Input().SetOnScreenAxis("Vertical", 1.0f);
    world.Step(2, kStep);
    EXPECT_NEAR(Control().m_Move.Magnitude(), 0.5f * std::sqrt(2.0f), 1e-3f) << "the stick's vector, halved";
    Input().SetOnScreenAxis("Vertical", 0.0f);
    world.Step(2, kStep);
    EXPECT_NEAR(Control().m_Move.Magnitude(), 0.5f, 1e-3f) << "a full deflection gives 0.5";

    // Horizontal is still held at 1 here, yet the result has no sideways part: sprint takes the
    // place of the stick's direction.
    Input().HoldOnScreenButton("Sprint");
    world.Step(2, kStep);
    const Vector3 expected = Control().m_CamForward * 0.5f;
    EXPECT_LT(Vector3::Distance(Control().m_Move, expected), 1e-4f) << "sprint: half speed along the camera";
    EXPECT_NEAR(Control().m_CamForward.y, 0.0f, 1e-6f);
}

TEST_F(SecondRigTest, TheStickWalksTheBodyAndJumpLeavesTheGround) {
    Input().SetOnScreenAxis("Vertical", 1.0f);
    world.StepSeconds(2.0, kStep);
    EXPECT_GT(hero->GetTransform().Position().z, 1.0f) << "walked forward on root motion";
    // The stick is let go before the jump, so the upward speed checked next comes from the jump
    // and not from walking.
    Input().SetOnScreenAxis("Vertical", 0.0f);
    Input().PressOnScreenButton("Jump");
    world.Step(3, kStep);
    EXPECT_GT(hero->GetComponent<Rigidbody>()->Velocity().y, 5.0f);
    EXPECT_FALSE(hero->GetComponent<MyThirdPersonCharacter>()->m_IsGrounded);
}

TEST_F(SecondRigTest, AirborneRootMotionIsOff) {
    // The body is put 6 m up, and a few frames let the ground check find nothing beneath it.
    hero->GetComponent<Rigidbody>()->SetPosition({0, 6, 0});
    world.Step(3, kStep);
    EXPECT_FALSE(hero->GetComponent<MyThirdPersonCharacter>()->m_IsGrounded);
    EXPECT_FALSE(hero->GetComponent<Animator>()->ApplyRootMotion());
}

TEST_F(SecondRigTest, DeathFailsTheLevelAfterOneSecondAndRemovesTheControls) {
    hero->GetComponent<HealthManager>()->OnHit(1000);
    // The message is there before any frame runs, so the death is handled inside OnHit itself.
    EXPECT_TRUE(world.Log().Contains("player dead"));
    // The control components are looked up again after a frame, by which time they are gone.
    world.Step(1, kStep);
    EXPECT_EQ(hero->GetComponent<MyThirdPersonUserControl>(), nullptr);
    EXPECT_EQ(hero->GetComponent<MyThirdPersonCharacter>(), nullptr);
    EXPECT_EQ(hero->GetComponent<MeleeWeaponHandler>(), nullptr);
    GameObject* failure = world->Find("FailurePanel");
    // One frame plus 0.9 s is still short of the second; the eight frames that follow carry it
    // past.
    world.StepSeconds(0.9, kStep);
    EXPECT_FALSE(failure->ActiveSelf()) << "not yet";
    world.Step(8, kStep);  // frames, not game time: the failure dialog pauses the game
    EXPECT_TRUE(failure->ActiveSelf()) << "one second after the death";
    EXPECT_TRUE(hero->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("KB_MidKO_Back"));
}

// Fixture for a walker that can stand on walls. It steps at the default frame time, not at kStep,
// and gets half a second to come to rest on the floor.
class SurfaceWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("content/scenes/SurfaceWalker.scene.json");
        walker = world->Find("Walker");
        world.StepSeconds(0.5);
    }
    QM_CharController& Walker() { return *walker->GetComponent<QM_CharController>(); }
    Rigidbody& Body() { return *walker->GetComponent<Rigidbody>(); }
    InputDriver Input() { return InputDriver(world->System<InputSystem>()); }
    /// Turns the walker away from the wall, so that no wall is in leap reach.
    void FaceAway() {
        walker->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
        world.Step(2);
    }

    TestWorld world;
    GameObject* walker = nullptr;
};

TEST_F(SurfaceWalkerTest, FindsItsFeetOnTheFloor) {
    EXPECT_FLOAT_EQ(Walker().distGround, 0.4f) << "half the box height less its centre";
    EXPECT_TRUE(Walker().isGrounded);
    EXPECT_LT(Vector3::Distance(Walker().myNormal, Vector3::Up()), 1e-3f);
}

TEST_F(SurfaceWalkerTest, AJumpWithoutAWallLiftsAlongUpOnlyWhenGrounded) {
    FaceAway();
    // Leftover motion is cleared so that the speed read after the jump is the jump's own. The
    // tolerance of 0.5 leaves room for the surface pull.
    Body().SetVelocity(Vector3::Zero());
    Input().PressButton("Jump");
    world.Step(1);
    EXPECT_NEAR(Body().Velocity().y, Walker().jumpSpeed, 0.5f) << "grounded: 10 m/s along its up";
    // The jumping field marks a leap to a wall, so it stays false for a plain jump.
    EXPECT_FALSE(Walker().jumping);

    // A few frames carry the walker off the ground, which the second press needs in order to test
    // the airborne case.
    world.Step(3);
    ASSERT_FALSE(Walker().isGrounded);
    const float rising = Body().Velocity().y;
    Input().PressButton("Jump");
    world.Step(2);  // two frames hold at least one physics step
    EXPECT_LT(Body().Velocity().y, rising) << "airborne: nothing added, the surface pull keeps slowing it";
}

TEST_F(SurfaceWalkerTest, ALeapGlidesOneSecondOntoTheWallIgnoringInput) {
    const Transform& body = walker->GetTransform();
    // The walker is not turned away in this test, so the wall is in reach and the same button
    // starts a leap.
    Input().PressButton("Jump");
    world.Step(1);
    ASSERT_TRUE(Walker().jumping);
    // While it leaps the body is kinematic, so physics forces do not move it; the flag is cleared
    // again on landing.
    EXPECT_TRUE(Body().IsKinematic());
    const Vector3 start = body.Position();
    // Both axes are held through the whole leap, to show that neither bends its path.
    Input().SetAxis("Vertical", 1.0f);
    Input().SetAxis("Horizontal", 1.0f);
    double leapTime = 0.0;
    // The limit of 2 s makes a leap that never ends fail the check below instead of hanging the
    // test.
    while (Walker().jumping && leapTime < 2.0) {
        world.Step(1);
        leapTime += TestWorld::kFrameTime;
    }
    // The first frame of the leap ran before counting began, and the end is noticed in whole
    // frames; the tolerance of 2.5 frames covers both.
    EXPECT_NEAR(leapTime, 1.0, 2.5 * TestWorld::kFrameTime) << "about one second";
    // Wall face at z = 7.5; the destination is distGround + 0.5 out from it, upright against it.
    EXPECT_NEAR(body.Position().z, 7.5f - 0.9f, 1e-3f);
    EXPECT_NEAR(body.Position().x, start.x, 1e-3f) << "the turn input was ignored";
    // The wall faces the walker, so its normal points back along z, and that becomes the walker's
    // new up.
    EXPECT_LT(Vector3::Distance(body.Up(), Vector3::Back()), 1e-3f) << "its up is the wall's normal";
    EXPECT_LT(Vector3::Distance(Walker().myNormal, Vector3::Back()), 1e-4f);
    EXPECT_FALSE(Body().IsKinematic());
}

TEST_F(SurfaceWalkerTest, WalksUpTheWallAfterTheLeap) {
    Input().PressButton("Jump");
    // The leap lasts about one second; 1.2 s leaves a little time to settle on the wall.
    world.StepSeconds(1.2);
    ASSERT_FALSE(Walker().jumping);
    const float height = walker->GetTransform().Position().y;
    Input().SetAxis("Vertical", 1.0f);
    world.StepSeconds(0.5);
    EXPECT_GT(walker->GetTransform().Position().y, height + 2.0f) << "forward is up the wall";
    // The leap ends 0.9 from the wall, but standing on it means a gap of distGround, 0.4, so the
    // walker has been pulled closer since.
    EXPECT_NEAR(walker->GetTransform().Position().z, 7.5f - 0.4f, 0.3f) << "and it sticks to it";
}

TEST(FirstPersonWalkerTest, TheCameraStopsSixtyDegreesFromLevel) {
    TestWorld world;
    world.LoadScene("content/scenes/FirstPersonWalker.scene.json");
    world.Step(2);
    EXPECT_TRUE(world->System<InputSystem>().IsCursorLocked());
    EXPECT_FALSE(world->System<InputSystem>().IsCursorVisible());
    const Transform& eyes = world->Find("Walker/Eyes")->GetTransform();
    InputDriver input(world->System<InputSystem>());
    input.SetAxis("Mouse Y", 1.0f);
    world.Step(10);
    // Ten frames of full mouse movement would turn further, so the exact 60 comes from the limit.
    EXPECT_NEAR(eyes.LocalEulerAngles().x, 60.0f, 1e-3f);
    input.SetAxis("Mouse Y", -1.0f);
    world.Step(10);
    // Euler angles are read in the range 0 to 360, so the opposite limit of -60 shows as 300.
    EXPECT_NEAR(eyes.LocalEulerAngles().x, 300.0f, 1e-3f);

    // The mouse axis holds its value until it is changed, so it is set back to zero before the
    // walk.
    input.SetAxis("Mouse Y", 0.0f);
    input.SetAxis("Vertical", 1.0f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(world->Find("Walker")->GetTransform().Position().z, 4.0f, 0.3f) << "4 m/s straight ahead";
}

// The flag is cleared by a delayed call to NotJump, and each pulse schedules its own.
TEST(JumpHelpersTest, JumpingPulsesItsFlagForOneAndAHalfSeconds) {
    TestWorld world;
    world.LoadScene("content/scenes/JumpHelpers.scene.json");
    world.Step(2);
    GameObject* jumper = world->Find("Jumper");
    auto& pulse = *jumper->GetComponent<jumping>();
    Animator& animator = *jumper->GetComponent<Animator>();
    pulse.Jumping();
    EXPECT_TRUE(animator.GetBool("jumping"));
    world.StepSeconds(1.0);
    pulse.Jumping();  // a second pulse does not extend the first
    // This is 1.55 s after the first pulse, whose NotJump came due at 1.5 s. The second pulse,
    // made at 1.0 s, has its own due at 2.5 s, so it is still pending.
    world.StepSeconds(0.55);
    EXPECT_FALSE(animator.GetBool("jumping")) << "the first NotJump clears it on time";
    jumper->GetComponent<JumpParticles>()->Jump_Attack();
    EXPECT_TRUE(pulse.IsInvoking("NotJump")) << "the second one is still due";
}

}  // namespace
}  // namespace sky::test
