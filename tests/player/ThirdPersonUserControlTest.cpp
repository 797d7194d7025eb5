/*
 * Checks how key, button and stick input becomes the jump latch and move vector of the hero's
 * control component, and what then reaches his body. Tests load a small scene, set input and
 * advance it in one of two ways. `FrameWithoutStep` samples a press and leaves the latch up to be
 * inspected, while `Steps` runs physics, which consumes the latch and fills `m_Move`. Checking the
 * latch after a step would therefore find it already cleared.
 */
#include "player/ThirdPersonUserControl.h"

#include "player/HeroTestBase.h"
#include "vehicles/GameControl.h"

namespace sky::test {
namespace {

using skyline::CharacterCameraMode;

class ThirdPersonUserControlTest : public HeroTestBase {
protected:
    /// Hero on the floor under a fixed camera (no orbit) at yaw `cameraYaw`, in the given control mode.
    void LoadStandingHero(const std::string& mode, float cameraYaw = 0.0f,
                          const std::string& heroMode = "Adventure") {
        HeroScene scene;
        scene.Floor()
            .Hero({0, 0, 0}, 0.0f, {{"CameraMode", heroMode}})
            .Camera({0, 3, -5}, {20, cameraYaw, 0}, {}, false)
            .Controls()
            .Referees(mode);
        Load(scene);
        // Lets the hero settle on the floor, so a test starts from a grounded, resting body.
        Steps(10);
    }
};

TEST_F(ThirdPersonUserControlTest, JumpLatchFollowsTheControlMode) {
    struct Case {
        const char* mode;
        bool grounded;
        bool expectLatch;
    };
    const Case cases[] = {
        {"touch", true, true},    // a grounded press raises the latch
        {"touch", false, false},  // an airborne press is ignored
        {"simple", false, true},  // simple mode does not test the ground
        {"simple", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.grounded ? " grounded" : " airborne"));
        Reset();
        LoadStandingHero(c.mode);
        // Overwrites the settled state by hand. It holds only because no physics step runs before
        // the press is sampled; a step would work out the grounding anew.
        Body().m_IsGrounded = c.grounded;
        if (std::string(c.mode) == "touch") {
            Controls().PressOnScreenButton("Jump");
        } else {
            Controls().PressButton("Jump");
        }
        FrameWithoutStep();
        EXPECT_EQ(Input().m_Jump, c.expectLatch);
    }
}

TEST_F(ThirdPersonUserControlTest, TwoPressesBetweenStepsGiveOneJump) {
    LoadStandingHero("simple");
    Controls().PressButton("Jump");
    FrameWithoutStep();
    // A frame with no new press must not drop the latch, and the second press below must not queue
    // another jump.
    FrameWithoutStep();
    Controls().PressButton("Jump");
    FrameWithoutStep();
    ASSERT_TRUE(Input().m_Jump);

    Steps(1);
    EXPECT_FALSE(Input().m_Jump) << "the step hands the latch to Move and clears it";
    EXPECT_NEAR(Rigid().Velocity().y, 12.0f, 0.5f) << "one take-off";
    Steps(1);
    EXPECT_FALSE(Input().m_Jump);
    // Gravity has begun to slow him; a second take-off would have put the speed back to about 12.
    EXPECT_LT(Rigid().Velocity().y, 12.0f) << "no second kick";
}

TEST_F(ThirdPersonUserControlTest, MoveVectorPerModeAndSprint) {
    const float cameraYaw = 30.0f;
    const Vector3 camForward = Quaternion::Euler(0, cameraYaw, 0) * Vector3::Forward();
    // The camera's 20 degree pitch turns about this very axis, so right stays level: about (0.87,
    // 0, -0.5) at yaw 30. Forward would tilt, hence the zero pitch above.
    const Vector3 camRight = Quaternion::Euler(20, cameraYaw, 0) * Vector3::Right();
    struct Case {
        const char* heroMode;
        bool sprint;
        float h, v;
        Vector3 expected;
    };
    // Without sprint a full stick gives 0.75, not 1. Standard scales only the forward part: stick
    // (0.5, 1) becomes (0.5, 0, 0.75), untouched by the camera's yaw. The sprint rows pull the
    // stick back, so any stick leaking in would show.
    const Case cases[] = {
        {"Adventure", true, 0.6f, -1.0f, camForward},  // sprint runs along the camera's ground heading
        {"Adventure", false, 0.0f, 1.0f, camForward * 0.75f},
        {"Adventure", false, 1.0f, 0.0f, camRight * 0.75f},
        {"Standard", true, 0.6f, -1.0f, {0, 0, 1}},  // sprint is full forward whatever the stick
        {"Standard", false, 0.5f, 1.0f, {0.5f, 0, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heroMode) + (c.sprint ? " sprint" : " stick"));
        Reset();
        LoadStandingHero("simple", cameraYaw, c.heroMode);
        Controls().SetAxis("Horizontal", c.h);
        Controls().SetAxis("Vertical", c.v);
        if (c.sprint)
            Controls().HoldOnScreenButton("Sprint");
        Steps(1);
        const Vector3 move = Input().m_Move;
        EXPECT_NEAR(move.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(move.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(move.z, c.expected.z, 1e-4f);
    }
}

TEST_F(ThirdPersonUserControlTest, TouchModeReadsTheOnScreenStick) {
    LoadStandingHero("touch", 0.0f, "Standard");
    Controls().SetAxis("Vertical", -1.0f);  // the plain axis is not read in touch mode
    Controls().SetOnScreenAxis("VerticalJoystick", 1.0f);
    Controls().SetOnScreenAxis("HorizontalJoystick", 0.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(Input().v, 1.0f);
    EXPECT_FLOAT_EQ(Input().h, 0.5f);
    EXPECT_NEAR(Input().m_Move.z, 0.75f, 1e-5f);
}

TEST_F(ThirdPersonUserControlTest, WithoutMainCameraWarnsOnceAndSteersByWorldAxes) {
    HeroScene scene;
    // Leaves out the camera on purpose. Three steps then show that the warning is not repeated.
    scene.Floor().Hero({0, 0, 0}).Referees("simple");
    Load(scene);
    Controls().SetAxis("Vertical", 1.0f);
    Steps(3);
    EXPECT_EQ(world.Log().Count(LogLevel::Warning,
                                "Warning: no main camera found. Third person character needs a Camera tagged "
                                "\"MainCamera\", for camera-relative controls."),
              1);
    EXPECT_NEAR(Input().m_Move.z, 0.75f, 1e-5f);
    EXPECT_NEAR(Input().m_Move.x, 0.0f, 1e-5f);
}

TEST_F(ThirdPersonUserControlTest, CrouchKeyReachesTheBody) {
    LoadStandingHero("simple");
    Controls().HoldKey(KeyCode::C);
    Steps(2);
    // Read from the body, so a key that is sampled but not passed on fails here.
    EXPECT_TRUE(Body().m_Crouching);
}

}  // namespace
}  // namespace sky::test
