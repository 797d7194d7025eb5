// The shared city map, built headless from the play scene: the same seed gives the same city, everything lies
// inside the map, the spawn points stand on open street, the passage is low enough to force a crouch, and the
// navigation mesh joins every spawn point (real physics queries and a real Detour crowd).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "missions/CityBuilder.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThirdPersonCharacter.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"
#include "vehicles/CarComponents.h"
#include "vehicles/ParkedVehicle.h"

namespace skyline {
namespace {

using sky::Vector3;

constexpr const char* kScene = "content/scenes/MainPlayScene.scene.json";

/// World position and scale of every building, in creation order: the city's fingerprint.
std::vector<std::array<float, 6>> Buildings(sky::World& world) {
    std::vector<std::array<float, 6>> out;
    std::vector<sky::BoxCollider*> boxes;
    world.FindObjectsOfType(boxes);
    for (const sky::BoxCollider* box : boxes) {
        if (box->GetGameObject().Name() != "Building")
            continue;
        const Vector3 p = box->GetTransform().Position();
        const Vector3 s = box->GetTransform().LossyScale();
        out.push_back({p.x, p.y, p.z, s.x, s.y, s.z});
    }
    return out;
}

std::vector<std::array<float, 6>> BuildingsOfSeed(int seed) {
    sky::test::TestWorld world;
    world.LoadSceneJson(
        {{"objects", {{{"name", "City"}, {"components", {{{"type", "CityBuilder"}, {"seed", seed}}}}}}}});
    return Buildings(world.GetWorld());
}

sky::LayerMask Layers(const sky::World& world, std::initializer_list<const char*> names) {
    uint32_t bits = 0;
    for (const char* name : names)
        bits |= 1u << world.Settings().LayerByName(name);
    return {bits};
}

class PlaySceneCity : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.LoadScene(kScene);
        m_world.Step();
    }
    sky::World& World() { return m_world.GetWorld(); }
    const sky::PhysicsWorld& Physics() { return World().System<sky::PhysicsWorld>(); }
    const CityBuilder& Builder() { return *World().Find("City")->GetComponent<CityBuilder>(); }
    /// Everything solid a person bumps into (the hero himself excluded).
    sky::LayerMask Solid() { return Layers(World(), {"Ground", "Buildings", "Props"}); }

    sky::test::TestWorld m_world;
};

TEST(CityBuilderTest, TheSameSeedBuildsTheSameCityAndAnotherSeedAnother) {
    const auto first = BuildingsOfSeed(1971);
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, BuildingsOfSeed(1971));
    EXPECT_NE(first, BuildingsOfSeed(1972));
}

TEST(CityBuilderTest, ABadParameterNamesTheFileFieldAndExpectation) {
    sky::test::TestWorld world;
    const std::string error = world.TryLoadSceneJson(
        {{"objects",
          {{{"name", "City"}, {"components", {{{"type", "CityBuilder"}, {"blocksPerSide", 4}}}}}}}});
    EXPECT_NE(error.find("blocksPerSide"), std::string::npos) << error;
    EXPECT_NE(error.find("an odd number of blocks in 3..15"), std::string::npos) << error;
}

TEST_F(PlaySceneCity, CoversAtLeast400MetresAndKeepsEveryColliderInside) {
    const float half = Builder().HalfExtent();
    EXPECT_GE(half * 2.0f, 400.0f);
    std::vector<sky::BoxCollider*> boxes;
    World().FindObjectsOfType(boxes);
    for (const sky::BoxCollider* box : boxes) {
        if (box->IsTrigger())
            continue;  // the volume under the map that ends a fall reaches past it on purpose
        const Vector3 p = box->GetTransform().Position();
        const Vector3 s = box->GetTransform().LossyScale();
        SCOPED_TRACE(box->GetGameObject().Path());
        EXPECT_LE(std::abs(p.x) + s.x * 0.5f, half + 0.01f);
        EXPECT_LE(std::abs(p.z) + s.z * 0.5f, half + 0.01f);
    }
}

