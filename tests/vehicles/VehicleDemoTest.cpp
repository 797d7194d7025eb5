// The committed driving demos, replayed with the real engine in the street-drive scene: the car-jack and the
// bike ride.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "player/ThirdPersonCharacter.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/VehicleControl.h"
#include "vehicles/VehicleDashboard.h"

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

/// The end of a demo: the hero walks again, on the road, within `reach` of the vehicle he left running.
void ExpectOutOnTheRoadBeside(const GameObject& hero, const GameObject& vehicle, float reach) {
    EXPECT_FALSE(hero.GetComponent<DriveVehicle>()->InVehicle()) << "out of the vehicle again";
    EXPECT_TRUE(hero.GetComponent<skyline::ThirdPersonCharacter>()->IsEnabled());
    const Vector3 end = hero.GetTransform().Position();
    EXPECT_LT(std::abs(end.x), 6.0f) << "still on the road";
    EXPECT_LT(Vector3::Distance(end, vehicle.GetTransform().Position()), reach) << "standing at the vehicle";
    EXPECT_EQ(vehicle.GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::EmptyOn);
}

TEST(VehicleDemoTest, CarJackThrowsTheDriverOutDrivesTwoHundredMetresAndGetsOut) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    PlayDemo(world, "content/demos/car-jack.input.json");
    Ref<GameObject> hero = world->Find("Hero");
    GameObject& car = *world->Find("Car");
    GameObject& dashboard = *world->Find("HUD/Dashboard");
    const GameObject& heroControls = *world->Find("Controls");
    const Text& speed = *world->Find("HUD/Dashboard/Speed")->GetComponent<Text>();
    const Text& gear = *world->Find("HUD/Dashboard/Gear")->GetComponent<Text>();
    const Vector3 start = hero->GetTransform().Position();
    float lowest = start.y;
    bool drove = false;
    std::string fastest;
    while (world->GetTime().time < 25.0) {
        world.Step();
        lowest = std::min(lowest, hero->GetTransform().Position().y);
        const bool driving = car.GetComponent<AIVehicle>()->vehicleStatus == VehicleStatus::Player;
        drove |= driving;
        if (!driving)
            continue;
        ASSERT_TRUE(dashboard.ActiveSelf()) << "the dashboard shows while he drives";
        ASSERT_FALSE(heroControls.ActiveSelf()) << "his fight buttons do not";
        const skyline::VehicleControl& control = *car.GetComponent<skyline::VehicleControl>();
        const int kmh = static_cast<int>(std::lround(std::abs(control.ForwardSpeed()) * 3.6f));
        ASSERT_EQ(speed.GetText(), std::to_string(kmh) + " km/h");
        ASSERT_STREQ(gear.GetText().c_str(), skyline::VehicleDashboard::GearLabel(control.Gear()));
        if (world->GetTime().time > 16.0 && world->GetTime().time < 16.1)
            fastest = speed.GetText();
    }
    EXPECT_TRUE(drove);
    EXPECT_FALSE(dashboard.ActiveSelf()) << "and hides once he is out";
    EXPECT_TRUE(heroControls.ActiveSelf()) << "his own controls are back";
    EXPECT_GT(std::stoi(fastest), 60) << "full throttle up the street: " << fastest;
    EXPECT_EQ(world->Find("Driver"), nullptr) << "the thrown-out driver was removed";
    EXPECT_GT(hero->GetTransform().Position().z - start.z, 200.0f) << "driven 200 m up the street";
    ExpectOutOnTheRoadBeside(*hero, car, 3.0f);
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
    EXPECT_GT(hero->GetTransform().Position().z - start.z, 100.0f) << "ridden 100 m up the street";
    ExpectOutOnTheRoadBeside(*hero, bike, 2.0f);
}

}  // namespace
}  // namespace sky::test
