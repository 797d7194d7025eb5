// Trigger boxes against boxes: the separating-axis test, and the hooks it drives.
#include "platform/physics/TriggerBoxes.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

struct OverlapCase {
    const char* name;
    btVector3 halfB;
    btVector3 eulerB;  ///< degrees, about x, y, z (btVector3 has no default value: always given)
    btVector3 centreB;
    bool overlaps;
};

btTransform Pose(const btVector3& euler, const btVector3& centre) {
    btQuaternion rotation;
    rotation.setEulerZYX(btRadians(euler.z()), btRadians(euler.y()), btRadians(euler.x()));
    return btTransform(rotation, centre);
}

class BoxesOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Box A is the unit cube (half extents 1) at the origin, unturned.
TEST_P(BoxesOverlapTest, AgreesWithTheGeometry) {
    const OverlapCase& c = GetParam();
    const btTransform a = btTransform::getIdentity();
    const btTransform b = Pose(c.eulerB, c.centreB);
    EXPECT_EQ(BoxesOverlap(btVector3(1, 1, 1), a, c.halfB, b), c.overlaps);
    EXPECT_EQ(BoxesOverlap(c.halfB, b, btVector3(1, 1, 1), a), c.overlaps) << "the other way round";
}

const float kDiagonal = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxesOverlapTest,
    ::testing::Values(
        OverlapCase{"Inside", {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0.5f, 0, 0}, true},
        OverlapCase{"AroundIt", {5, 5, 5}, {0, 0, 0}, {0, 0, 0}, true},
        OverlapCase{"FacesApartAlongX", {1, 1, 1}, {0, 0, 0}, {2.01f, 0, 0}, false},
        OverlapCase{"FacesIntoEachOther", {1, 1, 1}, {0, 0, 0}, {1.99f, 0.5f, -0.5f}, true},
        OverlapCase{"ASlabUnderneath", {200, 0.5f, 200}, {0, 0, 0}, {30, -1.4f, -70}, true},
        OverlapCase{"ASlabJustBelow", {200, 0.5f, 200}, {0, 0, 0}, {30, -1.51f, -70}, false},
        // Turned 45° about z, B's edge points at A's face: it reaches √2 from its centre.
        OverlapCase{"TurnedEdgeShortOfAFace", {1, 1, 1}, {0, 0, 45}, {1 + kDiagonal + 0.01f, 0, 0}, false},
        OverlapCase{"TurnedEdgeIntoAFace", {1, 1, 1}, {0, 0, 45}, {1 + kDiagonal - 0.01f, 0, 0}, true},
        // B's own face axis separates: A's corner (1, 1) reaches √2 along the diagonal B faces.
        OverlapCase{"CornerShortOfATurnedFace", {1, 1, 1}, {0, 0, 45}, {(kDiagonal + 1.01f) / kDiagonal,
                    (kDiagonal + 1.01f) / kDiagonal, 0}, false},
        OverlapCase{"CornerIntoATurnedFace", {1, 1, 1}, {0, 0, 45}, {(kDiagonal + 0.99f) / kDiagonal,
                    (kDiagonal + 0.99f) / kDiagonal, 0}, true},
        // Turned about two axes: here no face of either box separates them, only a cross product of edges.
        OverlapCase{"SkewEdgesApart", {1, 1, 1}, {45, 0, 45}, {0.5f, 2.3f, 2.1f}, false},
        OverlapCase{"SkewEdgesCrossing", {1, 1, 1}, {45, 0, 45}, {0.4f, 1.9f, 1.7f}, true}),
    [](const ::testing::TestParamInfo<OverlapCase>& c) { return std::string(c.param.name); });

// A door trigger riding on a car, in the street: entered once, stayed in while it overlaps, left once.
TEST(TriggerBoxesTest, ATriggerBoxOnABodyEntersStaysAndLeavesAStaticBox) {
    PhysicsScene scene;
    scene.Box("Street", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& car = scene.Box("Car", {0, 3, 0}, {2, 1, 4}, 800.0f);
    car.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& door = scene.GetWorld().CreateObject("Door", &car.GetTransform());
    door.GetTransform().SetLocalPosition({1.5f, -1, 0});
    door.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    door.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = door.AddComponent<ContactRecorder>();
    scene.StepPhysics(3);
    EXPECT_TRUE(log.events.empty()) << "1.5 m above the street";
    car.GetTransform().SetPosition({0, 1.2f, 0});  // the door 0.3 m into the street
    scene.StepPhysics(5);
    EXPECT_EQ(log.Count("TriggerEnter Street"), 1);
    EXPECT_GE(log.Count("TriggerStay Street"), 3);
    car.GetTransform().SetPosition({0, 1.6f, 0});  // 0.1 m above it
    scene.StepPhysics(3);
    EXPECT_EQ(log.Count("TriggerExit Street"), 1);
    EXPECT_EQ(log.Count("CollisionEnter Street"), 0);
}

}  // namespace
}  // namespace sky::test