TEST_F(PlaySceneCity, BuildingsRangeFromLowToTowersOnTheirLots) {
    const auto buildings = Buildings(World());
    ASSERT_FALSE(buildings.empty());
    float lowest = 1e9f;
    float tallest = 0.0f;
    for (const auto& b : buildings) {
        const float height = b[4];
        EXPECT_GE(height, 8.0f - 0.01f);
        EXPECT_LE(height, 80.0f + 0.01f);
        // Standing on the lot floor: the base is at kerb height.
        EXPECT_NEAR(b[1] - height * 0.5f, CityBuilder::kCurbHeight, 0.01f);
        lowest = std::min(lowest, height);
        tallest = std::max(tallest, height);
    }
    EXPECT_LT(lowest, 20.0f);
    EXPECT_GT(tallest, 60.0f);
}

TEST_F(PlaySceneCity, SpawnPointsStandOnOpenStreet) {
    std::vector<sky::GameObject*> tagged;
    World().FindAllWithTag("SpawnPoint", tagged);
    EXPECT_EQ(tagged.size(), 5u);
    const sky::LayerMask ground = Layers(World(), {"Ground"});
    for (int i = 0; i < 5; ++i) {
        const sky::GameObject* spawn = World().Find(sky::Concat("SpawnPoint", i));
        ASSERT_NE(spawn, nullptr) << i;
        SCOPED_TRACE(spawn->Name());
        EXPECT_EQ(spawn->Tag(), "SpawnPoint");
        const Vector3 at = spawn->GetTransform().Position();
        sky::RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast(at + Vector3{0, 2, 0}, Vector3::Down(), hit, 3.0f, Solid()));
        EXPECT_TRUE(ground.Contains(hit.collider->GetGameObject().Layer()));
        EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);  // the roadway, below the kerbs
        std::vector<sky::Collider*> inside;
        EXPECT_EQ(Physics().OverlapSphere(at + Vector3{0, 1.0f, 0}, 0.8f, inside, Solid()), 0u);
    }
}

TEST_F(PlaySceneCity, TheFirstSpawnPointFacesAClearWallNearThePassage) {
    const sky::Transform& spawn = World().Find("SpawnPoint0")->GetTransform();
    sky::RaycastHit hit;
    ASSERT_TRUE(
        Physics().Raycast(spawn.Position() + Vector3{0, 1.0f, 0}, spawn.Forward(), hit, 8.0f, Solid()));
    EXPECT_EQ(hit.collider->GetGameObject().Layer(), World().Settings().LayerByName("Buildings"));
    EXPECT_LT(std::abs(hit.normal.y), 0.01f);  // a vertical face
    // The face is tall enough to leap at and climb.
    ASSERT_TRUE(
        Physics().Raycast(spawn.Position() + Vector3{0, 6.0f, 0}, spawn.Forward(), hit, 8.0f, Solid()));
    const sky::GameObject* passage = World().Find("City/Block_3_3/Passage");
    ASSERT_NE(passage, nullptr);
    std::vector<sky::BoxCollider*> parts;
    passage->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    EXPECT_LT(Vector3::Distance(parts.front()->GetTransform().Position(), spawn.Position()), 20.0f);
}

TEST_F(PlaySceneCity, ThePassageIsLowAndOpenToTheStreet) {
    const sky::GameObject* ceiling = World().Find("City/Block_3_3/Passage/Ceiling");
    ASSERT_NE(ceiling, nullptr);
    const Vector3 c = ceiling->GetTransform().Position();
    const Vector3 floor{c.x, CityBuilder::kCurbHeight + 0.05f, c.z};
    sky::RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(floor, Vector3::Up(), hit, 5.0f, Solid()));
    EXPECT_NEAR(hit.point.y - CityBuilder::kCurbHeight, CityBuilder::kPassageClearance, 0.02f);
    EXPECT_EQ(&hit.collider->GetGameObject(), ceiling);
    // Crouch height through: nothing at knee height along the passage and out to the street (+x).
    const Vector3 knee{c.x - 3.5f, CityBuilder::kCurbHeight + 0.5f, c.z};
    EXPECT_FALSE(Physics().Raycast(knee, Vector3::Right(), 3.5f + 3.0f + 12.0f, Solid()));
    // It is a few metres long.
    EXPECT_NEAR(ceiling->GetTransform().LossyScale().x, 6.0f, 0.01f);
}

