#include "cameras/PlayerCamera.h"

#include <cmath>

#include <gtest/gtest.h>
#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MannequinRenderer.h"
#include "support/HeroScene.h"
#include "support/InputDriver.h"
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

TEST_F(PlayerCameraTest, FirstFrameIsSettledBehindTheHero) {
    // A camera placed 5 m off with a yaw of 40 degrees starts at its resting distance and angles, not swinging
    // in from where the scene put it.
    Load({10, 40, 0});
    EXPECT_FLOAT_EQ(Camera().distance, 10.0f);
    world.Step(1);
    EXPECT_FLOAT_EQ(Camera().distance, 2.5f);
    EXPECT_NEAR(Camera().xSmooth, 40.0f, 0.01f);
    EXPECT_NEAR(Camera().ySmooth, 10.0f, 0.01f);
    EXPECT_NEAR(DistanceToLookAt(), 2.4f, 0.01f) << "the resting distance less the near offset";
    const Vector3 firstPlace = world->Find("Main Camera")->GetTransform().Position();
    world.Step(5);
    EXPECT_LT(Vector3::Distance(world->Find("Main Camera")->GetTransform().Position(), firstPlace), 0.02f);
}

TEST_F(PlayerCameraTest, YawStaysWithinOneTurnAndTurnsSmoothlyAcrossTheWrap) {
    Load({10, 0, 0});
    world.Step(1);
    InputDriver input(world->System<InputSystem>());
    input.SetAxis("Mouse X", 1.0f);  // 3 degrees a frame: 900 degrees in 300 frames
    Quaternion previous = world->Find("Main Camera")->GetTransform().Rotation();
    for (int frame = 0; frame < 300; ++frame) {
        world.Step(1);
        ASSERT_GE(Camera().x, 0.0f) << "frame " << frame;
        ASSERT_LT(Camera().x, 360.0f) << "frame " << frame;
        const Quaternion now = world->Find("Main Camera")->GetTransform().Rotation();
        ASSERT_LT(Quaternion::Angle(previous, now), 6.0f) << "no swing back round at frame " << frame;
        previous = now;
    }
    input.SetAxis("Mouse X", std::nullopt);
}

TEST_F(PlayerCameraTest, LookAtPointStaysUnderALowCeiling) {
    // A slab whose underside is 1.2 m above the floor, over the hero: the look-at height of 1.5 m lies inside
    // it, so the camera would sit in the slab and show its face.
    HeroScene scene;
    scene.Floor()
        .Block("Ceiling", {0, 1.7f, 0}, {8, 1, 8})
        .Hero({0, 0, 0}, 0.0f, {{"CameraMode", "Standard"}})
        .Camera({0, 1, -3}, {10, 0, 0},
                {{"lineOfSightMask", {"Buildings"}}, {"targetOffset", {0, 1.5f, 0}}})
        .Referees("simple");
    world.LoadSceneJson(scene.Document());
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1);
        const Vector3 camera = world->Find("Main Camera")->GetTransform().Position();
        ASSERT_LT(camera.y, 1.2f - 0.1f) << "below the ceiling at frame " << frame;
    }
}

TEST_F(PlayerCameraTest, HeroFadesWhenTheCameraIsPushedIntoHim) {
    struct Case {
        bool wallBehind;
        float opacityAtMost;
        float opacityAtLeast;
    };
    // Backed up to a wall 0.6 m behind him, the camera ends within a metre of the hero's body.
    for (const Case& c : {Case{false, 1.0f, 1.0f}, Case{true, 0.6f, 0.0f}}) {
        SCOPED_TRACE(c.wallBehind ? "wall behind" : "open floor");
        std::destroy_at(&world);
        std::construct_at(&world);
        HeroScene scene;
        scene.Floor();
        if (c.wallBehind)
            scene.Block("Wall", {0, 2, -0.85f}, {10, 4, 0.5f});
        scene.Hero({0, 0, 0}).Camera({0, 2, -4}, {10, 0, 0},
                                     {{"lineOfSightMask", {"Buildings"}}, {"targetOffset", {0, 1.5f, 0}}});
        nlohmann::json document = scene.Document();
        for (auto& object : document["objects"]) {
            if (object["name"] == "Hero")
                object["components"].push_back({{"type", "MannequinRenderer"}});
        }
        world.LoadSceneJson(document);
        world.StepSeconds(1.0);
        const float opacity = world->Find("Hero")->GetComponent<MannequinRenderer>()->Opacity();
        EXPECT_LE(opacity, c.opacityAtMost);
        EXPECT_GE(opacity, c.opacityAtLeast);
    }
}

TEST_F(PlayerCameraTest, PlaySceneViewIsBlockedByEverySolidPieceOfTheCity) {
    // The ramp and the street are on Ground, the buildings and the terrace on Buildings: a camera that looked
    // through any of them would hide the hero under the ramp or drop below the street.
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    const LayerMask mask = Camera().lineOfSightMask;
    for (const char* path : {"City/Block_2_3/Ramp", "City/Block_2_3/Terrace", "City/Street",
                             "City/Block_3_3/Passage/Ceiling"}) {
        const GameObject* piece = world->Find(path);
        ASSERT_NE(piece, nullptr) << path;
        EXPECT_TRUE(mask.Contains(piece->Layer())) << path;
    }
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
