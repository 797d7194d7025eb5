/*
 * Drives objects into, through and out of contact and checks which hooks reach which side, in what
 * order and how often. ContactRecorder components turn each hook into a line of text, so most
 * assertions count or compare strings after a known number of physics steps. The trigger tests
 * teleport a ball without gravity, one step per position, while the collision tests let bodies
 * fall and settle. Contacts change only as the scene is stepped or a side is taken out, so every
 * expected count depends on the steps run before it.
 */
#include "platform/physics/ContactDispatcher.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// A static trigger volume at the origin and a ball on a rail (no gravity) that passes through it.
struct TriggerRig {
    // The scene must stay the first member: members are initialised in declaration order, and the
    // references below are bound to objects created in it.
    PhysicsScene scene;
    GameObject& zone;
    GameObject& ball;
    ContactRecorder& zoneLog;
    ContactRecorder& ballLog;

    TriggerRig()
        : zone(scene.Box("Zone", {0, 0, 0}, {2, 2, 2})),
          ball(scene.Ball("Ball", {-3, 0, 0}, 0.25f)),
          zoneLog(zone.AddComponent<ContactRecorder>()),
          ballLog(ball.AddComponent<ContactRecorder>()) {
        // The box has no body, which makes it a static trigger. It spans -1 to 1, so the ball of
        // radius 0.25 touches it while its x is within 1.25 of the origin.
        zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
        Body().SetUseGravity(false);
    }
    Rigidbody& Body() { return *ball.GetComponent<Rigidbody>(); }
    // Teleports the ball and runs exactly one step, so each call yields at most one enter, stay or
    // exit per listener for the pair.
    void MoveBallTo(float x) {
        ball.GetTransform().SetPosition({x, 0, 0});
        scene.StepPhysics(1);
    }
};

TEST(ContactDispatcherTest, TriggerIsEnteredOnceStayedAndExitedOnce) {
    TriggerRig rig;
    rig.MoveBallTo(-2.0f);
    EXPECT_TRUE(rig.zoneLog.events.empty());
    // The positions -0.5, -0.25, 0, 0.25 and 0.5 are exact in binary, so the loop runs five times:
    // one enter, then four stays.
    for (float x = -0.5f; x <= 0.5f; x += 0.25f)
        rig.MoveBallTo(x);
    rig.MoveBallTo(3.0f);
    // A second step outside shows that the exit is not repeated.
    rig.MoveBallTo(4.0f);
    for (ContactRecorder* log : {&rig.zoneLog, &rig.ballLog}) {
        const std::string other = log == &rig.zoneLog ? "Ball" : "Zone";
        EXPECT_EQ(log->Count("TriggerEnter " + other), 1);
        EXPECT_EQ(log->Count("TriggerStay " + other), 4);
        EXPECT_EQ(log->Count("TriggerExit " + other), 1);
        EXPECT_EQ(log->events.front(), "TriggerEnter " + other);
        EXPECT_EQ(log->events.back(), "TriggerExit " + other);
    }
    EXPECT_EQ(rig.zoneLog.Count("CollisionEnter Ball"), 0) << "a trigger never collides";
}

