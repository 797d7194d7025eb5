// The frame of an explosion among 30 crates (the query, the damage walk, the pushes and the physics step that
// flings them) against the same frame without one, and the blast call alone; and one physics step of the
// hammer hero with the hammer in flight (thrown, watched, pulled back) against one with it in his hand.
// What a measured frame disturbs (flung crates, a caught hammer) is put back outside the timing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "combat/MeleeWeaponHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"
#include "throwables/Explosions.h"

namespace {

constexpr int kCrates = 30;
constexpr float kRadius = 8.0f;

struct CrateYard {
    sky::test::TestWorld test;
    sky::Rigidbody* crates[kCrates] = {};
    sky::Vector3 homes[kCrates];

    CrateYard() {
        sky::test::HeroScene scene;
        scene.Floor();
        nlohmann::json document = scene.Document();
        for (int i = 0; i < kCrates; ++i) {
            // Two rings on the floor around the origin, all within the blast.
            const float angle = static_cast<float>(i) * 0.7f;
            const float ring = i % 2 == 0 ? 2.5f : 5.5f;
            homes[i] = {ring * std::cos(angle), 0.26f, ring * std::sin(angle)};
            document["objects"].push_back({{"name", "Crate" + std::to_string(i)},
                                           {"layer", "Props"},
                                           {"position", {homes[i].x, homes[i].y, homes[i].z}},
                                           {"components",
                                            {{{"type", "Rigidbody"}, {"mass", 20.0}},
                                             {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}}}});
        }
        test.LoadSceneJson(document);
        for (int i = 0; i < kCrates; ++i)
            crates[i] = test->Find("Crate" + std::to_string(i))->GetComponent<sky::Rigidbody>();
        test.Step(30, sky::Time::kFixedDeltaTime);
    }

    /// An armed explosion at the origin; it blasts in the next frame.
    void Arm() {
        sky::GameObject& blast = test->CreateObject("Blast");
        auto& explosion = blast.AddComponent<skyline::Explosions>();
        explosion.Radius = kRadius;
        explosion.DetectLayer = sky::LayerMask::Of(10);  // Props
        explosion.pushForce = 4000.0f;
        explosion.forceDirection = skyline::forceDirections::Forward_Up;
    }

    void PutBack() {
        for (int i = 0; i < kCrates; ++i) {
            crates[i]->SetPosition(homes[i]);
            crates[i]->SetRotation(sky::Quaternion::Identity());
            crates[i]->SetVelocity(sky::Vector3::Zero());
            crates[i]->SetAngularVelocity(sky::Vector3::Zero());
        }
        test.Step(1, sky::Time::kFixedDeltaTime);
    }
};

void BM_FrameAmong30CratesWithoutBlast(benchmark::State& state) {
    CrateYard yard;
    for (auto _ : state) {
        yard.test.Step(1, sky::Time::kFixedDeltaTime);
        state.PauseTiming();
        yard.PutBack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameAmong30CratesWithoutBlast)->Unit(benchmark::kMicrosecond);

void BM_FrameOfABlastAmong30Crates(benchmark::State& state) {
    CrateYard yard;
    for (auto _ : state) {
        state.PauseTiming();
        yard.Arm();
        state.ResumeTiming();
        yard.test.Step(1, sky::Time::kFixedDeltaTime);
        state.PauseTiming();
        yard.PutBack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameOfABlastAmong30Crates)->Unit(benchmark::kMicrosecond);

void BM_BlastCallAmong30Crates(benchmark::State& state) {
    CrateYard yard;
    yard.Arm();
    auto* explosion = yard.test->Find("Blast")->GetComponent<skyline::Explosions>();
    explosion->CancelInvoke();
    for (auto _ : state)
        explosion->Exlode();
}
BENCHMARK(BM_BlastCallAmong30Crates)->Unit(benchmark::kMicrosecond);

struct HammerYard {
    sky::test::TestWorld test;
    skyline::MeleeWeaponHandler* hammer = nullptr;

    HammerYard() {
        test.LoadScene("content/scenes/HammerHero.scene.json");
        hammer = test->Find("HammerHero")->GetComponent<skyline::MeleeWeaponHandler>();
        test.Step(30, sky::Time::kFixedDeltaTime);
    }

    /// Throws the hammer at normal speed (no slow motion), so that every frame is one physics step.
    void Throw() {
        hammer->ResetHammer();
        hammer->ThrowHammer();
        hammer->CancelInvoke("ResetSlowMo");
        hammer->ResetSlowMo();
    }
};

void BM_StepHammerInHand(benchmark::State& state) {
    HammerYard yard;
    for (auto _ : state)
        yard.test.Step(1, sky::Time::kFixedDeltaTime);
}
BENCHMARK(BM_StepHammerInHand)->Unit(benchmark::kMicrosecond);

void BM_StepHammerInFlight(benchmark::State& state) {
    HammerYard yard;
    yard.Throw();
    for (auto _ : state) {
        yard.test.Step(1, sky::Time::kFixedDeltaTime);
        if (!yard.hammer->HammerThrown) {
            state.PauseTiming();
            yard.Throw();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StepHammerInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
