// Riding the bike in the street-drive scene with the game's hero (real physics and animation): the four
// stages in order with the exit let go at 0.8 of its clip, the rider falling from the seat, the bike held
// upright while ridden and falling over once abandoned.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/VehicleControl.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::BikeComponents;
using skyline::DriveVehicle;
using skyline::PlayerBikeStatus;
using skyline::VehicleStatus;

// One continuous ride: each part starts from the state the one before it left, so the parts cannot
// be reordered.
TEST(BikeTest, GetOnRideGetOffAndTheAbandonedBikeFallsOver) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    world.Step(5);
    Ref<GameObject> hero = world->Find("Hero");
    GameObject& bike = *world->Find("Bike");
    BikeComponents& points = *bike.GetComponent<BikeComponents>();
    DriveVehicle& drive = *hero->GetComponent<DriveVehicle>();
    auto upright = [&] { return Vector3::Dot(bike.GetTransform().Up(), Vector3::Up()); };
    // Seeded with the current stage, so the list compared at the end begins with Idle.
    std::vector<PlayerBikeStatus> stages{drive.playerBikeStatus};
    // Samples the stage after each frame and records only changes, so a long stage appears once.
    // Stepping the world without it could miss a stage. Asking for kFrameTime seconds runs exactly
    // one frame.
    auto run = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += TestWorld::kFrameTime) {
            world.Step();
            if (stages.back() != drive.playerBikeStatus)
                stages.push_back(drive.playerBikeStatus);
        }
    };
    EXPECT_GT(upright(), 0.99f) << "its rider holds it up";

    InputDriver input(world->System<InputSystem>());
    // Puts the hero 0.4 m to the -x side of the handle trigger, turned the same way, instead of
    // walking him there.
    hero->GetComponent<Rigidbody>()->SetPosition(points.handleTrigger->Position() + Vector3{-0.4f, 0.0f, 0.0f});
    hero->GetComponent<Rigidbody>()->SetRotation(points.handleTrigger->Rotation());
    input.HoldKey(KeyCode::F);
    run(1.0);
    input.ReleaseKey(KeyCode::F);
    ASSERT_TRUE(drive.gettingOnBike);
    EXPECT_FALSE(drive.gettingOnCar);
    run(2.5);
    ASSERT_EQ(drive.playerBikeStatus, PlayerBikeStatus::Sit);
    EXPECT_EQ(points.driver.Get(), nullptr) << "the rider fell off";
    GameObject* rider = world->Find("Rider");
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->GetComponent<Ragdoll>()->IsLimp());
    EXPECT_EQ(bike.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::Player);

    const Vector3 start = bike.GetTransform().Position();
    input.HoldKey(KeyCode::W);
    // Checks 240 single frames, 4 s in all, so a brief tilt is caught as well as a lasting one. An
    // up component of 0.9 is a lean of about 26 degrees.
    for (int frame = 0; frame < 240; ++frame) {
        run(TestWorld::kFrameTime);
        ASSERT_GT(upright(), 0.9f) << "held upright while ridden, frame " << frame;
    }
    input.ReleaseKey(KeyCode::W);
    // S slows the bike down before the exit; the speed check below confirms it has nearly stopped.
    input.HoldKey(KeyCode::S);
    run(3.0);
    input.ReleaseKey(KeyCode::S);
    EXPECT_GT(Vector3::Distance(bike.GetTransform().Position(), start), 15.0f) << "it rode";
    EXPECT_LT(std::abs(bike.GetComponent<skyline::VehicleControl>()->ForwardSpeed()), 1.0f);

    // F stays held through the whole (short) exit and a little beyond: he does not hop straight back on.
    input.HoldKey(KeyCode::F);
    run(0.3);
    ASSERT_EQ(drive.playerBikeStatus, PlayerBikeStatus::GettingOff);
    float lastTime = 0.0f;
    float leastUpright = 1.0f;
    // gettingOnBike stays true during the exit too, so its clearing marks the end. The clip time
    // is read before each step, which leaves lastTime at the last frame he was still climbing off.
    // If the flag were already clear, lastTime would stay 0 and fail the check below.
    while (drive.gettingOnBike) {
        lastTime = hero->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
        leastUpright = std::min(leastUpright, upright());
        run(TestWorld::kFrameTime);
    }
    EXPECT_GT(leastUpright, 0.9f) << "it stays up while he climbs off";
    run(0.5);
    EXPECT_FALSE(drive.InVehicle()) << "the get-out button held on is no get-in";
    input.ReleaseKey(KeyCode::F);
    EXPECT_GT(lastTime, 0.7f);
    // The 0.05 allows for the clip running a little past the exit point between two frames.
    EXPECT_LE(lastTime, DriveVehicle::kBikeExitEnd + 0.05f);
    // The exact match also rules out extra stages: hopping back on would add another GettingOn
    // after the last Idle.
    EXPECT_EQ(stages, (std::vector<PlayerBikeStatus>{PlayerBikeStatus::Idle, PlayerBikeStatus::GettingOn,
                                                     PlayerBikeStatus::Sit, PlayerBikeStatus::GettingOff,
                                                     PlayerBikeStatus::Idle}));
    EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
    // Off the bike he must stand straight again, whatever lean the bike had.
    EXPECT_NEAR(Vector3::Dot(hero->GetTransform().Up(), Vector3::Up()), 1.0f, 1e-4f);
    EXPECT_EQ(bike.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);

    run(4.0);
    // Below 0.7 the bike leans more than about 45 degrees, well past the 26 allowed during the
    // ride.
    EXPECT_LT(upright(), 0.7f) << "nobody holds it: it falls over";
    EXPECT_LT(Vector3::Distance(hero->GetTransform().Position(), points.handleTrigger->Position()), 2.0f)
        << "he stands by the bike";
}

}  // namespace
}  // namespace sky::test