// Each way of taking one side out ends the contact with exactly one exit, at once.
TEST(ContactDispatcherTest, LeavingTheWorldEndsTriggerContactWithOneExit) {
    // Each entry is a label for the trace and an action that ends the contact while the ball is
    // still inside the zone.
    const std::vector<std::pair<const char*, std::function<void(TriggerRig&)>>> ways = {
        {"disable trigger", [](TriggerRig& r) { r.zone.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"disable ball collider",
         [](TriggerRig& r) { r.ball.GetComponent<SphereCollider>()->SetEnabled(false); }},
        {"deactivate ball", [](TriggerRig& r) { r.ball.SetActive(false); }},
        {"remove ball", [](TriggerRig& r) { r.scene.GetWorld().Destroy(r.ball); }},
        {"trigger turns solid",
         [](TriggerRig& r) { r.zone.GetComponent<BoxCollider>()->SetIsTrigger(false); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        TriggerRig rig;
        rig.MoveBallTo(0.0f);
        ASSERT_EQ(rig.zoneLog.Count("TriggerEnter Ball"), 1);
        leave(rig);
        rig.scene.StepPhysics(3);
        // Only the zone's log is read, because one of the ways destroys the ball and its recorder
        // with it.
        const auto& events = rig.zoneLog.events;
        EXPECT_EQ(rig.zoneLog.Count("TriggerExit Ball"), 1);
        // If no exit was recorded, this search returns the end and the stay count below is
        // trivially 0. The exit count above is what catches that case.
        const auto exit = std::find(events.begin(), events.end(), "TriggerExit Ball");
        EXPECT_EQ(std::count(exit, events.end(), "TriggerStay Ball"), 0)
            << "nothing of the trigger after its exit";
    }
}

// A hook that disarms its own trigger (a fist that strikes once) still sees one enter and one exit.
class DisarmOnEnter final : public Behaviour {
    SKY_COMPONENT(DisarmOnEnter, Behaviour)

public:
    void OnTriggerEnter(Collider& /*other*/) override { GetComponent<BoxCollider>()->SetEnabled(false); }
};

TEST(ContactDispatcherTest, TriggerDisabledInsideItsEnterHookExitsOnce) {
    TriggerRig rig;
    rig.zone.AddComponent<DisarmOnEnter>();
    rig.MoveBallTo(0.0f);
    rig.MoveBallTo(0.1f);
    // Comparing the whole list also rules out a stay, although the ball is still inside the zone's
    // bounds at x 0.1.
    EXPECT_EQ(rig.ballLog.events, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
}

TEST(ContactDispatcherTest, StaticTriggerIgnoresStaticColliders) {
    PhysicsScene scene;
    GameObject& zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = zone.AddComponent<ContactRecorder>();
    // The wall spans x 0 to 1 and so overlaps the zone, but neither object has a body.
    scene.Box("Wall", {0.5f, 0, 0}, {1, 1, 1});
    scene.StepPhysics(3);
    EXPECT_TRUE(log.events.empty());
}

// The hook pass follows only pairs a component listens to: a street of resting crates costs it nothing.
TEST(ContactDispatcherTest, PairsNoComponentListensToAreNotFollowed) {
    PhysicsScene scene;
    GameObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<GameObject*> crates;
    // Centres run from -9 to 9 in steps of 2 with edges of 1, so neighbours are 1 apart and each
    // crate touches only the ground.
    for (int i = 0; i < 10; ++i)
        crates.push_back(&scene.Box("Crate", {static_cast<float>(i) * 2 - 9, 0.5f, 0}, {1, 1, 1}, 5.0f));
    scene.StepPhysics(30);
    EXPECT_EQ(scene.Physics().Contacts().FollowedPairs(), 0u);
    // A listener that joins during a contact must still receive an enter for it, on the next step.
    auto& log = crates[3]->AddComponent<ContactRecorder>();
    scene.StepPhysics(1);
    EXPECT_EQ(scene.Physics().Contacts().FollowedPairs(), 1u) << "the crate that listens, on the ground";
    EXPECT_EQ(log.Count("CollisionEnter Ground"), 1);
    ground.AddComponent<ContactRecorder>();
    scene.StepPhysics(1);
    // The pair of crate 3 and the ground now has listeners on both sides but is counted once,
    // giving 10 and not 11.
    EXPECT_EQ(scene.Physics().Contacts().FollowedPairs(), crates.size()) << "the ground hears every crate";
}

TEST(ContactDispatcherTest, LandingReportsCollisionWithContactsOnBothSides) {
    PhysicsScene scene;
    GameObject& ground = scene.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& ball = scene.Ball("Ball", {0, 1, 0}, 0.5f);
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    scene.StepPhysics(60);
    EXPECT_EQ(ballLog.Count("CollisionEnter Ground"), 1);
    EXPECT_EQ(groundLog.Count("CollisionEnter Ball"), 1);
    EXPECT_GT(ballLog.Count("CollisionStay Ground"), 10);
    ASSERT_FALSE(ballLog.collisions.empty());
    // This refers into the recorder's vector, so it must not be read after further steps: another
    // enter could reallocate the storage.
    const Collision& landing = ballLog.collisions.front();
    EXPECT_EQ(landing.gameObject, &ground);
    EXPECT_EQ(landing.rigidbody, nullptr);
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f) << "normal points from the ground to the ball";
    EXPECT_NEAR(landing.contacts[0].point.y, 0.0f, 0.05f);
    // The velocity is the other side's relative to the listener's. The ball moves down and the
    // ground stands still, so y is positive for the ball.
    EXPECT_GT(landing.relativeVelocity.y, 1.0f) << "at impact the ground approaches the falling ball";
    ASSERT_FALSE(groundLog.collisions.empty());
    // Each side receives the same contact with the normal turned towards itself.
    EXPECT_NEAR(groundLog.collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(groundLog.collisions.front().rigidbody, ball.GetComponent<Rigidbody>());

    // Lifting the ball away ends the contact.
    ball.GetTransform().SetPosition({0, 5, 0});
    scene.StepPhysics(1);
    EXPECT_EQ(ballLog.Count("CollisionExit Ground"), 1);
}

TEST(ContactDispatcherTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    PhysicsScene scene;
    scene.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& root = scene.GetWorld().CreateObject("Root");
    root.GetTransform().SetPosition({0, 1, 0});
    // The root has a body but no collider of its own. The child's sphere of radius 0.5 gives it a
    // shape, so it rests at y 0.5.
    root.AddComponent<Rigidbody>();
    GameObject& foot = scene.GetWorld().CreateObject("Foot", &root.GetTransform());
    foot.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& rootLog = root.AddComponent<ContactRecorder>();
    auto& footLog = foot.AddComponent<ContactRecorder>();
    scene.StepPhysics(60);
    EXPECT_EQ(rootLog.Count("CollisionEnter Ground"), 1);
    EXPECT_EQ(footLog.Count("CollisionEnter Ground"), 1);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.05f) << "the child's sphere carries the body";
}

// Two bodies made of child colliders: each side names the other's child that it touched.
TEST(ContactDispatcherTest, CompoundAgainstCompoundNamesTheTouchingChildren) {
    PhysicsScene scene;
    scene.Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // Builds a body from two child boxes of edge 1 centred 0.5 and 1.5 above the root, so it
    // reaches from the root's y to 2 above it. Frozen rotation keeps the stack upright.
    auto body = [&](const char* name, float y, const char* lowChild, const char* highChild) -> GameObject& {
        GameObject& root = scene.GetWorld().CreateObject(name);
        root.GetTransform().SetPosition({0, y, 0});
        root.AddComponent<Rigidbody>().SetFreezeRotation(true);
        for (const auto& [child, offset] : {std::pair{lowChild, 0.5f}, std::pair{highChild, 1.5f}}) {
            GameObject& part = scene.GetWorld().CreateObject(child, &root.GetTransform());
            part.GetTransform().SetLocalPosition({0, offset, 0});
            part.AddComponent<BoxCollider>();
        }
        return root;
    };
    GameObject& lower = body("Lower", 0.0f, "LowerBase", "LowerTop");
    // Starting at y 3 leaves a gap of 1 above the lower stack's top at 2, so the contact comes
    // from a fall.
    GameObject& upper = body("Upper", 3.0f, "UpperBase", "UpperTop");
    auto& lowerLog = lower.AddComponent<ContactRecorder>();
    auto& upperLog = upper.AddComponent<ContactRecorder>();
    scene.StepPhysics(100);
    EXPECT_NEAR(upper.GetTransform().Position().y, 2.0f, 0.05f) << "the upper stack rests on the lower one";
    EXPECT_EQ(upperLog.Count("CollisionEnter LowerTop"), 1);
    EXPECT_EQ(lowerLog.Count("CollisionEnter UpperBase"), 1);
    EXPECT_EQ(lowerLog.Count("CollisionEnter Ground"), 1);
    // The far children never touch the other stack, so naming one would mean the wrong part of the
    // compound was looked up.
    EXPECT_EQ(upperLog.Count("CollisionEnter LowerBase") + upperLog.Count("CollisionEnter UpperTop"), 0);
}

TEST(ContactDispatcherTest, LayersThatDoNotCollidePassThrough) {
    PhysicsScene scene(nlohmann::json{
        {"layers", {{"8", "Ground"}, {"12", "Ghosts"}}},
        {"ignoredLayerPairs", nlohmann::json::array({nlohmann::json::array({"Ground", "Ghosts"})})}});
    scene.Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0.0f, 8);
    GameObject& ghost = scene.Ball("Ghost", {0, 1, 0}, 0.5f, 1.0f, 12);
    GameObject& ball = scene.Ball("Ball", {3, 1, 0}, 0.5f, 1.0f, 0);
    scene.StepPhysics(50);
    // The ground's underside is at y -1, so the ghost's centre has passed right through. The ball
    // on layer 0 is the control that shows the ground is solid.
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace sky::test
