// One fixed step of a scene with 500 dynamic bodies on the ground plus 200 ray casts, as gameplay does each
// step. Awake: every body is woken before the step (the worst case); Settled: bodies that came to rest sleep.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace {

// Both benchmarks build the same scene and time the same work, StepAndCast, and differ only in the
// state of the bodies when it runs. The scene's constructor lays out the ground, the bodies and a
// list of rays, then runs a few frames. One benchmark wakes the bodies before each step with the
// timer paused, while the other first runs many untimed steps and then leaves them alone.
constexpr int kBodies = 500;
constexpr int kRays = 200;
constexpr int kGrid = 25;  // 25 × 20 bodies

// The rays are drawn once and reused, so random number generation stays out of the timing and each
// step casts the same set.
struct BenchScene {
    sky::test::TestWorld test;
    std::vector<sky::Rigidbody*> bodies;
    std::vector<std::pair<sky::Vector3, sky::Vector3>> rays;

    BenchScene() {
        sky::RegisterPhysicsTypes(sky::TypeRegistry::Instance());
        sky::World& world = test.GetWorld();
        sky::GameObject& ground = world.CreateObject("Ground");
        // The ground is 1 m thick, so lowering its centre by half a metre puts its top face at y =
        // 0.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<sky::BoxCollider>().SetSize({200, 1, 200});
        for (int i = 0; i < kBodies; ++i) {
            sky::GameObject& object = world.CreateObject("Body");
            // Columns span x from -18 to 18 and rows z from -15 to 13.5. Body 31 is in column 6,
            // row 1, layer 1: (-9, 1.5, -13.5), and being odd it is a sphere.
            const float x = static_cast<float>(i % kGrid) * 1.5f - 18.0f;
            const float z = static_cast<float>(i / kGrid) * 1.5f - 15.0f;
            object.GetTransform().SetPosition({x, 0.5f + static_cast<float>(i % 3), z});
            if (i % 2 == 0) {
                object.AddComponent<sky::BoxCollider>();
            } else {
                object.AddComponent<sky::SphereCollider>();
            }
            bodies.push_back(&object.AddComponent<sky::Rigidbody>());
        }
        sky::Random& random = world.GetRandom();
        for (int i = 0; i < kRays; ++i) {
            const sky::Vector3 origin{random.Range(-20.0f, 20.0f), random.Range(0.2f, 3.0f),
                                      random.Range(-20.0f, 20.0f)};
            // Even rays point straight down at the ground or a body above it; odd ones run level
            // in a random direction and may miss everything.
            const sky::Vector3 direction =
                i % 2 == 0 ? sky::Vector3::Down()
                           : sky::Vector3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)};
            rays.emplace_back(origin, direction);
        }
        for (int i = 0; i < 25; ++i)
            world.RunFrame(sky::Time::kFixedDeltaTime);  // let the drop start
    }

    void StepAndCast(benchmark::State& state) {
        sky::World& world = test.GetWorld();
        const sky::PhysicsWorld& physics = world.System<sky::PhysicsWorld>();
        // The frame lasts exactly one fixed step, and the rays follow it, so they query the bodies
        // where that step left them.
        world.RunFrame(sky::Time::kFixedDeltaTime);
        int hits = 0;
        sky::RaycastHit hit;
        for (const auto& [origin, direction] : rays)
            hits += physics.Raycast(origin, direction, hit, 30.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        // Overwritten on each call, so the report shows the hits of the last step, not a sum.
        state.counters["hits"] = hits;
    }
};

void BM_PhysicsStepAwake(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        for (sky::Rigidbody* body : scene.bodies)
            body->WakeUp();
        state.ResumeTiming();
        scene.StepAndCast(state);
    }
}
BENCHMARK(BM_PhysicsStepAwake)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepSettled(benchmark::State& state) {
    BenchScene scene;
    // Together with the constructor's 25 frames, the bodies get 425 steps to come to rest before
    // timing starts.
    for (int i = 0; i < 400; ++i)
        scene.test.GetWorld().RunFrame(sky::Time::kFixedDeltaTime);
    for (auto _ : state)
        scene.StepAndCast(state);
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