TEST_F(PlaySceneCity, TheBusIsAPropAndTheParkedCarsAreVehiclesToTake) {
    const int props = World().Settings().LayerByName("Props");
    const sky::GameObject* bus = World().Find("City/Bus01");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->Layer(), props);
    EXPECT_NE(bus->GetComponent<sky::BoxCollider>(), nullptr);
    // The parked cars are drivable vehicles, held still until the hero takes one.
    const sky::GameObject* car = World().Find("City/Props/ParkedCar0");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Layer(), props) << "parked, traffic passes it by";
    EXPECT_TRUE(car->GetComponent<sky::BoxCollider>()->IsNavigationStatic()) << "paths lead round parked cars";
    EXPECT_NE(car->GetComponent<skyline::ParkedVehicle>(), nullptr);
    EXPECT_FALSE(car->GetComponent<sky::Rigidbody>()->Simulated()) << "standing static";
    EXPECT_NE(car->GetComponent<skyline::CarComponents>()->handleTrigger.Get(), nullptr);
}

TEST_F(PlaySceneCity, RoofKitStandsOnRoofsAndTreesOnSidewalks) {
    // Every air-conditioning box and tank frame rests on a roof, inside its edges; every tree trunk stands
    // on a sidewalk (or the plaza).
    const auto buildings = Buildings(World());
    std::vector<sky::BoxCollider*> boxes;
    World().FindObjectsOfType(boxes);
    int kit = 0;
    int trees = 0;
    for (const sky::BoxCollider* box : boxes) {
        const std::string& name = box->GetGameObject().Name();
        const bool onRoof = name == "AirConditioner" || name == "TankFrame";
        if (!onRoof && name != "Trunk")
            continue;
        SCOPED_TRACE(box->GetGameObject().Path());
        const Vector3 p = box->GetTransform().Position();
        const Vector3 half = box->GetTransform().LossyScale() * 0.5f;
        const float base = p.y - box->Size().y * half.y;
        if (onRoof) {
            EXPECT_TRUE(std::any_of(buildings.begin(), buildings.end(), [&](const auto& b) {
                return std::abs(b[1] + b[4] * 0.5f - base) < 0.01f &&
                       std::abs(p.x - b[0]) + half.x < b[3] * 0.5f &&
                       std::abs(p.z - b[2]) + half.z < b[5] * 0.5f;
            }));
            ++kit;
        } else {
            EXPECT_NEAR(base, CityBuilder::kCurbHeight, 0.01f);
            sky::RaycastHit hit;
            ASSERT_TRUE(Physics().Raycast(p + Vector3{0, 5, 0}, Vector3::Down(), hit, 10.0f,
                                          Layers(World(), {"Ground"})));
            EXPECT_NEAR(hit.point.y, CityBuilder::kCurbHeight, 0.01f) << "on a sidewalk, not in the road";
            ++trees;
        }
    }
    EXPECT_GT(kit, 50);
    EXPECT_GT(trees, 100);
}

