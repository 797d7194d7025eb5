// The committed driving demos, replayed with the real engine: the car-jack in the street-drive scene.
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

TEST(VehicleDemoTest, CarJackThrowsTheDriverOutDrivesTwoHundredMetresAndGetsOut) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SourceDir() + "/content/demos/car-jack.input.json", script, error)) << error;
    world->System<InputSystem>().PlayScript(std::move(script));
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

}  // namespace
}  // namespace sky::test
