// City traffic with real physics: traffic drivers on a straight street stop for the hero standing in their
// lane and for the car ahead, then drive on; the traffic manager fills its budget out of the camera's view on
// the block loops of a small city, the cars drive their loops without piling up, and a car the hero takes
// leaves the traffic and is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/StreetFixture.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleControl.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::TrafficManager;
using skyline::VehicleControl;
using skyline::VehicleStatus;
using street::kLane;

/// A loop up the east lane of the street and back down the west one.
nlohmann::json StreetLoop() {
    const float end = street::kLength * 0.5f - 20.0f;
    return {{kLane, 0, -end}, {kLane, 0, end}, {-kLane, 0, end}, {-kLane, 0, -end}};
}

/// A stand-in for the hero: an upright capsule on the player's layer, tagged "Player".
nlohmann::json Pedestrian(const Vector3& at) {
    return {{"name", "Hero"},
            {"tag", "Player"},
            {"layer", "Player"},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "Rigidbody"}, {"isKinematic", true}},
              {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.3}, {"height", 1.8}}}}};
}

/// Distance on the ground from `point` to the nearest side of `loop`.
float DistanceToLoop(const std::vector<Vector3>& loop, const Vector3& point) {
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector3& a = loop[i];
        const Vector3 side = loop[(i + 1) % loop.size()] - a;
        const float t = std::clamp(Vector3::Dot(point - a, side) / side.SqrMagnitude(), 0.0f, 1.0f);
        const Vector3 flat{point.x, a.y, point.z};
        nearest = std::min(nearest, Vector3::Distance(flat, a + side * t));
    }
    return nearest;
}

float BumperGap(GameObject& car, const Vector3& point) {
    return point.z - car.GetTransform().Position().z - car.GetComponent<AIVehicle>()->frontOffset;
}

TEST(TrafficTest, TheDriverStopsForTheHeroInItsLaneAndDrivesOnOnceHeIsGone) {
    TestWorld world;
    nlohmann::json objects = street::Street();
    objects.push_back(street::Car("Car", {kLane, 0, -200}, 0.0f,
                                  {{{"type", "AIVehicle"}, {"vehicleStatus", "AI"}, {"waypoints", StreetLoop()}}}));
    objects.push_back(Pedestrian({kLane, 0, -120}));
    world.LoadSceneJson({{"objects", objects}});
    GameObject& car = *world->Find("Car");
    GameObject& hero = *world->Find("Hero");
    world.StepSeconds(15.0);
    const float gap = BumperGap(car, hero.GetTransform().Position());
    EXPECT_GT(gap, 1.5f) << "stopped short of him";
    EXPECT_LT(gap, 8.0f) << "and not far back";
    EXPECT_LT(std::abs(car.GetComponent<VehicleControl>()->ForwardSpeed()), 0.2f);
    EXPECT_TRUE(car.GetComponent<AIVehicle>()->IsBlocked());

    hero.GetComponent<Rigidbody>()->SetPosition({-15.0f, 0.15f, -120.0f});  // onto the sidewalk
    world.StepSeconds(6.0);
    EXPECT_GT(car.GetTransform().Position().z, -110.0f) << "the lane is clear again";
    EXPECT_FALSE(car.GetComponent<AIVehicle>()->IsBlocked());
}

TEST(TrafficTest, TheDriverStopsBehindTheCarAhead) {
    TestWorld world;
    nlohmann::json objects = street::Street();
    objects.push_back(street::Car("Car", {kLane, 0, -200}, 0.0f,
                                  {{{"type", "AIVehicle"}, {"vehicleStatus", "AI"}, {"waypoints", StreetLoop()}}}));
    objects.push_back(street::Car("Parked", {kLane, 0, -120}, 0.0f,
                                  {{{"type", "AIVehicle"}, {"vehicleStatus", "EmptyOff"}}}));
    world.LoadSceneJson({{"objects", objects}});
    GameObject& car = *world->Find("Car");
    GameObject& parked = *world->Find("Parked");
    world.StepSeconds(1.0);
    const Vector3 parkedAt = parked.GetTransform().Position();  // settled on its springs
    EXPECT_GT(car.GetComponent<VehicleControl>()->ForwardSpeed(), 2.0f) << "it sets off";
    world.StepSeconds(14.0);
    const float gap = BumperGap(car, parkedAt) - parked.GetComponent<AIVehicle>()->frontOffset;
    EXPECT_GT(gap, 1.5f) << "bumper to bumper distance";
    EXPECT_LT(gap, 8.0f);
    EXPECT_LT(Vector3::Distance(parked.GetTransform().Position(), parkedAt), 0.05f) << "never touched";
}