TEST_F(PlaySceneCity, TheQuayWallStopsARunAndAJumpOverItEndsInTheWaterWithTheFailurePanel) {
    sky::GameObject& hero = *World().Find("Hero");
    const float half = Builder().HalfExtent();
    auto placeOnTheOuterStreet = [&] {
        const Vector3 start{half - 8.0f, 0.0f, 30.0f};  // at a crossing: no parked car there
        hero.GetComponent<sky::Rigidbody>()->SetPosition(start);
        hero.GetTransform().SetPosition(start);
    };
    placeOnTheOuterStreet();
    sky::test::InputDriver input(World().System<sky::InputSystem>());
    input.SetAxis("Vertical", 1.0f);  // the camera looks east, out to sea
    m_world.StepSeconds(6.0);
    const Vector3 stopped = hero.GetTransform().Position();
    EXPECT_GT(stopped.x, half - 1.5f) << "he ran up to the wall";
    EXPECT_LT(stopped.x, half - 0.5f) << "and not into it";
    EXPECT_NEAR(stopped.y, 0.0f, 0.05f);

    // A jump a stride before it clears it.
    placeOnTheOuterStreet();
    while (hero.GetTransform().Position().x < half - 2.0f && World().GetTime().time < 20.0)
        m_world.Step();
    input.PressButton("Jump");
    const sky::GameObject* panel = World().Find("Dialogs/Failed");
    ASSERT_NE(panel, nullptr);
    float lowest = 0.0f;
    for (int i = 0; i < 600 && !panel->ActiveSelf(); ++i) {
        m_world.Step();
        lowest = std::min(lowest, hero.GetTransform().Position().y);
    }
    input.SetAxis("Vertical", std::nullopt);
    EXPECT_TRUE(panel->ActiveSelf()) << "the fall into the water ends the level";
    EXPECT_GT(hero.GetTransform().Position().x, half);
    EXPECT_GT(lowest, -5.0f) << "the water stops the fall";
}

TEST_F(PlaySceneCity, ABodyBelowTheStreetsDiesAtOnce) {
    // The last resort under the whole map: were the hero ever to drop through the street, he dies there.
    sky::GameObject& hero = *World().Find("Hero");
    const Vector3 under{-100.0f, -30.0f, 30.0f};
    hero.GetComponent<sky::Rigidbody>()->SetPosition(under);
    hero.GetTransform().SetPosition(under);
    m_world.Step(2);
    EXPECT_EQ(hero.GetComponent<ThirdPersonCharacter>(), nullptr) << "the hero died";
    EXPECT_NEAR(hero.GetTransform().Position().y, under.y, 0.5f) << "and his body is held there";
}

TEST(CityNavigationTest, TheMeshJoinsTheFirstSpawnPointToTheOthersAndToTheTerrace) {
    sky::test::TestWorld world;
    auto& navigation =
        world->System<sky::NavigationSystem>();  // present at load, so the scene's mesh is built
    world.LoadScene(kScene);
    ASSERT_TRUE(navigation.HasMesh());
    const Vector3 start = world->Find("SpawnPoint0")->GetTransform().Position();
    std::vector<Vector3> goals;
    for (int i = 1; i < 5; ++i)
        goals.push_back(world->Find(sky::Concat("SpawnPoint", i))->GetTransform().Position());
    const sky::GameObject* terrace = world->Find("City/Block_2_3/Terrace");
    ASSERT_NE(terrace, nullptr);
    goals.push_back(terrace->GetTransform().Position() +
                    Vector3{0, terrace->GetTransform().LossyScale().y * 0.5f, 0});

    std::vector<sky::NavMeshAgent*> walkers;
    for (size_t i = 0; i < goals.size(); ++i) {
        sky::GameObject& walker = world->CreateObject(sky::Concat("Walker", i));
        walker.GetTransform().SetPosition(start);
        auto& agent = walker.AddComponent<sky::NavMeshAgent>();
        agent.SetSpeed(30.0f);
        agent.SetAcceleration(200.0f);
        walkers.push_back(&agent);
        ASSERT_TRUE(agent.IsOnNavMesh()) << i;
        ASSERT_TRUE(agent.SetDestination(goals[i])) << i;
    }
    world.StepSeconds(45.0);
    for (size_t i = 0; i < goals.size(); ++i) {
        const Vector3 at = walkers[i]->GetTransform().Position();
        EXPECT_LT(Vector3::Distance(at, goals[i]), 1.5f)
            << "walker " << i << " stopped at " << at.x << ", " << at.y << ", " << at.z;
    }
}

