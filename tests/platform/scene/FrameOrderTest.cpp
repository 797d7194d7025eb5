// The frame runs its phases in a fixed order; this test pins every hook of one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Points to the running test's local list, or is null when nothing is recorded. The hooks take no
// argument that could carry the list, so they reach it through this global.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& what) {
    if (g_trace)
        g_trace->push_back(what);
}

// Records the world-wide phases. The labels name the work done at that point and not the method,
// so "physics" stands for FixedSimulate and "navigation" for Simulate.
class TraceSystem final : public Subsystem {
public:
    using Subsystem::Subsystem;
    void BeginFrame(float) override { Trace("input"); }
    void FixedAnimate(float) override { Trace("fixed-animate"); }
    void FixedSimulate(float) override { Trace("physics"); }
    void Simulate(float) override { Trace("navigation"); }
    void Animate(float) override { Trace("animate"); }
    void Present() override { Trace("present"); }
};

class Recorder final : public Behaviour {
    SKY_COMPONENT(Recorder, Behaviour)
public:
    // Invoke finds its target by name, so the method has to be registered under the same text that
    // Start passes.
    static void Describe(TypeBuilder<Recorder>& t) { t.Operation("Delayed", &Recorder::Delayed); }
    void Awake() override { Trace("Awake"); }
    void OnEnable() override { Trace("OnEnable"); }
    void Start() override {
        Trace("Start");
        // A delay of 0 does not call at once: the call comes after Update in the same frame.
        Invoke("Delayed", 0.0f);
        // The body runs at once up to its first co_await, so "sequence starts" is traced before
        // Update. The rest follows in the next frame, after Update.
        StartCoroutine(Sequence());
    }
    void FixedUpdate() override { Trace("FixedUpdate"); }
    void Update() override { Trace("Update"); }
    void LateUpdate() override { Trace("LateUpdate"); }
    void OnDisable() override { Trace("OnDisable"); }
    void OnDestroy() override { Trace("OnDestroy"); }
    void Delayed() { Trace("delayed call"); }
    Coroutine Sequence() {
        Trace("sequence starts");
        co_await NextFrame{};
        Trace("sequence resumes");
    }
};

TEST(FrameOrderTest, EveryHookRunsAtItsPlaceInTheFrame) {
    TypeRegistry::Instance().Register<Recorder>();
    test::TestWorld world;
    std::vector<std::string> trace;
    g_trace = &trace;
    world->System<TraceSystem>();
    GameObject& object = world->CreateObject("Recorder");
    object.AddComponent<Recorder>();
    // Both hooks run while the component is being added, before any frame is stepped; Start waits
    // for the first frame.
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable"}), trace);

    trace.clear();
    // Physics runs twice but FixedUpdate is missing, because the fixed steps come before Start and
    // the behaviour has not started yet.
    world.Step(1, 0.04f);  // two fixed steps
    EXPECT_EQ((std::vector<std::string>{"input", "fixed-animate", "physics", "fixed-animate", "physics",
                                        "Start", "sequence starts", "Update", "delayed call", "navigation",
                                        "animate", "LateUpdate", "present"}),
              trace);

    trace.clear();
    // Destruction is put off to the end of the frame: the object still gets its updates, then
    // OnDisable and OnDestroy after LateUpdate and before present.
    world->Destroy(object);
    world.Step(1, 0.02f);
    EXPECT_EQ((std::vector<std::string>{"input", "FixedUpdate", "fixed-animate", "physics", "Update",
                                        "sequence resumes", "navigation", "animate", "LateUpdate",
                                        "OnDisable", "OnDestroy", "present"}),
              trace);
    // The list is declared after the world and so is destroyed first. Without this reset, a hook
    // running while the world is torn down would write into a dead vector.
    g_trace = nullptr;
}

