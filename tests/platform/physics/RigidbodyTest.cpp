/*
 * Checks how a single rigid body answers gravity, forces, drag, teleports, sleep and bad input,
 * and how it keeps in step with its object's transform. Each test builds a scene of balls and
 * boxes, changes a body through its setters or its transform, and steps the physics by a fixed
 * number of steps. The results are then read back from the body or the transform. Expected values
 * are mostly worked out from the length of one step, so the number of steps taken matters as much
 * as the values set.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// Expectations written with this constant follow the engine's step length if it changes.
constexpr float kStep = Time::kFixedDeltaTime;

// Bullet integrates semi-implicitly (velocity first, then position), so after n steps the body has fallen
// g·dt²·n(n+1)/2: the analytic ½·g·t² plus ½·g·t·dt. Velocity matches g·t exactly.
TEST(RigidbodyTest, FreeFallFollowsGravity) {
    PhysicsScene scene;
    GameObject& ball = scene.Ball("Ball", {0, 100, 0}, 0.5f);
    auto& body = *ball.GetComponent<Rigidbody>();
    constexpr int kSteps = 50;
    scene.StepPhysics(kSteps);
    const float t = kSteps * kStep;
    const float g = 9.81f;
    EXPECT_NEAR(body.Velocity().y, -g * t, 1e-3f);
    const float fallen = 100.0f - ball.GetTransform().Position().y;
    // The extra fall of ½·g·t·dt is exactly the tolerance here, so the added 1e-3 is what leaves
    // room for rounding.
    EXPECT_NEAR(fallen, 0.5f * g * t * t, 0.5f * g * t * kStep + 1e-3f);
    // For 50 steps the factor is 50 · 51 / 2 = 1275, against 1250 for the analytic curve.
    EXPECT_NEAR(fallen, g * kStep * kStep * kSteps * (kSteps + 1) / 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 0.0f);
}

TEST(RigidbodyTest, GravityComesFromSettingsAndCanBeSwitchedOff) {
    PhysicsScene scene(nlohmann::json{{"physics", {{"gravity", {0.0, -2.0, 0.0}}}}});
    auto& pulled = *scene.Ball("Pulled", {0, 10, 0}, 0.5f).GetComponent<Rigidbody>();
    auto& floating = *scene.Ball("Floating", {5, 10, 0}, 0.5f).GetComponent<Rigidbody>();
    // Switched off for this ball alone; the other one shows that the scene's gravity is still at
    // work.
    floating.SetUseGravity(false);
    scene.StepPhysics(10);
    EXPECT_NEAR(pulled.Velocity().y, -2.0f * 10 * kStep, 1e-4f);
    // Compared without a tolerance of its own, since nothing at all may act on this ball.
    EXPECT_FLOAT_EQ(floating.Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(floating.Position().y, 10.0f);
}

TEST(RigidbodyTest, ABodyNotSimulatedLeavesTheWorldAndComesBackWhereItsTransformIs) {
    PhysicsScene scene;
    GameObject& ball = scene.Ball("Ball", {0, 10, 0}, 0.5f);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetSimulated(false);
    // The component lives on while its Bullet body is gone, so code that uses Body() has to expect
    // null.
    EXPECT_EQ(body.Body(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({0, 20, 0}, {0, -1, 0}, hit)) << "its sphere stays";
    EXPECT_EQ(&hit.collider->GetGameObject(), &ball);
    // The ball still has its Rigidbody component, but a hit reports none while the body is not
    // simulated.
    EXPECT_EQ(hit.GetRigidbody(), nullptr) << "static";
    EXPECT_EQ(scene.Physics().BulletWorld().getNumCollisionObjects(), 0) << "static colliders live in the broadphase";
    scene.StepPhysics(10);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 10.0f) << "nothing moves it";
    // Moved while out of the world: the body made later must start from here and not from where it
    // was taken out.
    ball.GetTransform().SetPosition({3, 20, 0});
    // Deactivated and activated again while off, it stays off.
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(body.Body(), nullptr);
    body.SetSimulated(true);
    ASSERT_NE(body.Body(), nullptr);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumCollisionObjects(), 1) << "one body holding the sphere";
    scene.StepPhysics(10);
    // Still at x = 3 after falling, so the body took up the transform's new position when it came
    // back.
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 3.0f);
    EXPECT_LT(ball.GetTransform().Position().y, 20.0f) << "it falls again";
}

TEST(RigidbodyTest, BadGravitySettingIsAnErrorAndFallsBackToEarth) {
    // A string stands where three numbers are expected. The world must still come up, with the
    // default gravity and one logged error.
    PhysicsScene scene(nlohmann::json{{"physics", {{"gravity", "down"}}}});
    EXPECT_EQ(scene.Physics().Gravity(), PhysicsWorld::kDefaultGravity);
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: settings section \"physics\": \"gravity\""),
              1);
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  ///< after one step, for a push of 10 on a 2 kg body without gravity
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByItsRule) {
    PhysicsScene scene;
    auto& body = *scene.Ball("Ball", {0, 0, 0}, 0.5f, 2.0f).GetComponent<Rigidbody>();
    // With no gravity and a start from rest, the speed along x comes from the push alone.
    body.SetUseGravity(false);
    body.AddForce({10, 0, 0}, GetParam().mode);
    scene.StepPhysics(1);
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedVelocity, 1e-5f);
    // Continuous modes last one step only.
    scene.StepPhysics(1);
    // A force left in place after its step would double the speed here. The two instant modes must
    // keep theirs unchanged too.
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedVelocity, 1e-5f);
}

// Force and Impulse divide by the mass of 2, the other two ignore it; Force and Acceleration also
// multiply by the step length. So Impulse gives 10 / 2 = 5 and VelocityChange the full 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}),
                         [](const auto& test) {
                             // The enum value is used as an index, so the name table must be in
                             // the enum's order. The names become part of the test names, which
                             // GoogleTest requires to be unique and free of spaces.
                             return std::string(
                                 EnumNames<ForceMode>::kValues[static_cast<int>(test.param.mode)].second);
                         });

TEST(RigidbodyTest, DragSlowsByItsRule) {
    PhysicsScene scene;
    auto& body = *scene.Ball("Ball", {0, 0, 0}, 0.5f).GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(5.0f);
    body.SetVelocity({10, 0, 0});
    scene.StepPhysics(1);
    // One step takes away the share drag · step of the speed, a straight-line rule and not an
    // exponential one.
    EXPECT_NEAR(body.Velocity().x, 10.0f * (1.0f - 5.0f * kStep), 1e-3f);
}

TEST(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsScene scene;
    scene.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& pusher = scene.Box("Pusher", {0, 0.5f, 0}, {1, 1, 1}, 10.0f);
    auto& kinematic = *pusher.GetComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    // Both boxes are 1 wide, so with centres 1.2 apart there is a gap of 0.2 and the crate stays
    // untouched during the first steps.
    auto& crate = *scene.Box("Crate", {1.2f, 0.5f, 0}, {1, 1, 1}, 1.0f).GetComponent<Rigidbody>();
    scene.StepPhysics(5);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f) << "gravity must not move a kinematic body";
    for (int i = 0; i < 50; ++i) {
        // Small moves, one per step, let the crate be pushed along; the last one ends at 0.04 · 50
        // = 2.0.
        pusher.GetTransform().SetPosition({0.04f * (i + 1), 0.5f, 0});
        scene.StepPhysics(1);
    }
    EXPECT_NEAR(kinematic.Position().x, 2.0f, 1e-4f);
    // Face to face with the pusher at 2.0, the crate's centre would be at 3.0; the bound allows a
    // slight overlap.
    EXPECT_GT(crate.Position().x, 2.9f) << "the crate is pushed ahead of the kinematic box";

    // Back to dynamic: gravity and forces act again.
    kinematic.SetIsKinematic(false);
    kinematic.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    scene.StepPhysics(1);
    EXPECT_GT(pusher.GetTransform().Position().y, 0.5f);
}

TEST(RigidbodyTest, TransformWriteTeleportsDynamicBody) {
    PhysicsScene scene;
    GameObject& ball = scene.Ball("Ball", {0, 10, 0}, 0.5f);
    scene.StepPhysics(3);
    ball.GetTransform().SetPosition({5, 20, 0});
    scene.StepPhysics(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f, 1e-4f);
    // The step after the move may add a little fall, but must start from the new height and not
    // from the old pose.
    EXPECT_GT(ball.GetTransform().Position().y, 19.9f);
}

// A box dropped edge first onto a slope turns unless its rotation is frozen.
TEST(RigidbodyTest, FrozenRotationStaysPut) {
    for (const bool frozen : {false, true}) {
        PhysicsScene scene;
        GameObject& ramp = scene.Box("Ramp", {0, 0, 0}, {10, 1, 10});
        ramp.GetTransform().SetEulerAngles({0, 0, 30});
        GameObject& box = scene.Box("Box", {0, 3, 0}, {1, 1, 1}, 1.0f);
        // Set before the first step, so the frozen box has had no chance to turn.
        box.GetComponent<Rigidbody>()->SetFreezeRotation(frozen);
        scene.StepPhysics(60);
        const float turned = Quaternion::Angle(box.GetTransform().Rotation(), Quaternion::Identity());
        if (frozen) {
            EXPECT_LT(turned, 0.01f);
        } else {
            EXPECT_GT(turned, 5.0f);
        }
    }
}

TEST(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    PhysicsScene scene;
    GameObject& ball = scene.Ball("Ball", {0, 0, 0}, 0.5f);
    ball.GetTransform().SetEulerAngles({0, 90, 0});  // local x now points along world -z
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    scene.StepPhysics(1);
    const Vector3 spin = body.AngularVelocity();
    // Local x turned 90 degrees about y is (0, 0, -1) in the world. A torque wrongly taken about
    // world axes would give x = 1 and z = 0, and fail both checks.
    EXPECT_NEAR(spin.z, -1.0f, 0.02f);
    EXPECT_NEAR(spin.x, 0.0f, 0.02f);
}

TEST(RigidbodyTest, SleepingBodyWakesOnChange) {
    PhysicsScene scene;
    auto& body = *scene.Ball("Ball", {0, 0, 0}, 0.5f).GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce({0, 0, 10}, ForceMode::VelocityChange);
    // Checked before any step: the push itself has to wake the body, or the step would pass it
    // over.
    EXPECT_FALSE(body.IsSleeping());
    scene.StepPhysics(1);
    EXPECT_GT(body.Position().z, 0.1f);
}

// The same scene stepped twice gives the same poses, bit for bit.
TEST(RigidbodyTest, SimulationIsDeterministic) {
    auto run = [] {
        // Each run makes its own scene, so the second run starts with nothing left over from the
        // first.
        PhysicsScene scene;
        scene.Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<GameObject*> pile;
        for (int i = 0; i < 20; ++i) {
            // The crates are 1 high and 1.1 apart, so they start clear of each other. The shifts
            // repeat every three in x and every two in z, which makes the pile uneven and gives
            // the solver many contacts.
            pile.push_back(&scene.Box("Crate",
                                      {0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)},
                                      {1, 1, 1}, 1.0f));
        }
        scene.StepPhysics(150);
        std::vector<float> poses;
        for (const GameObject* crate : pile) {
            const Vector3 p = crate->GetTransform().Position();
            const Quaternion q = crate->GetTransform().Rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    // No tolerance here: each of the seven numbers for each crate has to be equal, so a change in
    // the order of the work can be enough to fail it.
    EXPECT_EQ(run(), run());
}

TEST(RigidbodyTest, NonFiniteInputIsRefusedWithTheObjectNamed) {
    PhysicsScene scene;
    GameObject& ball = scene.Ball("Ball", {0, 10, 0}, 0.5f);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    const float nan = std::nanf("");
    // Three separate ways in for a bad number, each with its own message; every one must be
    // refused without spoiling the body's state.
    body.AddForce({nan, 0, 0});
    body.SetVelocity({0, nan, 0});
    ball.GetTransform().SetPosition({nan, 0, 0});
    scene.StepPhysics(2);
    // Exactly one error although two steps were taken, so a refused value must not be kept and
    // reported again on the next step.
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: force of 'Ball' is not finite"), 1);
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: velocity of 'Ball' is not finite"), 1);
    // The transform itself refuses the position, so physics never sees it.
    EXPECT_EQ(
        scene.Test().Log().Count(LogLevel::Error, "scene: a position that is not finite was given to 'Ball'"),
        1);
    EXPECT_TRUE(body.Position().IsFinite());
    EXPECT_TRUE(body.Velocity().IsFinite());
    // The body carries on from its last good pose once the transform is sane again.
    ball.GetTransform().SetPosition({1, 2, 3});
    scene.StepPhysics(1);
    EXPECT_NEAR(body.Position().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sky::test
