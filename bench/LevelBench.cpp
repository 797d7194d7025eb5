// A frame of a whole level in play in the real play scene: the level's intro flown, play tapped, its enemy
// group awake and closing on the hero, who stands in the middle of them holding the punch button. Neither
// side can fall (both are made too tough), so every frame is a frame of the fight. Beside it, as the baseline
// measured in the same run, the same level before play, its group still asleep. The counters give the objects
// of the scene, the enemies awake and the navigation agents moving, and the heap allocations per frame.

#include <benchmark/benchmark.h>

#include "combat/HealthManager.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "missions/MissionController.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "support/AllocationCounter.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace {

constexpr int kTough = 1'000'000'000;
constexpr double kLongestIntro = 30.0;  ///< seconds: every intro flight is shorter

/// The health of every creature under `object` (a chasing fighter's body is its "Controller" child).
std::vector<skyline::HealthManager*> Creatures(sky::GameObject& object) {
    std::vector<skyline::HealthManager*> creatures;
    object.GetComponentsInChildren(creatures, true);
    return creatures;
}

void MakeTough(sky::GameObject& object) {
    for (skyline::HealthManager* health : Creatures(object))
        health->HP = health->hp = kTough;
}

/// The centre of the level's enemies, where the hero is put to fight them all.
sky::Vector3 GroupCentre(sky::GameObject& group) {
    sky::Vector3 sum{};
    const auto enemies = Creatures(group);
    for (const skyline::HealthManager* enemy : enemies)
        sum += enemy->GetTransform().Position();
    return enemies.empty() ? group.GetTransform().Position()
                           : sum * (1.0f / static_cast<float>(enemies.size()));
}

void RunLevelFrames(benchmark::State& state, bool inPlay) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
    sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
    sky::PreferenceStore::Default().SetInt(skyline::PreferenceKeys::CurrentMission, 0);  // no tour first
    const int level = static_cast<int>(state.range(0));
    skyline::GlobalScripts::CurrLevelIndex = level;
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    world.Step(1);
    sky::GameObject* playButton = world->Find("PlayUI/PlayButton");
    for (double t = 0.0; t < kLongestIntro && !playButton->ActiveInHierarchy(); t += 0.5)
        world.StepSeconds(0.5);
    if (!playButton->ActiveInHierarchy()) {
        state.SkipWithError("the intro flight never ended with the play button");
        return;
    }
    sky::GameObject& group = *skyline::MissionController::instance->EnemyinLevels[static_cast<size_t>(level)];
    sky::GameObject& hero = *world->Find("Hero");
    MakeTough(hero);
    MakeTough(group);
    sky::test::InputDriver input(world->System<sky::InputSystem>());
    if (inPlay) {
        skyline::GameManager::instance->StartGame();
        hero.GetTransform().SetPosition(GroupCentre(group));
        input.HoldOnScreenButton("Punch");
    }
    world.StepSeconds(3.0);  // the group wakes and closes in; every clip and contact pair has been met
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = sky::test::HeapAllocations();
        world.Step(1);
        allocations += sky::test::HeapAllocations() - before;
    }
    std::vector<sky::NavMeshAgent*> agents;
    world->FindObjectsOfType(agents);
    int moving = 0;
    for (sky::NavMeshAgent* agent : agents)
        moving += agent->IsActiveAndEnabled();
    int awake = 0;
    for (const skyline::HealthManager* enemy : Creatures(group))
        awake += enemy->IsActiveAndEnabled();
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
    state.counters["enemies"] = awake;
    state.counters["agents"] = moving;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    sky::PreferenceStore::InstallDefault(nullptr);
}

void BM_LevelFrameBeforePlay(benchmark::State& state) {
    RunLevelFrames(state, false);
}
void BM_LevelFrameInPlayFighting(benchmark::State& state) {
    RunLevelFrames(state, true);
}

}  // namespace

// Level 1, the largest groups (levels 9 and 19: ten enemies; 19 adds a shooter) and one in between.
BENCHMARK(BM_LevelFrameBeforePlay)->Arg(9)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LevelFrameInPlayFighting)
    ->Arg(0)
    ->Arg(9)
    ->Arg(13)
    ->Arg(19)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK_MAIN();
