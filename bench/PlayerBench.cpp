// One frame of a play-scene-like world without drawing: the hero with all its components on real physics
// and animation, its orbit camera, the referees and a block city around it; and the extra cost of the crawl.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "player/ThirdPersonCharacter.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"
#include "support/InputDriver.h"

namespace {

using sky::test::HeroScene;

/// A block city of 10 × 10 buildings around the hero, who runs about on the streets.
HeroScene PlayScene() {
    HeroScene scene;
    scene.Floor();
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const float height = 8.0f + static_cast<float>((i * 7 + j * 13) % 60);
            scene.Block("Block" + std::to_string(i * 10 + j),
                        {(i - 5) * 30.0f + 15.0f, height / 2, (j - 5) * 30.0f + 15.0f + 40.0f},
                        {16, height, 16});
        }
    }
    // On the street between two rows of blocks, 9 m from the face of the next one.
    scene.Hero({15, 0, 8}, 0.0f, {{"CameraMode", "Standard"}})
        .Camera({15, 3, 3}, {20, 0, 0}, {{"lineOfSightMask", nlohmann::json::array({"Buildings"})}})
        .Controls()
        .Referees("touch");
    return scene;
}

void RunFrames(benchmark::State& state, bool crawling) {
    sky::test::TestWorld world;
    world.LoadSceneJson(PlayScene().Document());
    sky::InputSystem& input = world->System<sky::InputSystem>();
    world.StepSeconds(0.5);
    if (crawling) {
        // Grab the face of the block ahead and hold on: the probe, alignment and adhesion run every step.
        sky::test::InputDriver(input).PressOnScreenButton("Jump");
        world.Step(3);
    } else {
        sky::test::InputDriver(input).SetOnScreenAxis("VerticalJoystick", 0.5f);
    }
    const auto* body = world->Find("Hero")->GetComponent<skyline::ThirdPersonCharacter>();
    if (crawling && body->CameraMode != skyline::CharacterCameraMode::Crawller) {
        state.SkipWithError("the hero did not grab the wall");
        return;
    }
    for (auto _ : state) {
        world.Step(1);  // 1/60 s: zero or one physics step, like a real frame
    }
    state.counters["crawling"] = body->CameraMode == skyline::CharacterCameraMode::Crawller ? 1 : 0;
}

void BM_PlayFrameRunning(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_PlayFrameCrawling(benchmark::State& state) {
    RunFrames(state, true);
}

// The real play scene: the whole city (about 2,500 objects, every collider), the hero, his camera, the controls
// canvas and the referees. Running: keyboard forward on the street; crawling: up the tower's face.
void RunPlaySceneFrames(benchmark::State& state, bool crawling) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/MainPlayScene.scene.json");
    sky::InputSystem& input = world->System<sky::InputSystem>();
    world.StepSeconds(0.5);
    if (crawling) sky::test::InputDriver(input).PressButton("Jump");
    world.Step(3);
    sky::test::InputDriver(input).SetAxis("Vertical", crawling ? 0.05f : -0.6f);  // crawl slowly up; run back along the street
    const auto* body = world->Find("Hero")->GetComponent<skyline::ThirdPersonCharacter>();
    const bool crawls = body->CameraMode == skyline::CharacterCameraMode::Crawller;
    if (crawls != crawling) {
        state.SkipWithError("the hero is not in the mode this benchmark measures");
        return;
    }
    for (auto _ : state) world.Step(1);
    state.counters["crawling"] = body->CameraMode == skyline::CharacterCameraMode::Crawller ? 1 : 0;
    state.counters["objects"] = static_cast<double>(world->ObjectCount());
}

void BM_MainPlaySceneFrameRunning(benchmark::State& state) {
    RunPlaySceneFrames(state, false);
}
void BM_MainPlaySceneFrameCrawling(benchmark::State& state) {
    RunPlaySceneFrames(state, true);
}

}  // namespace

BENCHMARK(BM_PlayFrameRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameCrawling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainPlaySceneFrameRunning)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_MainPlaySceneFrameCrawling)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