class TrafficCityTest : public ::testing::Test {
protected:
    static constexpr int kBudget = 8;

    void SetUp() override { Load(); }
    /// The small city with its traffic; `keepClear` names objects no loop may pass near.
    void Load(const nlohmann::json& keepClear = nlohmann::json::array()) {
        const nlohmann::json traffic = {
            {"type", "TrafficManager"},
            {"city", "@City#CityBuilder"},
            {"carTemplates",
             {street::kHatchback, "content/templates/vehicles/saloon.template.json",
              "content/templates/vehicles/van.template.json"}},
            {"maxCars", kBudget},
            {"minSpawnDistance", 25},
            {"spawnRadius", 140},
            {"keepClear", keepClear}};
        world.LoadSceneJson(
            {{"objects",
              {{{"name", "City"},
                {"components", {{{"type", "CityBuilder"}, {"blocksPerSide", 3}, {"parkedCars", 0}}}}},
               Pedestrian({0, 0.15f, 0}),
               {{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"position", {0, 2, 0}},
                {"components", {{{"type", "Camera"}}}}},
               {{"name", "Traffic"}, {"components", {traffic}}}}}});
        world.Step();
    }
    TrafficManager& Traffic() { return *TrafficManager::instance; }
    static float OffLoop(const AIVehicle& car, const Vector3& point) { return DistanceToLoop(car.Loop(), point); }

    TestWorld world;
};

TEST_F(TrafficCityTest, FillsItsBudgetOutOfViewAndDrivesTheBlockLoops) {
    ASSERT_EQ(Traffic().Loops().size(), 9u) << "one loop per block";
    ASSERT_EQ(Traffic().CarCount(), static_cast<size_t>(kBudget));
    std::vector<Vector3> start;
    for (size_t i = 0; i < Traffic().CarCount(); ++i) {
        const Vector3 at = Traffic().Car(i)->GetTransform().Position();
        EXPECT_GE(Vector3::Distance(at, {0, 0, 0}), 25.0f);
        // The camera looks along +z from the hero: no car was placed in front of it.
        const Vector3 seen = at - Vector3{0, 2, 0};
        EXPECT_LT(Vector3::Dot(seen.Normalized(), Vector3::Forward()), std::cos(60.0f * Mathf::kDeg2Rad) + 1e-3f);
        start.push_back(at);
    }
    std::vector<float> travelled(start.size(), 0.0f);
    std::vector<Vector3> last = start;
    for (int second = 0; second < 30; ++second) {
        world.StepSeconds(1.0);
        for (size_t i = 0; i < Traffic().CarCount(); ++i) {
            const AIVehicle& car = *Traffic().Car(i);
            const Vector3 at = car.GetTransform().Position();
            travelled[i] += Vector3::Distance(at, last[i]);
            last[i] = at;
            ASSERT_GT(Vector3::Dot(car.GetTransform().Up(), Vector3::Up()), 0.9f) << "car " << i << " tipped";
            EXPECT_LT(OffLoop(car, at), 4.0f) << "car " << i << " left its lane at " << second << " s";
        }
    }
    for (size_t i = 0; i < travelled.size(); ++i)
        EXPECT_GT(travelled[i], 120.0f) << "car " << i << " drove its loop";
    for (const PlayRecord& played : world->System<AudioSystem>().PlayLog()) {
        EXPECT_EQ(played.clip->Path().find("tyre_squeal"), std::string::npos)
            << "traffic takes its corners and stops without a squeal (at " << played.gameTime << " s)";
    }
    for (size_t i = 0; i < Traffic().CarCount(); ++i) {
        for (size_t j = i + 1; j < Traffic().CarCount(); ++j) {
            EXPECT_GT(Vector3::Distance(Traffic().Car(i)->GetTransform().Position(),
                                        Traffic().Car(j)->GetTransform().Position()),
                      3.0f)
                << "cars " << i << " and " << j << " piled up";
        }
    }
}

