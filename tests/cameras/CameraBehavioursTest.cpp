/*
 * Builds small worlds in code, steps them through a set time and checks where the camera
 * behaviours have moved and turned their objects. Each test makes its own world, adds the
 * components and sets their targets before the first step. The follow camera is compared once with
 * an untouched twin and once with a position worked out by hand. The turning behaviours are
 * measured between two moments, so their starting angles drop out.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "cameras/MovementCamera.h"
#include "cameras/Rotate.h"
#include "cameras/SmoothFollow.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

TEST(SmoothFollowTest, CameraSwitchChangesNothing) {
    TestWorld world;
    GameObject& target = world->CreateObject("Target");
    target.GetTransform().SetEulerAngles({0, 40, 0});
    // Both cameras get the same start and target, so the plain one shows what the other would do
    // without the switch. The return type is spelled out because a deduced one would copy the
    // component.
    auto makeCamera = [&](const char* name) -> skyline::SmoothFollow& {
        GameObject& camera = world->CreateObject(name);
        camera.GetTransform().SetPosition({0, 2, -3});
        auto& follow = camera.AddComponent<skyline::SmoothFollow>();
        follow.target = &target.GetTransform();
        return follow;
    };
    skyline::SmoothFollow& switched = makeCamera("Switched");
    skyline::SmoothFollow& plain = makeCamera("Plain");
    GameObject& other = world->CreateObject("Other");
    world.Step(10);
    switched.CameraSwitch(&other.GetTransform(), 3.0f, 4.0f);
    world.Step(10);
    EXPECT_EQ(switched.target.Get(), &target.GetTransform());
    // The test never sets distance or height, so 10 and 5 are the defaults, not the 3 and 4 passed
    // to the switch.
    EXPECT_EQ(switched.distance, 10.0f);
    EXPECT_EQ(switched.height, 5.0f);
    EXPECT_EQ(switched.GetTransform().Position(), plain.GetTransform().Position());
    EXPECT_EQ(switched.GetTransform().Rotation(), plain.GetTransform().Rotation());
}

TEST(SmoothFollowTest, SettlesBehindAndAboveTheTarget) {
    TestWorld world;
    GameObject& target = world->CreateObject("Target");
    target.GetTransform().SetPosition({5, 1, 5});
    target.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& camera = world->CreateObject("Camera");
    auto& follow = camera.AddComponent<skyline::SmoothFollow>();
    follow.target = &target.GetTransform();
    // The camera starts away from its place and approaches it gradually, so it needs time to come
    // within 0.05.
    world.StepSeconds(5.0);
    const Vector3 p = camera.GetTransform().Position();
    EXPECT_NEAR(p.x, 5.0f - 10.0f, 0.05f);  // heading 90: behind is −x
    // Target height 1 plus the default height of 5.
    EXPECT_NEAR(p.y, 6.0f, 0.05f);
    EXPECT_NEAR(p.z, 5.0f, 0.05f);
    const Vector3 look = camera.GetTransform().Forward();
    // A dot product of 0.999 allows the view to be about 2.6 degrees off the target.
    EXPECT_GT(Vector3::Dot(look, (target.GetTransform().Position() - p).Normalized()), 0.999f);
}

TEST(SpinningBehavioursTest, TurnAtTheirRates) {
    TestWorld world;
    GameObject& centre = world->CreateObject("Centre");
    centre.GetTransform().SetPosition({0, 0, 10});
    GameObject& orbiting = world->CreateObject("Orbiting");
    auto& movement = orbiting.AddComponent<skyline::MovementCamera>();
    movement.target = &centre;
    movement.speedMove = 2.0f;
    GameObject& spinning = world->CreateObject("Spinning");
    spinning.AddComponent<skyline::Rotate>();
    // One frame goes by before the angles are read, keeping anything done at startup out of the
    // measured turn.
    world.Step(1);
    const float spinStart = spinning.GetTransform().EulerAngles().y;
    const float orbitStart = orbiting.GetTransform().EulerAngles().y;
    world.Step(30);
    const float seconds = 30 * TestWorld::kFrameTime;
    // DeltaAngle gives the shortest signed turn, so crossing 360 does no harm, but the turn must
    // stay below 180 degrees: at 100 a second, less than 1.8 s.
    EXPECT_NEAR(Mathf::DeltaAngle(spinStart, spinning.GetTransform().EulerAngles().y), 100.0f * seconds,
                0.1f);
    EXPECT_NEAR(Mathf::DeltaAngle(orbitStart, orbiting.GetTransform().EulerAngles().y), 40.0f * seconds,
                0.1f);
    // The orbit keeps its starting radius, from the origin to the centre at z 10.
    EXPECT_NEAR(Vector3::Distance(orbiting.GetTransform().Position(), movement.point), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace sky::test
