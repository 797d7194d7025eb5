/*
 * Steps a small scene frame by frame and checks where an orbiting camera ends up when its target
 * moves or changes, time slows or stops, the look axes are held, or a wall gets in the way. Each
 * test starts from a rig that has already run two frames on A, and reads either the pivot it
 * orbits or the position of the rig's own object.
 */
#include "platform/camera/FreeLookRig.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class FreeLookRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The wall is 1 deep around z = -3, so it fills -3.5 to -2.5, between A and the resting
        // camera at z = -4. It starts inactive because it would otherwise pull the camera in
        // during every test.
        world.LoadSceneJson({{"objects",
                              {{{"name", "A"}, {"position", {0, 0, 0}}},
                               {{"name", "B"}, {"position", {20, 0, 0}}},
                               {{"name", "Wall"},
                                {"layer", "Buildings"},
                                {"position", {0, 1.5, -3}},
                                {"active", false},
                                {"components", {{{"type", "BoxCollider"}, {"size", {10, 10, 1}}}}}},
                               {{"name", "Rig"},
                                {"components",
                                 {{{"type", "FreeLookRig"},
                                   {"follow", "@A"},
                                   {"offset", {0, 1.5, 0}},
                                   {"distance", 4},
                                   {"pitch", 0},
                                   {"minPitch", -20},
                                   {"maxPitch", 50},
                                   {"switchTime", 0.5},
                                   {"lineOfSightMask", {"Buildings"}}}}}}}}});
        rig = world->Find("Rig")->GetComponent<FreeLookRig>();
        world.Step(2);
    }
    Vector3 CameraPosition() { return rig->GetTransform().Position(); }
    Transform& Object(const char* name) { return world->Find(name)->GetTransform(); }

    TestWorld world;
    FreeLookRig* rig = nullptr;
};

TEST_F(FreeLookRigTest, OrbitsItsTargetAtTheRestingDistance) {
    EXPECT_LT(Vector3::Distance(CameraPosition(), {0, 1.5f, -4}), 1e-3f);
    Object("A").SetPosition({3, 0, 2});
    world.Step(1);
    EXPECT_LT(Vector3::Distance(CameraPosition(), {3, 1.5f, -2}), 1e-3f) << "it keeps up with a moving target";
}

TEST_F(FreeLookRigTest, ASwitchedTargetIsReachedSmoothlyWithinTheSwitchTime) {
    rig->SetFollow(&Object("B"));
    EXPECT_TRUE(rig->IsSwitching());
    float previousX = rig->Pivot().x;
    float largestStep = 0.0f;
    // The time limit ends the loop if the switch never finishes; the distance check below then
    // reports it.
    while (rig->IsSwitching() && world->GetTime().unscaledTime < 2.0) {
        world.Step(1);
        largestStep = std::max(largestStep, rig->Pivot().x - previousX);
        EXPECT_GE(rig->Pivot().x, previousX - 1e-4f) << "it never swings back";
        previousX = rig->Pivot().x;
    }
    EXPECT_LT(Vector3::Distance(rig->Pivot(), {20, 1.5f, 0}), 1e-3f);
    // At 60 frames a second the 0.5 s switch takes about 30 frames, or 0.67 units a frame on
    // average. The limit of 2 leaves room for a faster middle part but not for a jump.
    EXPECT_LT(largestStep, 20.0f * 0.1f) << "no jump: no frame covers more than a tenth of the way";
    rig->SetFollow(&Object("A"));
    world.Step(1);
    EXPECT_GT(rig->Pivot().x, 10.0f) << "and back again, easing from where it was";
}

TEST_F(FreeLookRigTest, EasesInRealTimeDuringSlowMotionAndFreezesWhenPaused) {
    world->SetTimeScale(0.2f);
    rig->SetFollow(&Object("B"));
    // 0.12 / 0.2 = 0.6, just past the switch time of 0.5; counted in game time, the switch would
    // still be under way.
    world.StepSeconds(0.12);  // 0.6 s of real time
    EXPECT_FALSE(rig->IsSwitching()) << "the switch time is real time";

    world->SetTimeScale(0.0f);
    const Vector3 before = CameraPosition();
    // B is the followed target by now, so moving it would carry the camera along if the rig still
    // ran at time scale 0.
    Object("B").SetPosition({25, 0, 0});
    world.Step(10);
    EXPECT_EQ(CameraPosition(), before);
}

TEST_F(FreeLookRigTest, TheLookAxesTurnAndTiltWithinThePitchLimits) {
    InputDriver input(world->System<InputSystem>());
    input.SetAxis("Mouse X", 1.0f);
    input.SetAxis("Mouse Y", -1.0f);  // pulling down looks up... pushing up looks down
    world.Step(120);
    EXPECT_GT(rig->Yaw(), 1.0f);
    EXPECT_FLOAT_EQ(rig->Pitch(), 50.0f) << "held at the highest pitch";
    input.SetAxis("Mouse Y", 1.0f);
    // The pitch now has 70 degrees to cover, from 50 down to -20, against 50 in the first run.
    world.Step(200);
    EXPECT_FLOAT_EQ(rig->Pitch(), -20.0f) << "held at the lowest pitch";
}

TEST_F(FreeLookRigTest, AWallBehindPullsTheCameraIn) {
    world->Find("Wall")->SetActive(true);
    world.Step(2);
    EXPECT_LT(Vector3::Distance(CameraPosition(), Object("A").Position() + Vector3(0, 1.5f, 0)), 4.0f);
    // The near face of the wall is at z = -2.5, so anything greater is on the target's side.
    EXPECT_GT(CameraPosition().z, -2.5f) << "in front of the wall";
}

}  // namespace
}  // namespace sky::test
