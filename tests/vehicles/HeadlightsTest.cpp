// A car's headlights follow the sun and the engine: lit (glowing lamps, the road ahead lit) while the engine
// runs at dusk, unlit by day and in a parked car at night; and they go on as the sun sets.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/Headlights.h"
#include "vehicles/StreetFixture.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::Headlights;
using skyline::VehicleStatus;

/// The street, a sun `sunPitch` degrees above the horizon and a hatchback whose traffic driver has it in
/// `status` (no loop: a running engine, standing still).
nlohmann::json Scene(float sunPitch, VehicleStatus status) {
    nlohmann::json objects = street::Street();
    objects.push_back({{"name", "Sun"},
                       {"rotation", {sunPitch, 30, 0}},
                       {"components", {{{"type", "Light"}}}}});
    const char* name = status == VehicleStatus::AI ? "AI" : "EmptyOff";
    objects.push_back(street::Car("Car", {street::kLane, 0, 0}, 0, {{{"type", "AIVehicle"}, {"vehicleStatus", name}}}));
    return {{"objects", objects}};
}

TEST(HeadlightsTest, LitWhileTheEngineRunsAtDuskOnlyAndOnAsTheSunSets) {
    struct Case {
        const char* what;
        float sunPitch;
        VehicleStatus status;
        bool lit;
    };
    for (const Case& c : {Case{"running by day", 50.0f, VehicleStatus::AI, false},
                          Case{"running at dusk", 4.0f, VehicleStatus::AI, true},
                          Case{"parked at dusk, the engine off", 4.0f, VehicleStatus::EmptyOff, false}}) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.LoadSceneJson(Scene(c.sunPitch, c.status));
        world.Step(3);
        GameObject& car = *world->Find("Car");
        const Headlights& lights = *car.GetComponent<Headlights>();
        ASSERT_EQ(lights.lamps.size(), 2u);
        EXPECT_EQ(lights.IsOn(), c.lit);
        for (const Ref<MeshRenderer>& lamp : lights.lamps)
            EXPECT_EQ(lamp->GetMaterial(), c.lit ? lights.lampOn : lights.lampOff);
        EXPECT_GT(lights.lampOn->GetEmission().r, 5.0f * lights.lampOff->GetEmission().r) << "lit lamps glow";
        EXPECT_EQ(lights.beam->IsEnabled(), c.lit) << "the road ahead lit";
        if (c.lit) {
            const Vector3 patch = lights.beam->GetTransform().Position();
            EXPECT_GT(patch.z, car.GetTransform().Position().z + 3.0f) << "in front of the car";
            EXPECT_NEAR(patch.y, 0.1f, 0.1f) << "just over the road";
        }
    }

    // The sun sets over a running car: off while it is high, on once it is low, brighter as it sinks.
    TestWorld world;
    world.LoadSceneJson(Scene(40.0f, VehicleStatus::AI));
    world.Step(3);
    const Headlights& lights = *world->Find("Car")->GetComponent<Headlights>();
    Transform& sun = world->Find("Sun")->GetTransform();
    EXPECT_FALSE(lights.IsOn());
    sun.SetEulerAngles({12.0f, 30.0f, 0.0f});
    world.Step(2);
    EXPECT_TRUE(lights.IsOn()) << "darkness " << world->System<RenderSystem>().Darkness();
    const float dusk = lights.beam->Tint().a;
    sun.SetEulerAngles({2.0f, 30.0f, 0.0f});
    world.Step(2);
    EXPECT_GT(lights.beam->Tint().a, dusk + 0.1f);
}

}  // namespace
}  // namespace sky::test
