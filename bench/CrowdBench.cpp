// What enemies add to a frame of the real play scene (headless: simulation, no drawing), against the same
// scene without them, measured in the same run:
//   - chasing fighters (the game's "gangster" template, woken) chasing a lure that walks up and down the street
//     of the second spawn point, so that they keep running, turning and pushing past each other;
//   - fighters nobody has woken, standing in a street far from the hero (no agent in the crowd, no limbs in
//     the physics world, an idle animation and a distance test each);
//   - the same chase in the navigation crowd alone, on a mesh built from the same city, for comparison.
// Heap allocations per frame are counted in the play-scene runs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "enemies/CharacterAI.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

// The chase: the street along z through the second spawn point; the lure walks 25 m either way of it.
constexpr float kStreetX = -30.0f;
constexpr float kStreetZ = -90.0f;
constexpr float kLureReach = 25.0f;
constexpr float kLurePeriod = 40.0f;  ///< seconds for one walk up and back (at most 3.9 m/s)
constexpr int kColumns = 4;           ///< chasers start in four files across the street, 1.5 m apart
constexpr float kFileSpacing = 1.5f;
// The sleepers: a street 55 m and more from the hero's start, beyond every alert area.
constexpr float kSleepersX = 90.0f;
constexpr float kFrame = 1.0f / 60.0f;

sky::Vector3 LureAt(double seconds) {
    const double phase = 2.0 * M_PI * seconds / kLurePeriod;
    return {kStreetX, 0.0f, kStreetZ + kLureReach * static_cast<float>(std::sin(phase))};
}

sky::Vector3 ChaserStart(int i) {
    const float x = kStreetX + (static_cast<float>(i % kColumns) - 1.5f) * kFileSpacing * 2.0f;
    const float z = kStreetZ + (static_cast<float>(i / kColumns) - 25.0f) * kFileSpacing;
    return {x, 0.0f, z};
}

nlohmann::json At(const sky::Vector3& p) {
    return nlohmann::json::array({p.x, p.y, p.z});
}

/// The play scene with a lure, `chasing` chasers in its street and `asleep` fighters far from the hero.
nlohmann::json PlaySceneWith(int chasing, int asleep) {
    std::ifstream in(sky::test::SourceDir() + "/content/scenes/MainPlayScene.scene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json& objects = scene["objects"];
    objects.push_back({{"name", "Lure"}, {"position", At(LureAt(0.0))}});
    for (int i = 0; i < chasing; ++i) {
        objects.push_back({{"name", "Chaser" + std::to_string(i)},
                           {"template", "content/templates/gangster.template.json"},
                           {"position", At(ChaserStart(i))}});
    }
    for (int i = 0; i < asleep; ++i) {
        const sky::Vector3 at{kSleepersX + static_cast<float>(i % 2) * 3.0f - 1.5f, 0.0f,
                              static_cast<float>(i / 2) * 2.0f - 50.0f};
        objects.push_back({{"name", "Sleeper" + std::to_string(i)},
                           {"template", "content/templates/gangster.template.json"},
                           {"position", At(at)}});
    }
    return scene;
}

/// Sets the chasers after the lure, woken whatever the distance.
void SetOnTheLure(sky::World& world, int chasing, sky::Transform& lure) {
    for (int i = 0; i < chasing; ++i) {
        auto* ai = world.Find("Chaser" + std::to_string(i) + "/Controller")->GetComponent<skyline::CharacterAI>();
        ai->Target = &lure;
        ai->AlertArea = 1000.0f;
    }
}

int CountChasing(const sky::World& world) {
    std::vector<skyline::CharacterAI*> fighters;
    world.FindObjectsOfType(fighters);
    int chasing = 0;
    for (const skyline::CharacterAI* ai : fighters)
        chasing += ai->follow;
    return chasing;
}

void RunPlayScene(benchmark::State& state, int chasing, int asleep) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Error);
    sky::test::TestWorld world;
    world.LoadSceneJson(PlaySceneWith(chasing, asleep));
    sky::Transform& lure = world->Find("Lure")->GetTransform();
    SetOnTheLure(world.GetWorld(), chasing, lure);
    double seconds = 0.0;
    const auto frame = [&] {
        seconds += kFrame;
        lure.SetPosition(LureAt(seconds));
        world.Step(1, kFrame);
    };
    // Every path planned, every clip and contact pair met once: the steady state.
    for (int i = 0; i < 240; ++i)
        frame();
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = sky::test::HeapAllocations();
        frame();
        allocations += sky::test::HeapAllocations() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["chasing"] = CountChasing(world.GetWorld());
}

void BM_PlaySceneFrame(benchmark::State& state) {
    RunPlayScene(state, 0, 0);
}
void BM_PlaySceneFrameWithChasers(benchmark::State& state) {
    RunPlayScene(state, static_cast<int>(state.range(0)), 0);
}
void BM_PlaySceneFrameWithSleepers(benchmark::State& state) {
    RunPlayScene(state, 0, static_cast<int>(state.range(0)));
}

/// The same chase in the navigation crowd alone: agents with the chasers' parameters on a mesh of the same
/// city, the destination set to the lure every frame, one crowd update.
void BM_CrowdAloneChasing(benchmark::State& state) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Error);
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    std::vector<sky::Vector3> vertices;
    std::vector<int> indices;
    world->System<sky::PhysicsWorld>().ForEachCollider([&](const sky::Collider& collider) {
        if (collider.IsNavigationStatic())
            collider.AppendWorldTriangles(vertices, indices);
    });
    std::string error;
    const auto mesh =
        sky::NavMeshBuilder::Build(vertices, indices, world->System<sky::NavigationSystem>().Settings(), error);
    const int count = static_cast<int>(state.range(0));
    sky::NavCrowd crowd;
    if (!mesh || !crowd.Init(*mesh, count, 2.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    sky::CrowdAgentParams params;
    params.radius = 0.45f;
    params.speed = 3.6f;
    params.acceleration = 12.0f;
    params.stoppingDistance = 1.05f;
    std::vector<int> agents;
    for (int i = 0; i < count; ++i)
        agents.push_back(crowd.Add(ChaserStart(i), params));
    double seconds = 0.0;
    const auto frame = [&] {
        seconds += kFrame;
        const sky::Vector3 lure = LureAt(seconds);
        for (const int id : agents) {
            if (id >= 0)
                crowd.SetDestination(id, lure);
        }
        crowd.Update(kFrame);
    };
    for (int i = 0; i < 240; ++i)
        frame();
    for (auto _ : state)
        frame();
}

}  // namespace

BENCHMARK(BM_PlaySceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PlaySceneFrameWithChasers)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PlaySceneFrameWithSleepers)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_CrowdAloneChasing)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_MAIN();
