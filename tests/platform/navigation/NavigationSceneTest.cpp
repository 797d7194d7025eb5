// A scene's navigation-static colliders become its navigation mesh when it loads.
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Ground is centred at y = -0.5 and 1 m thick, so its top, the surface to walk on, lies at y = 0.
// Crate lacks the navigationStatic flag and stands beside the straight way: at x = 5 that line is
// at z = 2.25, while the crate ends at z = 0.5.
TEST(NavigationSceneTest, NavigationStaticCollidersMakeTheMeshAgentsWalkOn) {
    test::TestWorld world;
    world.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40], "navigationStatic": true}]},
        {"name": "Crate", "position": [5, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
        {"name": "Walker", "position": [-10, 0, 0],
         "components": [{"type": "NavMeshAgent", "speed": 4, "stoppingDistance": 0.5}]}
    ]})"));
    auto& navigation = world->System<NavigationSystem>();
    ASSERT_TRUE(navigation.HasMesh());
    NavMeshAgent* agent = world->Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({10, 0, 3}));
    // The way is about 20.2 m, roughly 5 s at speed 4, so 10 s leaves time to arrive; the 0.8 m
    // tolerance below covers the stopping distance of 0.5 m.
    world.StepSeconds(10.0);
    EXPECT_LT(Vector3::Distance(world->Find("Walker")->GetTransform().Position(), {10, 0, 3}), 0.8f);
}

TEST(NavigationSceneTest, ASceneWithoutNavigationGeometryHasNoMesh) {
    test::TestWorld world;
    world.LoadSceneJson(nlohmann::json::parse(
        R"({"objects": [{"name": "Crate", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})"));
    EXPECT_FALSE(world->System<NavigationSystem>().HasMesh());
}

}  // namespace
}  // namespace sky
