#include "cameras/PlayerCamera.h"

#include <cmath>

#include <gtest/gtest.h>
#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::PlayerCamera;

class PlayerCameraTest : public ::testing::Test {
protected:
    /// The hero standing at the origin and the orbit camera at `euler`; optional blocks first.
    void Load(const Vector3& euler, const nlohmann::json& fields = {}, bool wallBehind = false) {
        HeroScene scene;
        scene.Floor();
        if (wallBehind)
            scene.Block("Wall", {0, 2, -1.5f}, {10, 4, 0.5f});
        scene.Hero({0, 0, 0}).Camera({0, 2, -4}, euler, fields).Referees("simple");
        world.LoadSceneJson(scene.Document());
    }
    PlayerCamera& Camera() { return *world->Find("Main Camera")->GetComponent<PlayerCamera>(); }
    float DistanceToLookAt() {
        const Vector3 lookAt = world->Find("Hero")->GetTransform().Position() + Camera().targetPos;
        return Vector3::Distance(world->Find("Main Camera")->GetTransform().Position(), lookAt);
    }
    TestWorld world;
};

TEST_F(PlayerCameraTest, InitialPitchOf350IsClampedToTheMaximum) {
    Load({350, 0, 0});
    world.Step(1);
    EXPECT_FLOAT_EQ(Camera().y, Camera().yMaxLimit);
    EXPECT_FLOAT_EQ(Camera().y, 60.0f);
}

TEST_F(PlayerCameraTest, DistanceEasesFromTenToTheRestingDistanceWithinASecond) {
    Load({10, 0, 0});
    EXPECT_FLOAT_EQ(Camera().distance, 10.0f);
    world.Step(1);
    EXPECT_GT(Camera().distance, 9.0f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(Camera().distance, 2.5f, 0.05f);
}

TEST_F(PlayerCameraTest, LineOfSightPullsInOnlyWithAMask) {
    struct Case {
        nlohmann::json mask;
        bool pulledIn;
    };
    const Case cases[] = {{nlohmann::json::array({"Buildings"}), true}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask.dump());
        std::destroy_at(&world);  // a fresh world per case
        std::construct_at(&world);
        nlohmann::json fields = {{"cameraDistance", 4.0f}, {"targetOffset", {0, 1.5f, 0}}};
        if (!c.mask.is_null())
            fields["lineOfSightMask"] = c.mask;
        Load({10, 0, 0}, fields, true);
        world.StepSeconds(2.0);
        const float distance = DistanceToLookAt();
        if (c.pulledIn) {
            EXPECT_LT(distance, 2.0f) << "stops in front of the wall 1.25 m behind the hero";
        } else {
            EXPECT_NEAR(distance, 4.0f, 0.15f);
        }
    }
}

TEST_F(PlayerCameraTest, SwayIsZeroWhenStillAndSmallAtSpeed) {
    Load({10, 0, 0});
    world.StepSeconds(1.0);
    EXPECT_NEAR(Camera().zSmooth, 0.0f, 1e-6f) << "the resting body keeps only solver noise";

    // At 10 m/s the sway wave stays within ±0.05 degrees.
    Rigidbody& body = *world->Find("Hero")->GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    float largest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        body.SetVelocity({0, 10, 0});
        world.Step(1);
        largest = std::max(largest, std::fabs(Camera().zSmooth));
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 0.05f);
}

TEST_F(PlayerCameraTest, FreezesWhilePaused) {
    Load({10, 0, 0});
    world.StepSeconds(0.2);
    const float distance = Camera().distance;
    const Vector3 position = world->Find("Main Camera")->GetTransform().Position();
    world->SetTimeScale(0.0f);
    world.Step(30);
    EXPECT_EQ(Camera().distance, distance);
    EXPECT_EQ(world->Find("Main Camera")->GetTransform().Position(), position);
}

}  // namespace
}  // namespace sky::test
