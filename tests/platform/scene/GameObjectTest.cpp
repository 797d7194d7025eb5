/*
 * Runs game objects, transforms and components through a fresh test world per test, covering
 * activation, removal, space conversion, refused poses and lookups. A small behaviour tallies its
 * own hooks, so the tests can tell what the world called and how often. Activation hooks run
 * inside the AddComponent or SetActive call that causes them, while updates and removals need the
 * world to be stepped, so each expectation depends on where it stands among the steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/scene/TypeBuilder.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Tallies are kept per instance and are not reset, so each expected number is a running total
// since the component was added.
class Counter final : public Behaviour {
    SKY_COMPONENT(Counter, Behaviour)
public:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    void Update() override { ++updates; }
    int awakes = 0, enables = 0, disables = 0, destroys = 0, updates = 0;
};

class GameObjectTest : public testing::Test {
protected:
    // Runs before every test against one process-wide registry, so the same type is registered
    // repeatedly and Register has to tolerate that.
    void SetUp() override { TypeRegistry::Instance().Register<Counter>(); }
    test::TestWorld world;
};

TEST_F(GameObjectTest, ActivationCascadesToChildrenOnce) {
    GameObject& parent = world->CreateObject("Parent");
    GameObject& child = world->CreateObject("Child", &parent.GetTransform());
    Counter& counter = child.AddComponent<Counter>();
    // No step has run yet: adding a component to an active object calls Awake and OnEnable before
    // AddComponent returns.
    EXPECT_EQ(1, counter.awakes);
    EXPECT_EQ(1, counter.enables);

    child.SetActive(false);
    parent.SetActive(false);  // the child is already inactive: no second disable
    EXPECT_EQ(1, counter.disables);
    child.SetActive(true);  // still inactive in the hierarchy
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(1, counter.enables);
    // Now the child's own flag and its parent's are both on, so enables goes from 1 to 2. Awake
    // belongs to the first activation only and stays at 1.
    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(2, counter.enables);
    EXPECT_EQ(1, counter.awakes);
}

TEST_F(GameObjectTest, AnObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject& parent = world->CreateObject("Parent");
    parent.SetActive(false);
    // The child's own flag is on, but its parent is inactive, so Awake is held back until the
    // whole chain above is active.
    GameObject& child = world->CreateObject("Child", &parent.GetTransform());
    Counter& counter = child.AddComponent<Counter>();
    EXPECT_EQ(0, counter.awakes);
    parent.SetActive(true);
    EXPECT_EQ(1, counter.awakes);
    EXPECT_EQ(1, counter.enables);
}

TEST_F(GameObjectTest, DisabledBehavioursAndInactiveObjectsAreNotUpdated) {
    GameObject& object = world->CreateObject("A");
    Counter& counter = object.AddComponent<Counter>();
    world.Step();
    counter.SetEnabled(false);
    world.Step();
    counter.SetEnabled(true);
    object.SetActive(false);
    world.Step();
    // Only the first of the three steps finds the behaviour enabled on an active object, hence one
    // update. Disables come from SetEnabled(false) and then from SetActive(false); the second
    // counts because the behaviour was enabled again in between.
    EXPECT_EQ(1, counter.updates);
    EXPECT_EQ(2, counter.disables);
}

TEST_F(GameObjectTest, RemovalTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
    GameObject& parent = world->CreateObject("Parent");
    GameObject& child = world->CreateObject("Child", &parent.GetTransform());
    Ref<Counter> counter = child.AddComponent<Counter>();
    Ref<GameObject> childRef = child;
    // Only the parent is named, yet the child and its component must go with it, which the final
    // object count of 0 confirms.
    world->Destroy(parent);
    EXPECT_TRUE(counter);  // still there until the frame ends
    world.Step();
    EXPECT_FALSE(counter);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(0u, world->ObjectCount());
}

TEST_F(GameObjectTest, OneComponentCanBeRemovedLaterOnItsOwn) {
    GameObject& object = world->CreateObject("A");
    Ref<Counter> counter = object.AddComponent<Counter>();
    // The delay is 0.5 s: after 0.4 s the component must still be whole, and after 0.4 + 0.2 = 0.6
    // s it must be gone while its object stays.
    world->Destroy(*counter, 0.5f);
    world.StepSeconds(0.4);
    // An ASSERT rather than an EXPECT, because the next line dereferences the ref.
    ASSERT_TRUE(counter);
    EXPECT_EQ(0, counter->destroys);
    world.StepSeconds(0.2);
    EXPECT_FALSE(counter);
    EXPECT_EQ(&object, world->Find("A"));
    EXPECT_EQ(nullptr, object.GetComponent<Counter>());
}

TEST_F(GameObjectTest, WorldAndLocalSpaceConvertThroughParents) {
    GameObject& parent = world->CreateObject("Parent");
    // A 90° heading turns local +z into world +x, so the child's local (0, 0, 2) becomes (2, 0, 0)
    // and lands at (12, 0, 0) once the parent's position is added.
    parent.GetTransform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject& child = world->CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 2});  // two metres ahead of a parent facing +x
    const Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(12.0f, p.x, 1e-4f);
    EXPECT_NEAR(0.0f, p.z, 1e-4f);
    EXPECT_NEAR(90.0f, child.GetTransform().EulerAngles().y, 1e-3f);
    // The way back: (12, 0, 0) less the parent's (10, 0, 0) is (2, 0, 0), which turns back into
    // (0, 0, 2).
    const Vector3 back = parent.GetTransform().InverseTransformPoint(p);
    EXPECT_NEAR(2.0f, back.z, 1e-4f);

    // Only growth of the version is checked, not its size, so nothing may rely on one move adding
    // exactly one.
    const uint32_t before = child.GetTransform().Version();
    parent.GetTransform().Translate({0, 1, 0}, Space::World);
    EXPECT_GT(child.GetTransform().Version(), before);  // a parent's move is the child's move
    EXPECT_NEAR(1.0f, child.GetTransform().Position().y, 1e-4f);

    child.GetTransform().SetParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(12.0f, child.GetTransform().Position().x, 1e-4f);
    EXPECT_EQ(&child, world->Find("Child"));
}

TEST_F(GameObjectTest, APoseThatIsNotFiniteIsRefusedAndTheLastOneKept) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    GameObject& parent = world->CreateObject("Parent");
    GameObject& child = world->CreateObject("Child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    // Every closure captures the same child transform by reference, so a bad value let through by
    // one case would reach the same object the later checks read.
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"local position",
         [&] {
             t.SetLocalPosition({nan, 0, 0});
         }},
        {"world position",
         [&] {
             t.SetPosition({0, inf, 0});
         }},
        {"local rotation", [&] { t.SetLocalRotation(Quaternion(nan, 0, 0, 1)); }},
        {"world rotation", [&] { t.SetRotation(Quaternion::Euler(0, inf, 0)); }},
        {"both",
         [&] {
             t.SetPositionAndRotation({nan, nan, nan}, Quaternion::Identity());
         }},
        {"scale",
         [&] {
             t.SetLocalScale({1, -inf, 1});
         }},
        {"steps past the float range",
         [&] {
             // Each step is finite by itself, but a float ends near 3.4e38 and the fourth step
             // would bring x to about 4e38. The result of the move has to be checked, not just the
             // argument.
             for (int i = 0; i < 4; ++i)
                 t.Translate({1e38f, 0, 0}, Space::World);
         }},
    };
    // Has to exist before the first bad value is given, since the count at the end covers the
    // whole loop.
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a known good pose and scale, so each case starts from the same state whatever
        // the previous one left.
        t.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));
        t.SetLocalScale({1, 1, 1});
        c.set();
        EXPECT_TRUE(t.Position().IsFinite());
        EXPECT_TRUE(t.Rotation().IsFinite());
        EXPECT_TRUE(t.LossyScale().IsFinite());
        EXPECT_TRUE(t.LocalToWorld().MultiplyPoint({1, 1, 1}).IsFinite());
    }
    // The last case moves along x only, so z still holds the 3 set before it.
    EXPECT_NEAR(3.0f, t.Position().z, 1e-4f);  // the pose before the last bad one
    // Reported once with the object's path, not once per frame.
    EXPECT_EQ(1, log.Count(LogLevel::Error, "is not finite was given to 'Parent/Child'"));
}

TEST_F(GameObjectTest, LookupsFindComponentsTagsAndPaths) {
    GameObject& root = world->CreateObject("City");
    GameObject& bus = world->CreateObject("Bus01", &root.GetTransform());
    bus.SetTag("Pickable");
    Counter& counter = bus.AddComponent<Counter>();
    EXPECT_EQ(&bus, world->Find("City/Bus01"));
    EXPECT_EQ(nullptr, world->Find("City/Bus02"));
    EXPECT_EQ(&bus, world->FindWithTag("Pickable"));
    EXPECT_EQ(&counter, world->FindObjectOfType<Counter>());
    EXPECT_EQ(&counter, root.GetComponentInChildren<Counter>());
    // The search upwards begins at the object itself, which is why the bus finds its own
    // component.
    EXPECT_EQ(&counter, bus.GetComponentInParent<Counter>());
    EXPECT_EQ(&counter, bus.GetComponent<Behaviour>());  // by base class
    // Inactive objects drop out of the tag lookup and of the default search through children;
    // passing true to the latter brings them back in.
    bus.SetActive(false);
    EXPECT_EQ(nullptr, world->FindWithTag("Pickable"));
    EXPECT_EQ(nullptr, root.GetComponentInChildren<Counter>());
    EXPECT_EQ(&counter, root.GetComponentInChildren<Counter>(true));
}

}  // namespace
}  // namespace sky
