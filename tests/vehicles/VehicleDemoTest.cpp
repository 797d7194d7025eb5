// The committed driving demos, replayed by the skyline command line headless in the street-drive scene, judged
// by the state it dumps at the end: the car-jack and the bike ride; and the dashboard all through the car-jack,
// watched frame by frame in a test world.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/VehicleControl.h"
#include "vehicles/VehicleDashboard.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::VehicleStatus;

// Where the street scene puts the hero and the bike along the street (content/scenes/StreetDrive.scene.json).
constexpr float kHeroStartZ = -200.7f;
constexpr float kBikeStartZ = -260.0f;

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path)
            return &object;
    }
    return nullptr;
}

Vector3 PositionOf(const nlohmann::json& object) {
    const nlohmann::json& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

/// The state the skyline command line dumps after replaying `script` headless in the street scene.
nlohmann::json DemoDump(const char* script, const char* seconds) {
    ScratchFolder folder{"skyline-vehicle-demo"};
    LogCapture log;
    const std::string dump = (folder / "state.json").string();
    EXPECT_EQ(0, RunSkyline({"--headless", "--scene", "StreetDrive", "--seconds", seconds, "--input-script",
                             SourceDir() + "/" + script, "--data-dir", folder.Path().string(), "--dump-state",
                             dump}));
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

/// The end of a demo as the dump shows it: the hero walks again, on the road, `driven` metres on from `startZ`
/// (where he or the vehicle started) and within `reach` of the vehicle he left running, whose own driver is gone.
void ExpectOutOnTheRoadBeside(const nlohmann::json& dump, const char* vehicleName, const char* ownDriver,
                              float startZ, float driven, float reach) {
    const nlohmann::json* hero = FindObject(dump, "Hero");
    const nlohmann::json* vehicle = FindObject(dump, vehicleName);
    ASSERT_TRUE(hero && vehicle) << "the hero and the vehicle are root objects again";
    const nlohmann::json& drive = (*hero)["components"]["DriveVehicle"];
    EXPECT_FALSE(drive["gettingOnCar"].get<bool>() || drive["gettingOnBike"].get<bool>()) << "out of the vehicle";
    EXPECT_TRUE((*hero)["components"]["ThirdPersonCharacter"]["enabled"].get<bool>()) << "walking";
    const Vector3 end = PositionOf(*hero);
    EXPECT_LT(std::abs(end.x), 6.0f) << "still on the road";
    EXPECT_GT(end.z - startZ, driven) << "driven up the street";
    EXPECT_LT(Vector3::Distance(end, PositionOf(*vehicle)), reach) << "standing at the vehicle";
    EXPECT_EQ((*vehicle)["components"]["AIVehicle"]["vehicleStatus"], "EmptyOn");
    EXPECT_EQ(FindObject(dump, ownDriver), nullptr) << "the thrown-out driver was removed";
    EXPECT_EQ(FindObject(dump, std::string(vehicleName) + "/" + ownDriver), nullptr) << "not in its seat either";
}

TEST(VehicleDemoTest, CarJackThrowsTheDriverOutDrivesTwoHundredMetresAndGetsOut) {
    const nlohmann::json dump = DemoDump("content/demos/car-jack.input.json", "25");
    ASSERT_TRUE(dump.is_object()) << "the run wrote its dump";
    ExpectOutOnTheRoadBeside(dump, "Car", "Driver", kHeroStartZ, 200.0f, 3.0f);
    EXPECT_FALSE(FindObject(dump, "HUD/Dashboard")->at("active").get<bool>()) << "the dashboard hides once he is out";
    EXPECT_TRUE(FindObject(dump, "Controls")->at("active").get<bool>()) << "his own controls are back";
}

TEST(VehicleDemoTest, BikeRideThrowsTheRiderOffRidesAHundredMetresAndGetsOff) {
    const nlohmann::json dump = DemoDump("content/demos/bike-ride.input.json", "38");
    ASSERT_TRUE(dump.is_object()) << "the run wrote its dump";
    ExpectOutOnTheRoadBeside(dump, "Bike", "Rider", kBikeStartZ, 100.0f, 2.0f);
}

TEST(VehicleDemoTest, TheDashboardShowsSpeedAndGearAllThroughTheCarJackDrive) {
    TestWorld world;
    world.LoadScene("content/scenes/StreetDrive.scene.json");
    InputScript timeline;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SourceDir() + "/content/demos/car-jack.input.json", timeline, error)) << error;
    world->System<InputSystem>().PlayScript(std::move(timeline));
    Ref<GameObject> hero = world->Find("Hero");
    GameObject& car = *world->Find("Car");
    GameObject& dashboard = *world->Find("HUD/Dashboard");
    const GameObject& heroControls = *world->Find("Controls");
    const Text& speed = *world->Find("HUD/Dashboard/Speed")->GetComponent<Text>();
    const Text& gear = *world->Find("HUD/Dashboard/Gear")->GetComponent<Text>();
    float lowest = hero->GetTransform().Position().y;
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
    EXPECT_GT(std::stoi(fastest), 60) << "full throttle up the street: " << fastest;
    EXPECT_GT(lowest, -0.6f) << "seated he hangs a little below the street; never further";
}

}  // namespace
}  // namespace sky::test
