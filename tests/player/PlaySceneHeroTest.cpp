// The hero in the play scene's own city (the real map, physics and animation): his first frame, and the places
// where play found the body leaving the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThirdPersonCharacter.h"
#include "support/HeroOverlap.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::GameObject;
using sky::KeyCode;
using sky::Vector3;

class PlaySceneHeroTest : public testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("content/scenes/MainPlayScene.scene.json");
        hero = world->Find("Hero");
        const auto& layers = world->Settings();
        solid = {(1u << layers.LayerByName("Ground")) | (1u << layers.LayerByName("Buildings"))};
    }
    /// Stands the hero at `feet` facing `yaw` degrees, once the scene has run a few frames.
    void Place(const Vector3& feet, float yaw) {
        world.Step(5);
        const sky::Quaternion rotation = sky::Quaternion::Euler(0.0f, yaw, 0.0f);
        auto& body = *hero->GetComponent<sky::Rigidbody>();
        body.SetPosition(feet);
        body.SetRotation(rotation);
        body.SetVelocity(Vector3::Zero());
        world.Step(5);
    }
    /// Holds `key` for `frames` frames, calling `each` after every one.
    template <typename Each>
    void Hold(KeyCode key, int frames, Each each) {
        Input().HoldKey(key);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            each();
        }
        Input().ReleaseKey(key);
        world.Step();
        each();
    }
    sky::test::InputDriver Input() { return sky::test::InputDriver(world->System<sky::InputSystem>()); }
    ThirdPersonCharacter& Body() { return *hero->GetComponent<ThirdPersonCharacter>(); }
    Vector3 Position() const { return hero->GetTransform().Position(); }
    float Overlap() { return sky::test::HeroOverlap(*hero, solid, scratch); }

    sky::test::TestWorld world;
    sky::GameObject* hero = nullptr;
    sky::LayerMask solid;
    std::vector<sky::Collider*> scratch;
};

TEST_F(PlaySceneHeroTest, TheFirstFrameShowsHimPosedNotInHisRestPose) {
    // His animator steps with physics (0.02 s steps) and a frame lasts 1/60 s: the first frame ran no step, and
    // he was drawn in his rest pose, arms straight out.
    const GameObject* bone = world->Find("Hero/Hips/Spine/Chest/LeftShoulder/LeftUpperArm");
    ASSERT_NE(bone, nullptr);
    const sky::Transform& arm = bone->GetTransform();
    const sky::Quaternion rest = arm.LocalRotation();
    world.Step();
    ASSERT_EQ(world->GetTime().fixedStepCount, 0) << "no physics step in the first frame";
    const sky::Quaternion first = arm.LocalRotation();
    world.Step(30);
    ASSERT_GT(sky::Quaternion::Angle(rest, arm.LocalRotation()), 30.0f) << "standing, his arms hang down";
    EXPECT_LT(sky::Quaternion::Angle(first, arm.LocalRotation()), 10.0f) << "posed from the first frame";
}

TEST_F(PlaySceneHeroTest, UnderTheRampTheBodyNeverPassesThroughItsSlab) {
    // The ramp (a 0.5 m slab) climbs to the terrace's south face. Up that face beside the ramp, down a little,
    // along under the ramp, up into the corner where its underside meets the face, onto the underside and
    // down it to where it comes too close to the sidewalk; there he lets go. Hanging from the underside, the
    // upright turn at the end of the crawl used to swing his body up into the slab and the way out of the
    // overlap was its top.
    const sky::Transform& ramp = world->Find("City/Block_2_3/Ramp")->GetTransform();
    const float halfThickness = ramp.LossyScale().y * 0.5f;
    float deepest = 0.0f;
    float highestUnder = -1.0f;  // how far into the slab from below the body's middle went (< 0: below it)
    bool hung = false;
    auto watch = [&] {
        deepest = std::max(deepest, Overlap());
        const Vector3 middle = hero->GetTransform().TransformPoint({0.0f, 0.9f, 0.0f});
        const Vector3 local = ramp.Rotation().Inverse() * (middle - ramp.Position());
        if (std::abs(local.x) < ramp.LossyScale().x * 0.5f && std::abs(local.z) < ramp.LossyScale().z * 0.5f)
            highestUnder = std::max(highestUnder, local.y + halfThickness);
        hung = hung || (Body().CameraMode == CharacterCameraMode::Crawller && hero->GetTransform().Up().y < -0.9f);
    };
    Place({-73.0f, 0.15f, -9.6f}, 0.0f);
    Input().PressKey(KeyCode::Space);
    world.Step(2);
    ASSERT_EQ(Body().CameraMode, CharacterCameraMode::Crawller) << "on the terrace's face";
    Hold(KeyCode::S, 15, watch);   // down the face a little
    Hold(KeyCode::D, 60, watch);   // a quarter turn, to head toward +x
    Hold(KeyCode::W, 50, watch);   // along the face, under the ramp
    Hold(KeyCode::A, 60, watch);   // head up again
    Hold(KeyCode::W, 100, watch);  // up into the corner, onto the underside and down it
    ASSERT_TRUE(hung) << "hanging from the ramp's underside";
    ASSERT_EQ(Body().CameraMode, CharacterCameraMode::Crawller);
    Input().PressKey(KeyCode::Space);
    for (int i = 0; i < 90; ++i) {
        world.Step();
        watch();
    }
    EXPECT_EQ(Body().CameraMode, CharacterCameraMode::Standard);
    EXPECT_LT(highestUnder, 0.0f) << "his middle went into the slab or over it";
    EXPECT_LT(deepest, 0.06f);
    EXPECT_NEAR(Position().y, 0.15f, 0.05f) << "on the sidewalk under the ramp";
    EXPECT_LT(Position().z, -9.0f);
}

}  // namespace
}  // namespace skyline
