// Frame rate of the renderer at 1280 × 720, drawn into a real window:
// - BM_CityFrame: a block city of 2,000 instanced buildings, 20 mannequins and about 200 particles (no
//   controls canvas: its buttons name the hero, whose camera would then take the view; the interface is
//   measured by BM_ScreenFrame);
// - BM_PlaySceneCityFrame/0..2: the play scene's own city (CityBuilder: facades with their window grids, road
//   paint, kerbs, trees, roof kit, the quay and the water) under its sun: the whole city in view from above
//   its south-west corner, down a street, and across the skyline from above the roofs (no controls canvas:
//   its buttons now name the hero, who is not loaded here);
// - BM_ScreenFrame/0..8: an empty scene (the floor), the splash, the main menu, the level selection, the
//   hero carousel, the second menu, and over the main menu the loading screen, the options and a house ad.
// Needs a display: run it under xvfb-run. SKY_MSAA=<samples>, SKY_SHADOW_MAP=<texels>, SKY_SHADOW_TAPS=<2|3>
// and SKY_NO_SHADOWS=1 override the graphics settings, as the project settings file would, and
// SKY_QUALITY=low|medium|high puts that preset in force as the options screen would; SKY_BENCH_FRAMES=n
// times exactly n frames instead of three seconds' worth, and SKY_BENCH_SCREENSHOT=<file.png> writes the
// last frame's picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include <strings.h>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "flow/GameOptions.h"
#include "flow/OptionsMenu.h"
#include "platform/EngineTypes.h"
#include "platform/content/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/HouseAdService.h"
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

/// The play scene's top-level objects of those names, as a scene document of their own.
json SceneObjects(std::initializer_list<const char*> names, std::string& error) {
    const std::string path = test::SourceDir() + "/content/scenes/MainPlayScene.scene.json";
    std::ifstream file(path);
    const json scene = json::parse(file, nullptr, false);
    json objects = json::array();
    for (const char* name : names) {
        const json* found = nullptr;
        if (scene.is_object() && scene.contains("objects")) {
            for (const json& object : scene["objects"]) {
                if (object.value("name", "") == name)
                    found = &object;
            }
        }
        if (!found) {
            error = path + ": no top-level object \"" + name + "\"";
            return {};
        }
        objects.push_back(*found);
    }
    return {{"objects", objects}};
}

/// The quality preset SKY_QUALITY names (low, medium or high) put in force as the options screen does;
/// without one the settings' own quality ("auto"). False (and the benchmark skipped) for another name.
bool ApplyQualityPreset(benchmark::State& state, RenderSystem& render) {
    const char* wanted = std::getenv("SKY_QUALITY");
    if (!wanted)
        return true;
    for (const skyline::GameOptions::QualityPreset& preset : skyline::GameOptions::kPresets) {
        if (strcasecmp(preset.name, wanted) == 0) {
            render.SetQuality(
                render.Affordable({preset.shadowMapSize, preset.shadowFilterTaps, preset.drawDistance, preset.msaa}));
            return true;
        }
    }
    state.SkipWithError((std::string("SKY_QUALITY=") + wanted + ": expected low, medium or high").c_str());
    return false;
}

/// A window at the bench's graphics settings and a world drawing into it.
struct FrameBench {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<HouseAdService> ads;  ///< when a screen shows a house ad
};

/// Opens the window and the world; false (and the benchmark skipped with the reason) when it cannot.
bool OpenFrameBench(benchmark::State& state, FrameBench& bench) {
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
        return false;
    }
    settings.SetRoot(test::SourceDir());  // scenes name their templates, sprites and sounds from here
    bench.window = Window::Create(graphics, error);
    if (!bench.window) {
        state.SkipWithError(error.c_str());
        return false;
    }
    bench.world = std::make_unique<World>(settings, WorldOptions{});
    RenderSystem& render = bench.world->System<RenderSystem>();
    render.AttachWindow(*bench.window);
    if (!ApplyQualityPreset(state, render))
        return false;
    bench.world->System<UiSystem>().AttachRenderer(render, *bench.window);
    return true;
}

