// The committed driving demos, replayed with the real engine in the street-drive scene: the car-jack and the
// bike ride.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonCharacter.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/DriveVehicle.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::DriveVehicle;
using skyline::VehicleStatus;

void PlayDemo(TestWorld& world, const char* script) {
    InputScript timeline;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SourceDir() + "/" + script, timeline, error)) << error;
    world->System<InputSystem>().PlayScript(std::move(timeline));
}

TEST(VehicleDemoTest, CarJackThrowsTheDriverOutDrivesTwoHundredMetresAndGetsOut) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    PlayDemo(world, "content/demos/car-jack.input.json");
    Ref<GameObject> hero = world->Find("Hero");
    GameObject& car = *world->Find("Car");
    const Vector3 start = hero->GetTransform().Position();
    float lowest = start.y;
    bool drove = false;
    while (world->GetTime().time < 25.0) {
        world.Step();
        lowest = std::min(lowest, hero->GetTransform().Position().y);
        drove |= car.GetComponent<AIVehicle>()->vehicleStatus == VehicleStatus::Player;
    }
    EXPECT_TRUE(drove);
    EXPECT_EQ(world->Find("Driver"), nullptr) << "the thrown-out driver was removed";
    const DriveVehicle& drive = *hero->GetComponent<DriveVehicle>();
    EXPECT_FALSE(drive.InVehicle()) << "out of the car again";
    EXPECT_TRUE(hero->GetComponent<skyline::ThirdPersonCharacter>()->IsEnabled());
    const Vector3 end = hero->GetTransform().Position();
    EXPECT_GT(end.z - start.z, 200.0f) << "driven 200 m up the street";
    EXPECT_LT(std::abs(end.x), 6.0f) << "still on the street";
    EXPECT_LT(Vector3::Distance(end, car.GetTransform().Position()), 3.0f) << "standing at the car";
    EXPECT_EQ(car.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);
    EXPECT_GT(lowest, -0.6f) << "seated he hangs a little below the street; never further";
}

TEST(VehicleDemoTest, BikeRideThrowsTheRiderOffRidesAHundredMetresAndGetsOff) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    PlayDemo(world, "content/demos/bike-ride.input.json");
    Ref<GameObject> hero = world->Find("Hero");
    GameObject& bike = *world->Find("Bike");
    const Vector3 start = bike.GetTransform().Position();
    bool rode = false;
    while (world->GetTime().time < 38.0) {
        world.Step();
        rode |= bike.GetComponent<AIVehicle>()->vehicleStatus == VehicleStatus::Player;
    }
    EXPECT_TRUE(rode);
    EXPECT_EQ(world->Find("Rider"), nullptr) << "the rider who fell off was removed";
    EXPECT_FALSE(hero->GetComponent<DriveVehicle>()->InVehicle()) << "off the bike again";
    EXPECT_TRUE(hero->GetComponent<skyline::ThirdPersonCharacter>()->IsEnabled());
    const Vector3 end = hero->GetTransform().Position();
    EXPECT_GT(end.z - start.z, 100.0f) << "ridden 100 m up the street";
    EXPECT_LT(std::abs(end.x), 6.0f) << "still on the road";
    EXPECT_LT(Vector3::Distance(end, bike.GetTransform().Position()), 2.0f) << "standing at the bike";
    EXPECT_EQ(bike.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);
}

}  // namespace
}  // namespace sky::test
