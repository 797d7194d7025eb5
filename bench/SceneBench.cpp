// Frame cost of the scene core: updates, delayed calls and sequences, and loading a large scene file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Carries one of each kind of work timed below: a per-frame update, a delayed call and an endless
// sequence. Describe publishes speed, so a scene file can set it.
class Spinner final : public Behaviour {
    SKY_COMPONENT(Spinner, Behaviour)
public:
    static void Describe(TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed);
        t.Operation("Again", &Spinner::Again);
    }
    void Update() override { angle += speed; }
    // The 1 ms delay has run out by the next frame. Each call books exactly one successor, so one
    // per object stays pending. The name must match the one given to Operation in Describe.
    void Again() { Invoke("Again", 0.001f); }
    Coroutine EveryFrame() {
        for (;;) {
            angle += 1.0f;
            // Hands control back once per pass; without it this endless loop would never let the
            // frame finish.
            co_await NextFrame{};
        }
    }
    float speed = 1.0f;
    float angle = 0.0f;
};

// The library may call a benchmark several times to settle its iteration count, so registering the
// same type again has to be harmless.
void Register() {
    TypeRegistry::Instance().Register<Spinner>();
    Log::SetConsoleLevel(LogLevel::Warning);
}

void BM_FrameWithTenThousandBehaviours(benchmark::State& state) {
    Register();
    test::TestWorld world;
    for (int i = 0; i < 10000; ++i)
        world->CreateObject("S").AddComponent<Spinner>();
    // One untimed frame, so that work new components do only once stays out of the result.
    world.Step();
    for (auto _ : state)
        world->RunFrame(test::TestWorld::kFrameTime);
}
BENCHMARK(BM_FrameWithTenThousandBehaviours)->Unit(benchmark::kMillisecond);

// Every frame all 10,000 delayed calls come due and reschedule, and all 10,000 sequences resume and wait
// again: the worst case of the scheduler's per-frame cost.
void BM_FrameWithTenThousandDelayedCallsAndSequences(benchmark::State& state) {
    Register();
    test::TestWorld world;
    for (int i = 0; i < 10000; ++i) {
        Spinner& s = world->CreateObject("S").AddComponent<Spinner>();
        s.SetEnabled(false);  // measure the scheduler, not the updates
        s.Again();
        s.StartCoroutine(s.EveryFrame());
    }
    world.Step();
    for (auto _ : state)
        world->RunFrame(test::TestWorld::kFrameTime);
    // Read after the loop as a check on the load: both should still be 10,000, one per object.
    state.counters["invokes"] = static_cast<double>(world->GetScheduler().PendingInvokes());
    state.counters["sequences"] = static_cast<double>(world->GetScheduler().RunningCoroutines());
}
BENCHMARK(BM_FrameWithTenThousandDelayedCallsAndSequences)->Unit(benchmark::kMillisecond);

std::string WriteLargeScene() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) {
        // Object 4321 stands at x 21, z 43. With three components per object, the file describes
        // 15,000 of them.
        objects.push_back({{"name", "Object" + std::to_string(i)},
                           {"position", {i % 100, 0, i / 100}},
                           {"components",
                            {{{"type", "Spinner"}, {"speed", 1.5}},
                             {{"type", "Spinner"}, {"speed", 2.5}},
                             {{"type", "Spinner"}, {"speed", 3.5}}}}});
    }
    const std::string path = "/tmp/skyline-bench-large.scene.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path) << nlohmann::json{{"objects", objects}}.dump();
    return path;
}

void BM_LoadSceneOfFiveThousandObjects(benchmark::State& state) {
    Register();
    const std::string path = WriteLargeScene();
    test::TestWorld world;
    for (auto _ : state) {
        std::string error;
        if (!world->Scenes().LoadSceneNow(path, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadSceneOfFiveThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