/// Builds the play scene's objects of those names into the world; false (and the benchmark skipped) on errors.
bool BuildSceneObjects(benchmark::State& state, World& world, std::initializer_list<const char*> names) {
    std::string error;
    const json document = SceneObjects(names, error);
    if (!error.empty() || !SceneLoader::BuildFromJson(world, document, "MainPlayScene objects", error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

/// Runs the timed frames and reports frame rate, CPU time of every thread, draw calls and batches.
void MeasureFrames(benchmark::State& state, World& world) {
    for (int i = 0; i < 120; ++i)
        world.RunFrame(1.0f / 60.0f);  // particles reach their steady count

    // The CPU time of every thread (llvmpipe rasterises on many): the work a frame costs, which the machine's
    // load disturbs less than the frame rate.
    const std::clock_t start = std::clock();
    for (auto _ : state)
        world.RunFrame(1.0f / 60.0f);
    const double processSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;

    RenderSystem& render = world.System<RenderSystem>();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["all_threads_cpu_ms"] = processSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.DrawCallsLastFrame();
    if (const Camera* camera = world.FindObjectOfType<Camera>()) {  // the menus have none
        DrawList list;
        render.BuildDrawList(*camera, list);
        state.counters["instances"] = static_cast<double>(list.InstanceCount());
        state.counters["batches"] = static_cast<double>(list.ActiveBatchCount());
    }
    if (const char* screenshot = std::getenv("SKY_BENCH_SCREENSHOT")) {
        render.RequestScreenshot(screenshot);
        world.RunFrame(1.0f / 60.0f);
    }
}

/// Three seconds of frames, or exactly SKY_BENCH_FRAMES of them (short runs to alternate with a baseline's).
void TimedFrames(benchmark::internal::Benchmark* benchmark) {
    if (const char* frames = std::getenv("SKY_BENCH_FRAMES"))
        benchmark->Iterations(std::max(std::atoi(frames), 1));
    else
        benchmark->MinTime(3.0);
}

void BM_CityFrame(benchmark::State& state) {
    FrameBench bench;
    if (!OpenFrameBench(state, bench))
        return;
    test::CityFixture::Build(*bench.world, {});
    MeasureFrames(state, *bench.world);
    bench.world.reset();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(TimedFrames);

/// Where the play scene's city is seen from: the whole city from above its south-west corner, down a street
/// at a runner's eye height, and across the skyline from above the tallest roofs.
struct CityView {
    const char* name;
    Vector3 eye;
    Vector3 target;
};
constexpr CityView kCityViews[] = {{"overview", {-260.0f, 140.0f, -260.0f}, {0.0f, 0.0f, 0.0f}},
                                   {"street", {-30.0f, 2.5f, -200.0f}, {-30.0f, 2.0f, 0.0f}},
                                   {"skyline", {-140.0f, 90.0f, -150.0f}, {60.0f, 50.0f, 40.0f}}};

void BM_PlaySceneCityFrame(benchmark::State& state) {
    const CityView& view = kCityViews[state.range(0)];
    state.SetLabel(view.name);
    FrameBench bench;
    if (!OpenFrameBench(state, bench))
        return;
    skyline::RegisterGameTypes(TypeRegistry::Instance());
    if (!BuildSceneObjects(state, *bench.world,
                           {"Sun", "Environment", "SpawnPoint0", "SpawnPoint1", "SpawnPoint2", "SpawnPoint3",
                            "SpawnPoint4", "City"}))
        return;
    test::CityFixture::AddMainCamera(*bench.world, view.eye, view.target);
    MeasureFrames(state, *bench.world);
    bench.world.reset();
}
BENCHMARK(BM_PlaySceneCityFrame)
    ->DenseRange(0, static_cast<int>(std::size(kCityViews)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(TimedFrames);

/// A screen around play as the player sees it: a scene file, and what is opened over it.
struct Screen {
    const char* label;
    const char* scene;
    void (*open)(FrameBench& bench);
};

void ShowLoading(FrameBench& bench) {
    bench.world->Find("Menu/Loading")->SetActive(true);
}

void ShowOptions(FrameBench& bench) {
    bench.world->Find("Options")->GetComponent<skyline::OptionsMenu>()->Open();
}

/// The house back end's interstitial over the main menu, as an ad placement shows it.
void ShowHouseAd(FrameBench& bench) {
    bench.ads = std::make_unique<HouseAdService>(*bench.world, [](int) {
        return HouseAdCreative{"Four heroes, one city", "Win levels to earn the next one."};
    });
    bench.ads->Start(true, {});
    bench.ads->RequestInterstitial();
    bench.ads->ShowInterstitial(0);
}

/// The splash's notice, the main menu, the second menu, the level selection, the hero carousel, the loading
/// screen, the options and a house ad, from their own scene files, after an empty scene for the floor.
void BM_ScreenFrame(benchmark::State& state) {
    // The empty scene first: what clearing and presenting a frame costs, the floor under every screen.
    static constexpr Screen kScreens[] = {
        {"Empty", "Empty", nullptr},
        {"Splash", "Splash", nullptr},
        {"MainMenu_664", "MainMenu_664", nullptr},
        {"LevelSelection_LS3", "LevelSelection_LS3", nullptr},
        {"HeroSelection", "HeroSelection", nullptr},
        {"StartMenu", "StartMenu", nullptr},
        {"Loading", "MainMenu_664", ShowLoading},
        {"Options", "MainMenu_664", ShowOptions},
        {"HouseAd", "MainMenu_664", ShowHouseAd},
    };
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.label);
    FrameBench bench;
    if (!OpenFrameBench(state, bench))
        return;
    skyline::RegisterGameTypes(TypeRegistry::Instance());
    const std::string path = test::SourceDir() + "/content/scenes/" + screen.scene + ".scene.json";
    std::ifstream file(path);
    std::string error;
    if (!SceneLoader::BuildFromJson(*bench.world, json::parse(file, nullptr, false), path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (screen.open) {
        bench.world->RunFrame(1.0f / 60.0f);  // the screen's objects start
        screen.open(bench);
    }
    MeasureFrames(state, *bench.world);
    bench.world.reset();
}
BENCHMARK(BM_ScreenFrame)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(TimedFrames);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