/// A system that sets up many others the first time physics runs (as a contact hook that plays the world's
/// first sound creates the audio system), so the list of systems grows in the middle of a pass over it.
template <int N>
class LateSystem final : public Subsystem {
public:
    using Subsystem::Subsystem;
    void Present() override { Trace("late present"); }
};

class CreatingSystem final : public Subsystem {
public:
    using Subsystem::Subsystem;
    // Asking for a system creates it if the world has none yet, so a repeated fixed step adds no
    // duplicates. Each number from 0 to 31 makes LateSystem<N> a type of its own.
    void FixedSimulate(float) override { CreateLate(std::make_integer_sequence<int, 32>{}); }

private:
    template <int... N>
    void CreateLate(std::integer_sequence<int, N...>) {
        (GetWorld().System<LateSystem<N>>(), ...);
    }
};

TEST(FrameOrderTest, SystemsCreatedDuringAPassJoinFromTheNextPass) {
    test::TestWorld world;
    std::vector<std::string> trace;
    g_trace = &trace;
    world->System<CreatingSystem>();
    world.Step(1, 0.02f);
    // The systems are created during physics and present comes later in the frame, so each of the
    // 32 presents exactly once in this single step.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late present"), 32);
    g_trace = nullptr;
}

// A behaviour that traces its name in Update and then runs what the test gave it.
class Named final : public Behaviour {
    SKY_COMPONENT(Named, Behaviour)
public:
    std::string name;
    std::function<void()> then;
    void Update() override {
        Trace(name);
        // Calling an empty std::function throws, and most of these behaviours are given nothing to
        // run.
        if (then)
            then();
    }
};

// Only the hook of a class that has none of the frame hooks.
class Quiet final : public Behaviour {
    SKY_COMPONENT(Quiet, Behaviour)
};

Named& AddNamed(test::TestWorld& world, const std::string& name) {
    Named& named = world->CreateObject(name).AddComponent<Named>();
    // Set after the component has been added, so the name is still empty in any hook that runs
    // during the adding.
    named.name = name;
    return named;
}

TEST(FrameOrderTest, UpdatesRunInTheOrderBehavioursJoinedTheWorldWhateverWasSwitchedSince) {
    test::TestWorld world;
    std::vector<std::string> trace;
    g_trace = &trace;
    Named& a = AddNamed(world, "a");
    world->CreateObject("quiet").AddComponent<Quiet>();
    Named& b = AddNamed(world, "b");
    AddNamed(world, "c");
    world.Step(1, 0.02f);
    // Two ways of switching off are covered: b through its component, a through its whole object.
    // If switching on again put a behaviour at the end of the list, the last frame would give c,
    // a, b.
    b.SetEnabled(false);
    a.GetGameObject().SetActive(false);
    world.Step(1, 0.02f);
    a.GetGameObject().SetActive(true);
    b.SetEnabled(true);
    trace.clear();
    world.Step(1, 0.02f);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), trace);
    g_trace = nullptr;
}

TEST(FrameOrderTest, ABehaviourSwitchedOffDuringTheUpdatesIsSkippedAndOneSwitchedOnJoinsNextFrame) {
    test::TestWorld world;
    std::vector<std::string> trace;
    g_trace = &trace;
    Named& a = AddNamed(world, "a");
    Named& b = AddNamed(world, "b");
    Named& c = AddNamed(world, "c");
    world.Step(1, 0.02f);
    c.SetEnabled(false);
    // Runs inside a's Update, in the middle of the pass: b has not had its turn and must lose it,
    // while c, though later in the order, must wait for the next frame.
    a.then = [&] {
        b.SetEnabled(false);
        c.SetEnabled(true);
    };
    trace.clear();
    world.Step(1, 0.02f);
    EXPECT_EQ((std::vector<std::string>{"a"}), trace);
    // Stops a from switching the others again. b stays off and c stays on, so the next frame gives
    // a and c.
    a.then = nullptr;
    trace.clear();
    world.Step(1, 0.02f);
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), trace);
    g_trace = nullptr;
}

}  // namespace
}  // namespace sky
