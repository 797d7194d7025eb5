// One fixed step (the whole frame of one step: behaviours, the Bullet step, contact hooks) of a world holding
// one limp mannequin ragdoll that is falling and tumbling onto the ground, against the same world with the
// ragdoll standing animated (kinematic) and with no ragdoll at all. The body is lifted back up every second
// (outside the timing), so every measured step has it awake and moving.

#include <benchmark/benchmark.h>

#include "platform/animation/Skeleton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace {

enum class Body { None, Animated, Falling };

struct RagdollScene {
    sky::test::TestWorld test;
    sky::GameObject* root = nullptr;
    sky::Behaviour* driver = nullptr;

    explicit RagdollScene(Body body) {
        sky::RegisterPhysicsTypes(sky::TypeRegistry::Instance());
        sky::World& world = test.GetWorld();
        sky::GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<sky::BoxCollider>().SetSize({100, 1, 100});
        if (body != Body::None) {
            root = &world.CreateObject("Mannequin");
            driver = &root->AddComponent<sky::Behaviour>();
            root->AddComponent<sky::Ragdoll>().SetDriver(driver);
            sky::ReadContext ctx("ragdoll bench", &world.Settings());
            sky::Skeleton::Load(sky::Skeleton::kHumanoidPath, ctx)->BuildObjects(world, root->GetTransform());
            Lift();
            world.RunFrame(sky::Time::kFixedDeltaTime);
            world.RunFrame(sky::Time::kFixedDeltaTime);
            driver->SetEnabled(body == Body::Animated);
        }
        world.RunFrame(sky::Time::kFixedDeltaTime);
    }

    void Lift() {
        root->GetTransform().SetPosition({0, 2.5f, 0});
        root->GetTransform().SetRotation(sky::Quaternion::Euler(20, 0, 10));
    }
};

void Run(benchmark::State& state, Body body) {
    RagdollScene scene(body);
    sky::World& world = scene.test.GetWorld();
    int step = 0;
    for (auto _ : state) {
        world.RunFrame(sky::Time::kFixedDeltaTime);
        if (++step % 50 == 0 && body == Body::Falling) {
            state.PauseTiming();
            scene.driver->SetEnabled(true);
            world.RunFrame(sky::Time::kFixedDeltaTime);
            scene.Lift();
            world.RunFrame(sky::Time::kFixedDeltaTime);
            scene.driver->SetEnabled(false);
            state.ResumeTiming();
        }
    }
}

void BM_StepWithoutRagdoll(benchmark::State& state) {
    Run(state, Body::None);
}
void BM_StepWithAnimatedRagdoll(benchmark::State& state) {
    Run(state, Body::Animated);
}
void BM_StepWithFallingRagdoll(benchmark::State& state) {
    Run(state, Body::Falling);
}

}  // namespace

BENCHMARK(BM_StepWithoutRagdoll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithAnimatedRagdoll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithFallingRagdoll)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
