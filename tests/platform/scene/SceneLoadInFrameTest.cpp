// A scene load asked for from inside a frame (an update, a timed sequence, a trigger contact) waits until every
// hook of the frame has run, then replaces the objects; the immediate form asserts when a hook calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// A crate falling onto a floor, then a lit red box.
const nlohmann::json kSettings = {{"scenes", {"Spinning", "RedBox"}}, {"sceneFolder", "tests/fixtures/scenes"}};

enum class From { Update, Coroutine, Trigger };

std::vector<std::string> g_calls;  // hooks that ran, in order, across the scene change

class SceneSwitcher final : public Behaviour {
    SKY_COMPONENT(SceneSwitcher, Behaviour)
public:
    From from = From::Update;
    void Start() override {
        if (from == From::Coroutine)
            StartCoroutine(SwitchLater());
    }
    void Update() override {
        g_calls.push_back("switcher update");
        if (from == From::Update)
            Switch();
    }
    void OnTriggerEnter(Collider&) override {
        if (from == From::Trigger)
            Switch();
    }
    void OnDestroy() override { g_calls.push_back("switcher destroyed"); }

private:
    void Switch() {
        g_calls.push_back("load requested");
        GetWorld().Scenes().LoadScene("RedBox");
    }
    Coroutine SwitchLater() {
        co_await NextFrame{};
        Switch();
        g_calls.push_back("sequence goes on");
    }
};

// Created after the switcher: its hooks of the same frame still run, on live objects.
class Witness final : public Behaviour {
    SKY_COMPONENT(Witness, Behaviour)
public:
    void Update() override { g_calls.push_back("witness update"); }
    void LateUpdate() override { g_calls.push_back("witness late update"); }
};

class ImpatientSwitcher final : public Behaviour {
    SKY_COMPONENT(ImpatientSwitcher, Behaviour)
public:
    void Update() override {
        std::string error;
        GetWorld().Scenes().LoadSceneNow("RedBox", error);
    }
};

class SceneLoadInFrameTest : public ::testing::TestWithParam<From> {
protected:
    void SetUp() override {
        g_calls.clear();
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow("Spinning", error)) << error;
    }
    test::TestWorld world{kSettings};
};

TEST_P(SceneLoadInFrameTest, TheLoadWaitsForTheEndOfTheFrame) {
    GameObject& host = world->CreateObject("Switcher");
    host.AddComponent<SceneSwitcher>().from = GetParam();
    world->CreateObject("Witness").AddComponent<Witness>();
    if (GetParam() == From::Trigger) {
        host.AddComponent<BoxCollider>().SetIsTrigger(true);
        GameObject& crate = world->CreateObject("Crate");
        crate.GetTransform().SetPosition({0, 2, 0});
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
    }
    for (int frame = 0; frame < 120 && world->Scenes().ActiveSceneName() == "Spinning"; ++frame)
        world.Step(1, Time::kFixedDeltaTime);
    ASSERT_EQ("RedBox", world->Scenes().ActiveSceneName());
    EXPECT_NE(nullptr, world->Find("Box"));
    EXPECT_EQ(nullptr, world->Find("Switcher"));
    EXPECT_EQ(nullptr, world->Find("Witness"));
    const auto requested = std::find(g_calls.begin(), g_calls.end(), "load requested");
    ASSERT_NE(requested, g_calls.end());
    const auto destroyed = std::find(requested, g_calls.end(), "switcher destroyed");
    ASSERT_NE(destroyed, g_calls.end());
    // Between the request and the removal, the rest of the frame ran.
    EXPECT_NE(std::find(requested, destroyed, "witness late update"), destroyed);
    if (GetParam() == From::Coroutine) {
        EXPECT_NE(std::find(requested, destroyed, "sequence goes on"), destroyed);
    }
    world.Step(3, Time::kFixedDeltaTime);
    EXPECT_EQ("RedBox", world->Scenes().ActiveSceneName()) << "one request, one load";
}

std::string CaseName(const ::testing::TestParamInfo<From>& source) {
    switch (source.param) {
    case From::Update: return "Update";
    case From::Coroutine: return "Coroutine";
    case From::Trigger: return "TriggerContact";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(From, SceneLoadInFrameTest,
                         ::testing::Values(From::Update, From::Coroutine, From::Trigger), CaseName);

#ifdef SKY_ASSERTIONS
TEST(SceneLoadInFrameDeathTest, TheImmediateFormAssertsWhenAHookCallsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TestWorld world{kSettings};
    world->CreateObject("Impatient").AddComponent<ImpatientSwitcher>();
    EXPECT_DEATH(world.Step(2), "LoadSceneNow called from inside a frame");
}
#endif

}  // namespace
}  // namespace sky
