// What fighting adds to a frame of the real play scene: the hero standing before a training dummy, and the
// same hero holding the punch (or the kick) button so that attacks chain back to back, with the attack layer
// playing, limb hit boxes armed and disarmed, contacts, staggers and health bars. The dummy is made too tough
// to fall, so every swing can land. Heap allocations per frame are counted in both.

#include <benchmark/benchmark.h>

#include "combat/HealthManager.h"
#include "combat/PlayerFightController.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "support/AllocationCounter.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace {

constexpr int kTough = 1'000'000'000;

void RunPlaySceneFrames(benchmark::State& state, const char* button) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    world.Step(2);
    auto* dummy = world->Find("DummyA")->GetComponent<skyline::HealthManager>();
    dummy->HP = dummy->hp = kTough;
    sky::test::InputDriver input(world->System<sky::InputSystem>());
    if (button)
        input.HoldOnScreenButton(button);
    world.StepSeconds(2.0);  // every clip, effect and contact pair has been met once
    const auto* fight = world->Find("Hero")->GetComponent<skyline::PlayerFightController>();
    int64_t allocations = 0;
    int attacks = 0;
    bool wasAttacking = fight->IsAttacking();
    for (auto _ : state) {
        const int64_t before = sky::test::HeapAllocations();
        world.Step(1);
        allocations += sky::test::HeapAllocations() - before;
        attacks += fight->IsAttacking() && !wasAttacking;
        wasAttacking = fight->IsAttacking();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["attacks/s"] = attacks * 60.0 / frames;
    state.counters["dummy hits/s"] = static_cast<double>(kTough - dummy->hp) / 30.0 * 60.0 / frames;
}

void BM_PlaySceneFrameStandingBeforeADummy(benchmark::State& state) {
    RunPlaySceneFrames(state, nullptr);
}
void BM_PlaySceneFramePunchingADummy(benchmark::State& state) {
    RunPlaySceneFrames(state, "Punch");
}
void BM_PlaySceneFrameKickingADummy(benchmark::State& state) {
    RunPlaySceneFrames(state, "Kick");
}

}  // namespace

BENCHMARK(BM_PlaySceneFrameStandingBeforeADummy)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PlaySceneFramePunchingADummy)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_PlaySceneFrameKickingADummy)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK_MAIN();
