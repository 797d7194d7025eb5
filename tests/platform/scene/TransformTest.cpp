// The transform's arithmetic that every component builds on: Euler angles read back in 0..360, reparenting
// that keeps the world pose or the local one, looking at a point, turning in its own or the world's axes, and
// moves of an ancestor reaching the versions and watches below.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/TestWorld.h"

namespace sky {
namespace {

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance, const char* what) {
    EXPECT_LT(Vector3::Distance(expected, actual), tolerance)
        << what << ": expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got ("
        << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

struct EulerCase {
    const char* name;
    Vector3 set;
    Vector3 readBack;
};

TEST(TransformTest, EulerAnglesReadBackWithinZeroTo360) {
    const EulerCase cases[] = {
        {"none", {0, 0, 0}, {0, 0, 0}},
        {"negative heading", {0, -90, 0}, {0, 270, 0}},
        {"past a whole turn", {0, 450, 0}, {0, 90, 0}},
        {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
        {"all three", {30, 45, 60}, {30, 45, 60}},
        {"roll only", {0, 0, -45}, {0, 0, 315}},
    };
    test::TestWorld world;
    Transform& t = world->CreateObject("Turned").GetTransform();
    for (const EulerCase& c : cases) {
        t.SetEulerAngles(c.set);
        const Vector3 read = t.EulerAngles();
        for (const float angle : {read.x, read.y, read.z}) {
            EXPECT_GE(angle, 0.0f) << c.name;
            EXPECT_LT(angle, 360.0f) << c.name;
        }
        ExpectNear(c.readBack, read, 1e-2f, c.name);
    }
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 worldPosition;
    Vector3 forward;
};

TEST(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    const ReparentCase cases[] = {
        // The parent stands at (10, 0, 0) turned 90° right; the child at (1, 2, 3) facing +z.
        {"world pose stays", true, {1, 2, 3}, {0, 0, 1}},
        {"local pose stays", false, {13, 2, -1}, {1, 0, 0}},
    };
    for (const ReparentCase& c : cases) {
        test::TestWorld world;
        Transform& parent = world->CreateObject("Parent").GetTransform();
        parent.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
        Transform& child = world->CreateObject("Child").GetTransform();
        child.SetPosition({1, 2, 3});
        child.SetParent(&parent, c.worldPositionStays);
        ExpectNear(c.worldPosition, child.Position(), 1e-4f, c.name);
        ExpectNear(c.forward, child.Forward(), 1e-4f, c.name);
        child.SetParent(nullptr, true);
        ExpectNear(c.worldPosition, child.Position(), 1e-4f, "back at the root");
        EXPECT_EQ(nullptr, child.Parent());
    }
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    const Vector3 targets[] = {{5, 0, 0}, {0, 0, -3}, {2, 2, 2}, {-1, -4, 7}};
    test::TestWorld world;
    Transform& t = world->CreateObject("Looker").GetTransform();
    t.SetPosition({1, 1, 1});
    for (const Vector3& target : targets) {
        t.LookAt(target);
        ExpectNear((target - t.Position()).Normalized(), t.Forward(), 1e-4f, "forward");
        EXPECT_GT(t.Up().y, 0.0f) << "stays upright";
    }
}

TEST(TransformTest, RotateTurnsAboutItsOwnAxesOrTheWorldsAsAsked) {
    struct Case {
        const char* name;
        Space space;
        Vector3 forward;
    };
    // Pitched 90° down (facing -y), then turned 90° about y: its own y now lies along the world's z, so its
    // forward swings to +x; the world's y is the vertical it faces along, so it only spins in place.
    const Case cases[] = {{"own axes", Space::Self, {1, 0, 0}}, {"world axes", Space::World, {0, -1, 0}}};
    for (const Case& c : cases) {
        test::TestWorld world;
        Transform& t = world->CreateObject("Turner").GetTransform();
        t.SetEulerAngles({90, 0, 0});
        ExpectNear({0, -1, 0}, t.Forward(), 1e-4f, "pitched down");
        t.Rotate({0, 90, 0}, c.space);
        ExpectNear(c.forward, t.Forward(), 1e-4f, c.name);
    }
}

// A move marks what lies below it only down to what is already marked: whatever the order of moves and reads,
// a watcher and a version below must still see every move of an ancestor, and world poses come out right.
TEST(TransformTest, EveryMoveOfAnAncestorReachesVersionsAndWatchesBelow) {
    test::TestWorld world;
    Transform& root = world->CreateObject("Root").GetTransform();
    Transform& arm = world->CreateObject("Arm", &root).GetTransform();
    Transform& hand = world->CreateObject("Hand", &arm).GetTransform();
    Transform& other = world->CreateObject("Other").GetTransform();
    arm.SetLocalPosition({0, 1, 0});
    hand.SetLocalPosition({0, 0, 1});
    hand.Watch();
    std::vector<Transform*> moved;
    const auto take = [&] {
        moved.clear();
        world->TakeMovedTransforms([&](Transform& t) { moved.push_back(&t); });
    };
    take();

    struct Step {
        const char* what;
        std::function<void()> move;
        bool readPose;  ///< whether the hand's world pose is read before the next move
        Vector3 handAt;
    };
    const Step steps[] = {
        {"the root moves, the hand unread", [&] { root.SetPosition({5, 0, 0}); }, false, {5, 1, 1}},
        {"the root moves again, still unread", [&] { root.SetPosition({6, 0, 0}); }, false, {6, 1, 1}},
        {"the arm turns under the unread hand", [&] { arm.SetLocalEulerAngles({0, 90, 0}); }, true, {7, 1, 0}},
        {"the root moves after a read", [&] { root.SetPosition({0, 0, 0}); }, false, {1, 1, 0}},
        {"the hand moves to another root", [&] { hand.SetParent(&other, false); }, true,
         {0, 0, 1}},
        {"its new root moves", [&] { other.SetPosition({0, 3, 0}); }, true, {0, 3, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint32_t before = hand.Version();
        step.move();
        EXPECT_NE(hand.Version(), before);
        take();
        EXPECT_EQ(moved, std::vector<Transform*>{&hand});
        if (step.readPose)
            ExpectNear(step.handAt, hand.Position(), 1e-4f, "the hand");
    }
    ExpectNear({0, 3, 1}, hand.Position(), 1e-4f, "the hand at the end");
    hand.Unwatch();
    root.SetPosition({9, 9, 9});
    other.SetPosition({1, 1, 1});
    take();
    EXPECT_TRUE(moved.empty()) << "an unwatched transform is not listed";
}

}  // namespace
}  // namespace sky
