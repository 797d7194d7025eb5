// Frame rate of the renderer on a city scene at 1280 × 720: 2,000 instanced buildings, 20 mannequins, about
// 200 particles and the play scene's on-screen controls (its "Controls" canvas), drawn into a real window.
// Needs a display: run it under xvfb-run. SKY_MSAA=<samples>, SKY_SHADOW_MAP=<texels>, SKY_SHADOW_TAPS=<2|3>
// and SKY_NO_SHADOWS=1 override the graphics settings, as the project settings file would.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/EngineTypes.h"
#include "platform/content/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"
#include "support/CityFixture.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

using nlohmann::json;

/// The graphics section the run asks for: vsync off (measure the renderer, not the display) and the
/// overrides from the environment.
json GraphicsSection() {
    json graphics = {{"vsync", false}, {"shadows", std::getenv("SKY_NO_SHADOWS") == nullptr}};
    if (const char* msaa = std::getenv("SKY_MSAA"))
        graphics["msaa"] = std::atoi(msaa);
    if (const char* size = std::getenv("SKY_SHADOW_MAP"))
        graphics["shadowMapSize"] = std::atoi(size);
    if (const char* taps = std::getenv("SKY_SHADOW_TAPS"))
        graphics["shadowFilterTaps"] = std::atoi(taps);
    return graphics;
}

/// The play scene's object of that name at the top of the scene, as a scene document of its own.
json SceneObject(const std::string& name, std::string& error) {
    const std::string path = test::SourceDir() + "/content/scenes/MainPlayScene.scene.json";
    std::ifstream file(path);
    const json scene = json::parse(file, nullptr, false);
    if (scene.is_object() && scene.contains("objects")) {
        for (const json& object : scene["objects"]) {
            if (object.value("name", "") == name)
                return {{"objects", json::array({object})}};
        }
    }
    error = path + ": no top-level object \"" + name + "\"";
    return {};
}

void BM_CityFrame(benchmark::State& state) {
    RegisterEngineTypes(TypeRegistry::Instance());
    std::string error;
    ProjectSettings settings;
    std::ifstream projectFile(test::SourceDir() + "/content/settings/project.json");
    json project = json::parse(projectFile, nullptr, false);
    project["graphics"] = GraphicsSection();
    GraphicsSettings graphics;
    if (!settings.Parse(project, "bench settings", error) ||
        !GraphicsSettings::FromSection(settings.Section("graphics"), "bench settings", graphics, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto window = Window::Create(graphics, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto world = std::make_unique<World>(settings, WorldOptions{});
    RenderSystem& render = world->System<RenderSystem>();
    render.AttachWindow(*window);
    world->System<UiSystem>().AttachRenderer(render, *window);
    test::CityFixture::Build(*world, {});
    const json controls = SceneObject("Controls", error);
    if (!error.empty() || !SceneLoader::BuildFromJson(*world, controls, "MainPlayScene Controls", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i)
        world->RunFrame(1.0f / 60.0f);  // particles reach their steady count

    // The CPU time of every thread (llvmpipe rasterises on many): the work a frame costs, which the machine's
    // load disturbs less than the frame rate.
    const std::clock_t start = std::clock();
    for (auto _ : state)
        world->RunFrame(1.0f / 60.0f);
    const double processSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;

    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["all_threads_cpu_ms"] = processSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.DrawCallsLastFrame();
    DrawList list;
    render.BuildDrawList(*world->FindObjectOfType<Camera>(), list);
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["batches"] = static_cast<double>(list.ActiveBatchCount());
    if (const char* screenshot = std::getenv("SKY_BENCH_SCREENSHOT")) {
        render.RequestScreenshot(screenshot);
        world->RunFrame(1.0f / 60.0f);
    }
    world.reset();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