// The street furniture stands in the way of a walk along the kerb (a parked car) or along the sidewalk (a
// lamp post, a tree trunk): the planned path leads round it, never through where it stands.
TEST(CityNavigationTest, PathsLeadRoundParkedCarsLampPostsAndTreeTrunks) {
    sky::test::TestWorld world;
    auto& navigation = world->System<sky::NavigationSystem>();
    world.LoadScene(kScene);
    ASSERT_TRUE(navigation.HasMesh());
    struct Obstacle {
        const char* kind;
        const sky::Transform* transform;
        const sky::Transform* base;  ///< standing on the ground where it stands
        Vector3 halfSize;            ///< of its footprint, in its own axes (y unused)
        Vector3 along;               ///< the way the walk goes past it, in its own axes
        float walk;                  ///< metres either side of it where the walk starts and ends
    };
    std::vector<Obstacle> obstacles;
    std::vector<sky::BoxCollider*> boxes;
    world->FindObjectsOfType(boxes);
    int cars = 0, poles = 0, trunks = 0;
    for (const sky::BoxCollider* box : boxes) {
        const sky::GameObject& object = box->GetGameObject();
        const std::string& name = object.Name();
        if (name.rfind("ParkedCar", 0) == 0 && cars < 6) {
            obstacles.push_back({"parked car",
                                 &object.GetTransform(),
                                 &object.GetTransform(),
                                 {0.9f, 0, 2.1f},
                                 {0, 0, 1},
                                 4.5f});
            ++cars;
        } else if (name == "Pole" && poles < 6) {
            obstacles.push_back({"lamp post",
                                 &object.GetTransform(),
                                 object.GetTransform().Parent(),
                                 {0.09f, 0, 0.09f},
                                 {1, 0, 0},
                                 2.5f});
            ++poles;
        } else if (name == "Trunk" && trunks < 6) {
            obstacles.push_back({"tree trunk",
                                 &object.GetTransform(),
                                 object.GetTransform().Parent(),
                                 {0.14f, 0, 0.14f},
                                 {1, 0, 0},
                                 2.5f});
            ++trunks;
        }
    }
    ASSERT_EQ(obstacles.size(), 18u) << "six of each kind in the city";
    // A walk whose ends both lie on the mesh (a trunk stands on a sidewalk either way it is turned).
    const auto onMesh = [&](const Vector3& p) {
        Vector3 nearest;
        return navigation.SamplePosition(p, {0.2f, 1.0f, 0.2f}, nearest);
    };
    std::vector<Vector3> corners;
    for (Obstacle& o : obstacles) {
        const Vector3 centre = o.transform->Position();
        SCOPED_TRACE(sky::Concat(o.kind, " at ", centre.x, ", ", centre.z));
        const Vector3 foot{centre.x, o.base->Position().y, centre.z};
        if (!onMesh(foot - o.transform->Rotation() * o.along * o.walk) ||
            !onMesh(foot + o.transform->Rotation() * o.along * o.walk)) {
            o.along = {o.along.z, 0, o.along.x};
        }
        const Vector3 along = o.transform->Rotation() * o.along;
        const Vector3 from = foot - along * o.walk;
        const Vector3 to = foot + along * o.walk;
        ASSERT_TRUE(onMesh(from) && onMesh(to));
        ASSERT_TRUE(navigation.CalculatePath(from, to, corners));
        EXPECT_LT(Vector3::Distance(corners.back(), to), 0.6f) << "the walk gets past it";
        ASSERT_GE(corners.size(), 2u);
        // Every point of the path, every 5 cm, stays outside the footprint with a margin.
        constexpr float kClear = 0.2f;
        float closest = INFINITY;
        for (size_t i = 1; i < corners.size(); ++i) {
            const float length = Vector3::Distance(corners[i - 1], corners[i]);
            for (float t = 0.0f; t <= length; t += 0.05f) {
                const Vector3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * (t / length);
                const Vector3 local = o.transform->Rotation().Inverse() * (p - centre);
                const float outside =
                    std::max(std::fabs(local.x) - o.halfSize.x, std::fabs(local.z) - o.halfSize.z);
                closest = std::min(closest, outside);
            }
        }
        EXPECT_GT(closest, kClear) << "the path comes within " << closest << " m of it (or into it)";
    }
}

}  // namespace
}  // namespace skyline
