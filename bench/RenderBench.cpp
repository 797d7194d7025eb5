// Frame rate of the renderer on a city scene at 1280 × 720: 2,000 instanced buildings, 20 mannequins and
// about 200 particles, drawn into a real window. Needs a display: run it under xvfb-run.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/CityFixture.h"

namespace sky {
namespace {

void BM_CityFrame(benchmark::State& state) {
    RegisterRenderTypes(TypeRegistry::Instance());
    GraphicsSettings graphics;
    graphics.vsync = false;  // measure the renderer, not the display
    if (const char* msaa = std::getenv("SKY_MSAA"))
        graphics.msaa = std::atoi(msaa);
    std::string error;
    auto window = Window::Create(graphics, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    ProjectSettings settings;
    settings.Parse({{"graphics", {{"vsync", false}, {"shadows", std::getenv("SKY_NO_SHADOWS") == nullptr}}}},
                   "bench settings", error);
    auto world = std::make_unique<World>(settings, WorldOptions{});
    RenderSystem& render = world->System<RenderSystem>();
    render.AttachWindow(*window);
    test::CityFixture::Build(*world, {});
    for (int i = 0; i < 120; ++i)
        world->RunFrame(1.0f / 60.0f);  // particles reach their steady count

    for (auto _ : state)
        world->RunFrame(1.0f / 60.0f);

    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render.DrawCallsLastFrame();
    DrawList list;
    render.BuildDrawList(*world->FindObjectOfType<Camera>(), list);
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["batches"] = static_cast<double>(list.ActiveBatchCount());
    world.reset();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
