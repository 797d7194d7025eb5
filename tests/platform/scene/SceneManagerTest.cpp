/*
 * Checks how scenes are requested, resolved and swapped, using two fixture scenes and a world that
 * starts each test with the first one loaded. A request only queues the change: the old objects
 * stay findable until a step ends the frame, and then the new scene's objects take their place.
 * Background loads add a file read on a worker thread and a flag that can hold the swap back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// No test adds this component in code; the instances counted come from the scene files, one for
// each load made here.
class SceneCounter final : public Behaviour {
    SKY_COMPONENT(SceneCounter, Behaviour)
public:
    void Awake() override { ++s_created; }
    static inline int s_created = 0;  // a static outlives scene loads
};

// The order of the list gives the build indices: Alpha is 0 and Beta is 1.
const nlohmann::json kSettings = {{"scenes", {"Alpha", "Beta"}}, {"sceneFolder", "tests/fixtures/scenes"}};

class SceneManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The type has to be registered before the load below, which creates it from the scene
        // file. The static count is cleared here as well, since it would otherwise carry over from
        // the previous test.
        TypeRegistry::Instance().Register<SceneCounter>();
        SceneCounter::s_created = 0;
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow("Alpha", error)) << error;
    }
    test::TestWorld world{kSettings};
};

TEST_F(SceneManagerTest, LoadsByIndexOrNameAtTheEndOfTheFrame) {
    SceneManager& scenes = world->Scenes();
    EXPECT_EQ(0, scenes.ActiveSceneIndex());
    scenes.LoadScene(1);
    EXPECT_NE(nullptr, world->Find("Alpha"));  // not before the frame ends
    world.Step();
    EXPECT_EQ(nullptr, world->Find("Alpha"));
    EXPECT_NE(nullptr, world->Find("Beta"));
    EXPECT_EQ("Beta", scenes.ActiveSceneName());
    scenes.LoadScene("Alpha");
    world.Step();
    EXPECT_EQ(0, scenes.ActiveSceneIndex());
    // Alpha from SetUp, then Beta, then Alpha again.
    EXPECT_EQ(3, SceneCounter::s_created);
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneReplacesItsObjects) {
    // The ref follows the object and not its name, so it reads null after the reload although a
    // new object called Alpha is found. The count of 1 shows the old one was replaced, not joined.
    Ref<GameObject> before = world->Find("Alpha");
    world->Scenes().LoadScene(world->Scenes().ActiveSceneIndex());
    world.Step();
    EXPECT_FALSE(before);
    EXPECT_NE(nullptr, world->Find("Alpha"));
    EXPECT_EQ(1u, world->ObjectCount());
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsForActivationWithProgress) {
    auto operation = world->Scenes().LoadSceneAsync("Beta");
    ASSERT_TRUE(operation);
    // Set before the first step, as the scene could otherwise be swapped in as soon as its file is
    // read.
    operation->allowSceneActivation = false;
    // The file is read on a worker thread: step until it is ready (bounded, in case it never is).
    for (int i = 0; i < 5000 && operation->Progress() < 0.9f; ++i) {
        world.Step();
        // Gives the worker real time to read; without the pause the 5000 steps could be used up
        // before the file is ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Progress stops at 0.9 while activation is withheld and reaches 1 only with the swap.
    EXPECT_FLOAT_EQ(0.9f, operation->Progress());
    world.Step(3);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_NE(nullptr, world->Find("Alpha"));
    operation->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->Progress());
    EXPECT_NE(nullptr, world->Find("Beta"));
    EXPECT_EQ(nullptr, world->Find("Alpha"));
}

TEST_F(SceneManagerTest, ABackgroundLoadWaitedForLandsInTheNextFrame) {
    world->Scenes().WaitForBackgroundRead();  // nothing running: returns at once
    ASSERT_TRUE(world->Scenes().LoadSceneAsync("Beta"));
    world->Scenes().WaitForBackgroundRead();
    EXPECT_NE(nullptr, world->Find("Alpha")) << "waiting reads the file; the frame replaces the scene";
    world.Step();
    EXPECT_FALSE(world->Scenes().HasPendingLoad());
    EXPECT_NE(nullptr, world->Find("Beta"));
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndChangeNothing) {
    world->Scenes().LoadScene(7);
    world->Scenes().LoadScene("Gamma");
    world.Step();
    EXPECT_EQ(1, world.Log().Count(LogLevel::Error, "no scene at build index 7"));
    EXPECT_EQ(1, world.Log().Count(LogLevel::Error, "loading Gamma failed"));
    EXPECT_NE(nullptr, world->Find("Alpha"));
}

TEST_F(SceneManagerTest, ResolvesIndexNameOrPathInOnePlace) {
    struct Case {
        std::string request;
        std::string name;   // "" when the request names no scene
        std::string error;  // part of the message then
    };
    // A request made of digits is taken as an index. The last one does not fit in 64 bits and must
    // still be reported with its digits intact, not wrapped round into a valid index.
    const Case cases[] = {
        {"1", "Beta", ""},
        {"Alpha", "Alpha", ""},
        {"tests/fixtures/scenes/Beta.scene.json", "Beta", ""},
        {"", "", "expected a build index, a scene name or a scene file path"},
        {"2", "", "no scene at build index 2 (expected 0..1: the build list has 2 scenes)"},
        {"99999999999999999999", "", "no scene at build index 99999999999999999999 (expected 0..1"},
    };
    for (const Case& c : cases) {
        SceneRef scene;
        std::string error;
        const bool resolved = world->Scenes().Resolve(c.request, scene, error);
        EXPECT_EQ(!c.name.empty(), resolved) << c.request;
        // For a refused request the expected name is empty, so this also checks that the result
        // was left unfilled.
        EXPECT_EQ(c.name, scene.name) << c.request;
        if (resolved)
            EXPECT_TRUE(scene.path.ends_with("tests/fixtures/scenes/" + c.name + ".scene.json")) << scene.path;
        else
            EXPECT_NE(std::string::npos, error.find(c.error)) << c.request << ": " << error;
    }
    SceneRef scene;
    std::string error;
    EXPECT_FALSE(world->Scenes().Resolve(-1, scene, error));
}

}  // namespace
}  // namespace sky
