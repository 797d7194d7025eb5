// The cost of animating a crowd: one update of 60 mannequins, each blending walk and idle on its base layer
// while its arm layer plays a jab, with root motion applied.

#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace {

// Heap allocations made by the program, to show that the steady-state update makes none.
std::atomic<long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that through the inlined static
// initialisers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kCharacters = 60;
constexpr const char* kController = "tests/platform/animation/fixtures/hero.controller.json";

double AllocationsPerIteration(long before, const benchmark::State& state) {
    return static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void AddCrowd(sky::World& world) {
    sky::ReadContext ctx("bench", &world.Settings());
    const auto controller = sky::AnimatorController::Load(kController, ctx);
    for (int i = 0; i < kCharacters; ++i) {
        sky::GameObject& object = world.CreateObject(sky::Concat("Walker", i));
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
        auto& animator = object.AddComponent<sky::Animator>();
        animator.BuildSkeletonObjects();
        animator.SetController(controller);
        animator.SetApplyRootMotion(true);
        animator.SetFloat("Forward", 0.3f + 0.01f * static_cast<float>(i));
        animator.Play("Locomotion", 0, static_cast<float>(i) / kCharacters);
        animator.SetInteger("Attack", 1);
    }
}

void BM_AnimateSixtyCharacters(benchmark::State& state) {
    sky::RegisterAnimationTypes(sky::TypeRegistry::Instance());
    sky::test::TestWorld world;
    AddCrowd(world.GetWorld());
    world.Step(10);  // past first-use setup and into the steady state
    auto& system = world->System<sky::AnimationSystem>();
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state)
        system.Animate(sky::test::TestWorld::kFrameTime);
    state.SetItemsProcessed(state.iterations() * kCharacters);
    state.counters["allocations/update"] = AllocationsPerIteration(allocationsBefore, state);
}
BENCHMARK(BM_AnimateSixtyCharacters)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSixtyCharacters(benchmark::State& state) {
    sky::RegisterAnimationTypes(sky::TypeRegistry::Instance());
    sky::test::TestWorld world;
    AddCrowd(world.GetWorld());
    world.Step(10);
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state)
        world.Step();
    state.counters["allocations/frame"] = AllocationsPerIteration(allocationsBefore, state);
}
BENCHMARK(BM_FrameWithSixtyCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
