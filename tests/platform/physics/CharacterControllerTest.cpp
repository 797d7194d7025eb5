#include "platform/physics/CharacterController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// A 2 m tall controller standing on a floor at y = 0 (its transform at the feet, centre 1 m up).
struct Walker {
    PhysicsScene scene;
    GameObject& hero;
    CharacterController& controller;

    Walker()
        : hero(scene.GetWorld().CreateObject("Hero")), controller(hero.AddComponent<CharacterController>()) {
        scene.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        controller.SetCenter({0, 1, 0});
        hero.GetTransform().SetPosition({0, 0.05f, 0});
    }
    /// SimpleMove once per physics step for `steps` steps.
    void Walk(const Vector3& speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            controller.SimpleMove(speed);
            scene.StepPhysics(1);
        }
    }
    Vector3 Feet() const { return hero.GetTransform().Position(); }
};

TEST(CharacterControllerTest, SimpleMoveFallsToTheGroundAndStaysGrounded) {
    Walker w;
    w.hero.GetTransform().SetPosition({0, 3, 0});
    w.Walk(Vector3::Zero(), 60);
    EXPECT_TRUE(w.controller.IsGrounded());
    EXPECT_NEAR(w.Feet().y, 0.0f, w.controller.SkinWidth() + 1e-3f);
    EXPECT_TRUE(HasAny(w.controller.Flags(), CollisionFlags::Below));
}

TEST(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Walker w;
    w.scene.Box("Wall", {3, 1.5f, 0}, {1, 3, 10});  // its near face at x = 2.5
    w.Walk({5, 0, 0}, 60);
    EXPECT_NEAR(w.Feet().x, 2.5f - w.controller.Radius(), w.controller.SkinWidth() + 1e-3f);
    EXPECT_TRUE(HasAny(w.controller.Flags(), CollisionFlags::Sides));
    EXPECT_NEAR(w.Feet().y, 0.0f, 0.05f) << "pushing into a wall never lifts the controller";

    // Pushing diagonally into the wall keeps the along-wall part of the motion.
    const float z = w.Feet().z;
    w.Walk({5, 0, 5}, 10);
    EXPECT_NEAR(w.Feet().z - z, 5.0f * 10 * Time::kFixedDeltaTime, 0.05f);
    EXPECT_LT(w.Feet().x, 2.5f - w.controller.Radius() + 1e-3f);
}

struct StepCase {
    float ledge;   ///< height of the block in the way, metres
    bool climbed;  ///< with the default step offset of 0.3 m
};

class StepClimbTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepClimbTest, ClimbsLedgesUpToTheStepOffset) {
    Walker w;
    const float ledge = GetParam().ledge;
    w.scene.Box("Ledge", {4, ledge / 2, 0}, {4, ledge, 10});  // from x = 2 to 6
    w.Walk({3, 0, 0}, 90);
    if (GetParam().climbed) {
        EXPECT_GT(w.Feet().x, 3.0f);
        EXPECT_NEAR(w.Feet().y, ledge, 0.05f);
    } else {
        EXPECT_LT(w.Feet().x, 2.0f - w.controller.Radius() + 0.01f);
        EXPECT_NEAR(w.Feet().y, 0.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, StepClimbTest,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.5f, false},
                                           StepCase{1.0f, false}),
                         [](const auto& test) {
                             return "Ledge" + std::to_string(static_cast<int>(test.param.ledge * 100)) + "cm";
                         });

// Landing on a ramp: ground below the slope limit, only a side contact above it.
TEST(CharacterControllerTest, SlopeSteeperThanTheLimitIsNotGround) {
    for (const float angle : {20.0f, 40.0f, 50.0f, 60.0f}) {
        SCOPED_TRACE(angle);
        Walker w;
        GameObject& ramp = w.scene.Box("Ramp", {0, 10, 20}, {10, 1, 10});  // high above the floor
        ramp.GetTransform().SetEulerAngles({-angle, 0, 0});
        const float surface = 0.5f / std::cos(angle * Mathf::kDeg2Rad);
        w.hero.GetTransform().SetPosition({0, 10 + surface + 1.0f, 20});
        w.scene.StepPhysics(1);  // moved colliders reach the physics world with the next step
        const CollisionFlags flags = w.controller.Move({0, -2.0f, 0});
        EXPECT_EQ(HasAny(flags, CollisionFlags::Below), angle < w.controller.SlopeLimit());
        EXPECT_EQ(w.controller.IsGrounded(), angle < w.controller.SlopeLimit());
    }
}

TEST(CharacterControllerTest, MoveIntoACeilingReportsAbove) {
    Walker w;
    w.scene.Box("Ceiling", {0, 3.0f, 0}, {10, 1, 10});  // underside at y = 2.5
    const CollisionFlags flags = w.controller.Move({0, 1, 0});
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Above));
    EXPECT_NEAR(w.Feet().y + w.controller.Height(), 2.5f - w.controller.SkinWidth(), 1e-3f);
}

TEST(CharacterControllerTest, ControllerEntersTriggers) {
    Walker w;
    GameObject& checkpoint = w.scene.Box("Checkpoint", {3, 1, 0}, {1, 2, 1});
    checkpoint.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = checkpoint.AddComponent<ContactRecorder>();
    w.Walk({4, 0, 0}, 60);
    EXPECT_EQ(log.Count("TriggerEnter Hero"), 1);
    EXPECT_EQ(log.Count("TriggerExit Hero"), 1);
    EXPECT_GT(w.Feet().x, 4.0f) << "triggers do not block";
}

}  // namespace
}  // namespace sky::test
