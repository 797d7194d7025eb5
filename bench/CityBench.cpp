// Costs of the shared city: building the map from its seed, loading the whole play scene (file read, objects,
// the city, physics registration), and building its navigation mesh from scratch.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

namespace {

void QuietLog() {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
}

void BM_BuildCity(benchmark::State& state) {
    QuietLog();
    const nlohmann::json scene = {
        {"objects", {{{"name", "City"}, {"components", {{{"type", "CityBuilder"}, {"seed", 1971}}}}}}}};
    for (auto _ : state) {
        sky::test::TestWorld world;
        world.LoadSceneJson(scene);
        state.counters["objects"] = static_cast<double>(world->ObjectCount());
    }
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

void BM_LoadPlayScene(benchmark::State& state) {
    QuietLog();
    for (auto _ : state) {
        sky::test::TestWorld world;
        world.LoadScene("content/scenes/MainPlayScene.scene.json");
        state.counters["objects"] = static_cast<double>(world->ObjectCount());
    }
}
BENCHMARK(BM_LoadPlayScene)->Unit(benchmark::kMillisecond);

void BM_LoadPlaySceneWithNavigationMesh(benchmark::State& state) {
    QuietLog();
    for (auto _ : state) {
        sky::test::TestWorld world;
        world->System<sky::NavigationSystem>();  // no data directory: the mesh is built, never read back
        world.LoadScene("content/scenes/MainPlayScene.scene.json");
        if (!world->System<sky::NavigationSystem>().HasMesh())
            state.SkipWithError("no navigation mesh");
    }
}
BENCHMARK(BM_LoadPlaySceneWithNavigationMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
