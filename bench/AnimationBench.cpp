// The cost of animating a crowd: one update of 60 mannequins, each blending walk and idle on its base layer
// while its arm layer plays a jab, with root motion applied.

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

constexpr int kCharacters = 60;
constexpr const char* kController = "tests/platform/animation/fixtures/hero.controller.json";

// Averages the heap allocations made since `before`. Call it after the timing loop, because
// iterations() holds the final count only then.
double AllocationsPerIteration(int64_t before, const benchmark::State& state) {
    return static_cast<double>(sky::test::HeapAllocations() - before) / static_cast<double>(state.iterations());
}

void AddCrowd(sky::World& world) {
    sky::ReadContext ctx("bench", &world.Settings());
    const auto controller = sky::AnimatorController::Load(kController, ctx);
    for (int i = 0; i < kCharacters; ++i) {
        sky::GameObject& object = world.CreateObject(sky::Concat("Walker", i));
        // Ten columns and six rows, 2 units apart: Walker37 stands at x = 7 * 2 = 14, z = 3 * 2 =
        // 6. The division by 10 must stay an integer one to give whole rows.
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
        auto& animator = object.AddComponent<sky::Animator>();
        animator.BuildSkeletonObjects();
        animator.SetController(controller);
        animator.SetApplyRootMotion(true);
        // Spreads the parameter from 0.30 for the first character to 0.89 for the last, so they
        // don't all blend alike.
        animator.SetFloat("Forward", 0.3f + 0.01f * static_cast<float>(i));
        // Each character passes a different fraction, from 0 up to 59/60 (Walker15 gets 0.25),
        // which keeps the crowd from running in lockstep.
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
    // Read after the setup, the ten warm-up steps and the system lookup, so none of their
    // allocations are charged to the update.
    const int64_t allocationsBefore = sky::test::HeapAllocations();
    for (auto _ : state)
        system.Animate(sky::test::TestWorld::kFrameTime);
    // Makes the library report a rate in characters, not updates: 1000 updates count as 60,000
    // items.
    state.SetItemsProcessed(state.iterations() * kCharacters);
    state.counters["allocations/update"] = AllocationsPerIteration(allocationsBefore, state);
}
BENCHMARK(BM_AnimateSixtyCharacters)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSixtyCharacters(benchmark::State& state) {
    sky::RegisterAnimationTypes(sky::TypeRegistry::Instance());
    sky::test::TestWorld world;
    AddCrowd(world.GetWorld());
    world.Step(10);
    const int64_t allocationsBefore = sky::test::HeapAllocations();
    for (auto _ : state)
        world.Step();
    state.counters["allocations/frame"] = AllocationsPerIteration(allocationsBefore, state);
}
BENCHMARK(BM_FrameWithSixtyCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
