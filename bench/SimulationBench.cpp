// One fixed step of a busy world: falling and resting bodies, navigation agents, animated characters and ray
// casts, all on the real physics, navigation and animation.
#include <benchmark/benchmark.h>

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

constexpr int kBodies = 500;
constexpr int kAgents = 50;
constexpr int kCharacters = 60;
constexpr int kRays = 200;

// Keeps the groups in separate strips along z: agents start from -40 to -24, runners stand from
// -10 to 5, and the bodies form a wall at 40. The ground box is 1 high and centred at -0.5, so its
// top is at 0.
nlohmann::json BusyScene() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(
        {{"name", "Ground"},
         {"position", {0, -0.5, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}, {"navigationStatic", true}}}}});
    for (int i = 0; i < kBodies; ++i) {
        // 25 columns 1.5 apart and 20 rows 1.1 apart. The cubes are 1 high, so the bottom row
        // starts on the ground and the gaps of 0.1 let the rows above fall. Body 499 starts at x
        // 18, y 21.4.
        objects.push_back(
            {{"name", "Body" + std::to_string(i)},
             {"position", {(i % 25) * 1.5 - 18, 0.5 + (i / 25) * 1.1, 40}},
             {"components",
              {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Rigidbody"}, {"mass", 10}}}}});
    }
    for (int i = 0; i < kAgents; ++i) {
        objects.push_back({{"name", "Agent" + std::to_string(i)},
                           {"position", {(i % 10) * 4 - 20, 0, (i / 10) * 4 - 40}},
                           {"components", {{{"type", "NavMeshAgent"}, {"speed", 3.5}}}}});
    }
    for (int i = 0; i < kCharacters; ++i) {
        objects.push_back({{"name", "Runner" + std::to_string(i)},
                           {"position", {(i % 10) * 3 - 15, 0, (i / 10) * 3 - 10}},
                           {"components",
                            {{{"type", "Animator"},
                              {"controller", "content/animation/hero.controller.json"},
                              {"skeleton", "content/animation/humanoid.skeleton.json"}}}}});
    }
    return {{"objects", objects}};
}

void BM_FixedStepOfABusyWorld(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    test::TestWorld world;
    world.LoadSceneJson(BusyScene());
    std::vector<Animator*> animators;
    world->FindObjectsOfType(animators);
    // Spreads the input from 0.25 to 0.84, so that no two animators get the same value.
    for (size_t i = 0; i < animators.size(); ++i)
        animators[i]->SetFloat("Forward", 0.25f + 0.01f * static_cast<float>(i));
    std::vector<NavMeshAgent*> agents;
    world->FindObjectsOfType(agents);
    // The targets at z 30 lie 54 to 70 units along z from the starting rows, short of the wall of
    // bodies.
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination({static_cast<float>(i % 7) * 5 - 15, 0, 30});
    world.Step(30, Time::kFixedDeltaTime);  // bodies start falling, paths are found

    const PhysicsWorld& physics = world->System<PhysicsWorld>();
    int hits = 0;
    for (auto _ : state) {
        world->RunFrame(Time::kFixedDeltaTime);  // exactly one fixed step per frame
        for (int r = 0; r < kRays; ++r) {
            // 20 by 10 rays across the wall's strip, z 35 to 44; ray 125 starts at x -10, z 41.
            // From y 10 a length of 20 reaches below the ground's top, so a ray that misses the
            // bodies can still hit the ground.
            const Vector3 origin{static_cast<float>(r % 20) * 2 - 20, 10,
                                 40 + static_cast<float>(r / 20) - 5};
            hits += physics.Raycast(origin, Vector3::Down(), 20.0f) ? 1 : 0;
        }
    }
    // The hits add up over all iterations, so the counter divides them by the iteration count.
    state.counters["rayHits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    state.counters["animators"] = static_cast<double>(animators.size());
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_FixedStepOfABusyWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