TEST(TrafficKeepClearTest, NoLoopPassesNearAKeepClearPointOrThroughAStreetProp) {
    // Streets run at x = +-30 between the three columns of blocks; a block's loop keeps 2.5 m right of a
    // street's centre line. The hero standing in the middle of the east street is within 10 m of the lanes of
    // the two blocks either side of it; a barrel 3 m east of that centre line stands in one lane only, and
    // one on the sidewalk beyond the kerb (x = 36) in none.
    struct Case {
        const char* what;
        const char* field;
        Vector3 at;
        float clearance;  // metres no lane may come nearer than
        size_t loops;
    };
    // A bare group (barrels under one parent) stands for what it groups, not for its own origin.
    for (const Case& c : {Case{"the hero's start", "keepClear", {30, 0, 0}, 10.0f, 7u},
                          Case{"a barrel in a lane", "streetProps", {33, 0, 0}, 4.0f, 8u},
                          Case{"a barrel on the sidewalk", "streetProps", {38, 0, 0}, 4.0f, 9u},
                          Case{"a group of barrels in a lane", "streetProps", {-33, 0, 0}, 4.0f, 8u}}) {
        SCOPED_TRACE(c.what);
        const bool group = std::string(c.what).find("group") != std::string::npos;
        const nlohmann::json point =
            group ? nlohmann::json{{"name", "Point"},
                                   {"children", {{{"name", "Barrel"},
                                                  {"position", {c.at.x, c.at.y, c.at.z}},
                                                  {"components", {{{"type", "SphereCollider"}}}}}}}}
                  : nlohmann::json{{"name", "Point"}, {"position", {c.at.x, c.at.y, c.at.z}}};
        TestWorld world;
        world.LoadSceneJson(
            {{"objects",
              {{{"name", "City"},
                {"components", {{{"type", "CityBuilder"}, {"blocksPerSide", 3}, {"parkedCars", 0}}}}},
               Pedestrian({-90, 0, -90}),
               point,
               {{"name", "Traffic"},
                {"components",
                 {{{"type", "TrafficManager"},
                   {"city", "@City#CityBuilder"},
                   {"carTemplates", {street::kHatchback}},
                   {"maxCars", 0},
                   {c.field, {"@Point"}}}}}}}}});
        world.Step();
        const TrafficManager& traffic = *TrafficManager::instance;
        EXPECT_EQ(traffic.Loops().size(), c.loops);
        for (const std::vector<Vector3>& loop : traffic.Loops())
            EXPECT_GE(DistanceToLoop(loop, c.at), c.clearance) << "a loop passes by";
    }
}

TEST_F(TrafficCityTest, ACarTheHeroTakesLeavesTheTrafficAndIsReplaced) {
    AIVehicle& taken = *Traffic().Car(0);
    taken.vehicleStatus = VehicleStatus::Player;
    world.StepSeconds(2.0);
    EXPECT_EQ(Traffic().CarCount(), static_cast<size_t>(kBudget)) << "a new car made up the budget";
    for (size_t i = 0; i < Traffic().CarCount(); ++i)
        EXPECT_NE(Traffic().Car(i), &taken);
    taken.vehicleStatus = VehicleStatus::EmptyOn;
    world.StepSeconds(2.0);
    EXPECT_EQ(taken.vehicleStatus, VehicleStatus::EmptyOn) << "left where the hero got out, not taken back";
}

}  // namespace
}  // namespace sky::test
