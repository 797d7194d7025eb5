// Navigation costs on a city-sized block grid: building the mesh, reading it back from the cache, and one
// crowd update.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/TestGeometry.h"

namespace {

// Three benchmarks share one generated city, created on the first call to City() and kept until
// the process ends. Each fetches it before its timed loop, so generating it is not measured. The
// build benchmark makes a new mesh per iteration; the cache benchmark fills a temporary directory
// first and then times the reads; the crowd benchmark does its meshing and agent placement up
// front and times the updates alone. Failures are reported through SkipWithError, which marks the
// run as skipped.
constexpr float kCitySize = 400.0f;
constexpr int kBlocksPerSide = 14;  // 196 buildings, plus 4 at the corners of the centre square: 200

// A 400 m × 400 m ground plane with 200 box buildings on a street grid.
const sky::test::TestGeometry& City() {
    static const sky::test::TestGeometry city = [] {
        sky::test::TestGeometry geometry;
        geometry.Ground(0, 0, kCitySize, kCitySize);
        // About 28.6 m from block to block. Buildings take 0.6 of it (17.1 m), which leaves
        // streets 11.4 m wide centred on whole multiples of the pitch.
        const float pitch = kCitySize / kBlocksPerSide;
        for (int i = 0; i < kBlocksPerSide; ++i) {
            for (int j = 0; j < kBlocksPerSide; ++j) {
                // Heights are 10, 18, 26, 34 or 42 m in a fixed pattern, so every run meshes the
                // same city: block (1, 0) gives 7 % 5 = 2, hence 26 m.
                const float height = 10.0f + static_cast<float>((i * 7 + j * 3) % 5) * 8.0f;
                geometry.Box((static_cast<float>(i) + 0.5f) * pitch, (static_cast<float>(j) + 0.5f) * pitch,
                             pitch * 0.6f, pitch * 0.6f, height);
            }
        }
        for (const float offset : {-6.0f, 6.0f}) {
            geometry.Box(kCitySize * 0.5f + offset, kCitySize * 0.5f - 9.0f, 3, 3, 4);
            geometry.Box(kCitySize * 0.5f + offset, kCitySize * 0.5f + 9.0f, 3, 3, 4);
        }
        return geometry;
    }();
    return city;
}

void QuietLog() {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
}

void BM_BuildCityMesh(benchmark::State& state) {
    const auto& city = City();
    const sky::NavMeshSettings settings;
    for (auto _ : state) {
        std::string error;
        auto mesh = sky::NavMeshBuilder::Build(city.vertices, city.indices, settings, error);
        if (!mesh)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
        // SkipWithError does not leave the loop body, so a failed build still gets here with a
        // null mesh.
        state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
        state.counters["tiles"] = mesh ? mesh->TileCount() : 0;
    }
}
BENCHMARK(BM_BuildCityMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCachedCityMesh(benchmark::State& state) {
    QuietLog();
    const auto& city = City();
    const sky::NavMeshSettings settings;
    const auto directory = std::filesystem::temp_directory_path() / "bench-navcache";
    const sky::NavMeshCache cache(directory.string());
    std::string error;
    bool built = false;
    // Fills the cache outside the timing. If this fails, the skip keeps the loop below from
    // iterating, and the directory is still removed.
    if (!cache.LoadOrBuild(city.vertices, city.indices, settings, built, error))
        state.SkipWithError(error.c_str());
    for (auto _ : state) {
        auto mesh = cache.LoadOrBuild(city.vertices, city.indices, settings, built, error);
        // A rebuild would time meshing instead of reading, so it ends the run.
        if (built)
            state.SkipWithError("the cached mesh was rebuilt");
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_LoadCachedCityMesh)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate50Agents(benchmark::State& state) {
    const auto& city = City();
    std::string error;
    auto mesh = sky::NavMeshBuilder::Build(city.vertices, city.indices, sky::NavMeshSettings{}, error);
    sky::NavCrowd crowd;
    if (!mesh || !crowd.Init(*mesh, 64, 2.0f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Agents in the streets around the centre, all heading for the far side of it.
    const float pitch = kCitySize / kBlocksPerSide;
    for (int i = 0; i < 50; ++i) {
        // Five columns on street centre lines, ten rows 3 m apart, each agent's goal mirrored
        // through the city centre (200, 200). Agent 5 starts at (142.9, 153) and heads for (257.1,
        // 247), so the columns cross.
        const float street = static_cast<float>(5 + i % 5) * pitch;
        const sky::Vector3 start{street, 0, 150.0f + static_cast<float>(i / 5) * 3.0f};
        const int id = crowd.Add(start, sky::CrowdAgentParams{});
        if (id < 0 ||
            !crowd.SetDestination(id, {400.0f - street, 0, 250.0f - static_cast<float>(i / 5) * 3.0f})) {
            state.SkipWithError("an agent could not be placed");
            return;
        }
    }
    for (int frame = 0; frame < 30; ++frame)
        crowd.Update(1.0f / 60.0f);  // paths planned: the steady state
    for (auto _ : state)
        crowd.Update(1.0f / 60.0f);
}
BENCHMARK(BM_CrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
