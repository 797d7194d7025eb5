// Rays and swept spheres against boxes are exact: the distance, point and normal of what they meet, wherever
// the box is, however it is turned or scaled, also down the seam where two boxes meet and along a face.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

struct BoxRayCase {
    const char* name;
    Vector3 center, size, euler;
    Vector3 origin, direction;
    bool hits;
    // Metres along the normalised direction; distance and normal are not looked at when hits is
    // false.
    float distance;
    Vector3 normal;
};

class BoxRayTest : public ::testing::TestWithParam<BoxRayCase> {};

TEST_P(BoxRayTest, HitsTheFaceItCrossesExactly) {
    const BoxRayCase& c = GetParam();
    PhysicsScene scene;
    GameObject& box = scene.Box("Box", c.center, c.size);
    // The box is turned after it was made, and the step carries the new pose into the physics
    // world before the ray is cast.
    box.GetTransform().SetEulerAngles(c.euler);
    scene.StepPhysics(1);
    RaycastHit hit;
    ASSERT_EQ(scene.Physics().Raycast(c.origin, c.direction, hit, 100.0f), c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Directions such as {0, 1, 1} are not unit length, so the expected point is found along the
    // normalised one.
    const Vector3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Vector3::Distance(hit.point, expectedPoint), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->GetGameObject(), &box);
}

// SideFaceSlanted climbs at 45 degrees to the face at z = 9, so it travels 9 * sqrt(2). TurnedBox
// has its edge at z = 10 - sqrt(2), and at x = 0.3 the 45-degree face lies 0.3 further back,
// giving 10.3 - sqrt(2). TooShort has its face at z = 149, beyond the 100 m limit. AlongTheTopFace
// runs 1 mm above the top and must miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxRayTest,
    ::testing::Values(
        BoxRayCase{"DownOntoALargeStreet", {0, -0.5f, 0}, {400, 1, 400}, {}, {37.3f, 0.3f, -81.7f}, {0, -1, 0},
                   true, 0.3f, {0, 1, 0}},
        BoxRayCase{"ShortRayAtTheFarEdge", {0, -0.5f, 0}, {400, 1, 400}, {}, {199.99f, 0.05f, 199.99f},
                   {0, -1, 0}, true, 0.05f, {0, 1, 0}},
        BoxRayCase{"SideFaceSlanted", {0, 5, 10}, {4, 10, 2}, {}, {0, 1, 0}, {0, 1, 1}, true,
                   9.0f * std::sqrt(2.0f), {0, 0, -1}},
        BoxRayCase{"TurnedBox", {0, 0, 10}, {2, 2, 2}, {0, 45, 0}, {0.3f, 0, 0}, {0, 0, 1}, true,
                   10.3f - std::sqrt(2.0f), {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        BoxRayCase{"PassesBeside", {0, 0, 10}, {2, 2, 2}, {}, {1.01f, 0, 0}, {0, 0, 1}, false, 0, {}},
        BoxRayCase{"PointsAway", {0, 0, 10}, {2, 2, 2}, {}, {0, 0, 0}, {0, 0, -1}, false, 0, {}},
        BoxRayCase{"TooShort", {0, 0, 150}, {2, 2, 2}, {}, {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        BoxRayCase{"AlongTheTopFace", {0, -0.5f, 0}, {10, 1, 10}, {}, {-20, 0.001f, 0}, {1, 0, 0}, false, 0,
                   {}}),
    [](const ::testing::TestParamInfo<BoxRayCase>& c) { return std::string(c.param.name); });

TEST(BoxRaySeamTest, ARayDownTheSeamOfTwoFloorTilesHitsThem) {
    PhysicsScene scene;
    scene.Box("West", {-5, -0.5f, 0}, {10, 1, 10});
    scene.Box("East", {5, -0.5f, 0}, {10, 1, 10});
    scene.StepPhysics(1);
    // The tiles meet at x = 0, where the rays fall. Either may be reported, so the collider is not
    // checked, just that there is no gap and that the normal points up.
    for (const float z : {-4.0f, 0.0f, 2.5f}) {
        RaycastHit hit;
        ASSERT_TRUE(scene.Physics().Raycast({0, 1, z}, Vector3::Down(), hit, 2.0f)) << "z " << z;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
}

TEST(BoxRaySeamTest, ARayStartingInsideABoxPassesThroughItToTheNext) {
    PhysicsScene scene;
    scene.Box("Around", {0, 0, 0}, {2, 2, 2});
    GameObject& beyond = scene.Box("Beyond", {0, 0, 5}, {2, 2, 2});
    scene.StepPhysics(1);
    RaycastHit hit;
    // A ray from the middle of Around must not report it; the near face of Beyond lies at z = 5 -
    // 1 = 4.
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(&hit.collider->GetGameObject(), &beyond);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST(BoxRaySeamTest, ARayStartingJustInsideTheFaceItHeadsIntoHitsItAtOnce) {
    PhysicsScene scene;
    scene.Box("Wall", {1, 0, 0}, {2, 10, 10});  // its face at x = 0
    scene.StepPhysics(1);
    RaycastHit hit;
    // The start lies 2 mm past the face at x = 0. Such a shallow start counts as a hit at distance
    // 0 when the ray heads inwards; the same start heading out, or one 0.2 m deep, gives no hit.
    ASSERT_TRUE(scene.Physics().Raycast({0.002f, 0, 0}, {1, -0.2f, 0}, hit, 1.0f))
        << "a crawler resting on the wall sits a hair inside it";
    EXPECT_NEAR(hit.distance, 0.0f, 1e-6f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);
    EXPECT_FALSE(scene.Physics().Raycast({0.002f, 0, 0}, {-1, 0, 0}, hit, 1.0f)) << "leaving through it";
    EXPECT_FALSE(scene.Physics().Raycast({0.2f, 0, 0}, {1, 0, 0}, hit, 1.0f)) << "deeper inside";
}

TEST(BoxRaySeamTest, ABoxChildOfABodyIsHitExactlyAndNamed) {
    PhysicsScene scene;
    GameObject& car = scene.Box("Car", {0, 0, 10}, {1, 1, 1}, 1.0f);
    // With gravity on, the step would let the body fall and shift the box under test.
    car.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& bumper = scene.GetWorld().CreateObject("Bumper", &car.GetTransform());
    bumper.GetTransform().SetLocalPosition({3, 0.2f, 0});
    bumper.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    scene.StepPhysics(1);
    RaycastHit hit;
    // The bumper's centre is at (3, 0.2, 10) in the world, so its near face is at z = 9 and the
    // ray at y = 0 meets it. The hit must name the child, not the body it belongs to.
    ASSERT_TRUE(scene.Physics().Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &bumper);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

// A sphere swept against a box meets a face, an edge or a corner: each exactly. Unless noted the box is 2 m
// across at the origin and the sphere's radius 0.5 m.
struct BoxSweepCase {
    const char* name;
    Vector3 center, size, euler;
    Vector3 origin;
    float radius;
    Vector3 direction;
    bool hits;
    // How far the centre of the sphere travels until first contact.
    float distance;
    // The normal points from the box towards the sphere; the point is the place touched on the
    // box, or the sphere's centre if that starts inside.
    Vector3 normal, point;
};

class BoxSweepTest : public ::testing::TestWithParam<BoxSweepCase> {};

TEST_P(BoxSweepTest, MeetsTheBoxWhereItFirstTouches) {
    const BoxSweepCase& c = GetParam();
    PhysicsScene scene;
    GameObject& box = scene.Box("Box", c.center, c.size);
    box.GetTransform().SetEulerAngles(c.euler);
    scene.StepPhysics(1);
    RaycastHit hit;
    ASSERT_EQ(scene.Physics().SphereCast(c.origin, c.radius, c.direction, hit, 100.0f), c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->GetGameObject(), &box);
}

const float kRoot3 = std::sqrt(3.0f);

// OverAnEdge: the centre passes 0.3 above the top, so the sphere touches the edge sqrt(0.25 -
// 0.09) = 0.4 before x = -1; it travels from -10 to -1.4, which is 8.6, with normal (-0.4, 0.3) /
// 0.5. IntoACorner: 4 on each axis is 4 * sqrt(3), less the radius. PastACornerWithinItsBounds:
// the centre is 0.4 off the corner on both axes, about 0.57 away, so a box merely grown by the
// radius would give a false hit. An overlap counts when the motion heads in, not when it slides or
// leaves.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxSweepTest,
    ::testing::Values(
        BoxSweepCase{"FaceHeadOn", {0, 0, 10}, {2, 2, 2}, {}, {0, 0, 0}, 0.5f, {0, 0, 1}, true, 8.5f,
                     {0, 0, -1}, {0, 0, 9}},
        BoxSweepCase{"DownOntoALargeStreet", {0, -0.5f, 0}, {400, 1, 400}, {}, {37.3f, 2, -81.7f}, 0.3f,
                     {0, -1, 0}, true, 1.7f, {0, 1, 0}, {37.3f, 0, -81.7f}},
        BoxSweepCase{"OverAnEdge", {}, {2, 2, 2}, {}, {-10, 1.3f, 0}, 0.5f, {1, 0, 0}, true, 8.6f,
                     {-0.8f, 0.6f, 0}, {-1, 1, 0}},
        BoxSweepCase{"IntoACorner", {}, {2, 2, 2}, {}, {5, 5, 5}, 0.5f, {-1, -1, -1}, true, 4 * kRoot3 - 0.5f,
                     {1 / kRoot3, 1 / kRoot3, 1 / kRoot3}, {1, 1, 1}},
        BoxSweepCase{"PastACornerWithinItsBounds", {}, {2, 2, 2}, {}, {1.4f, 1.4f, -10}, 0.5f, {0, 0, 1},
                     false, 0, {}, {}},
        BoxSweepCase{"TurnedBoxEdgeFirst", {0, 0, 10}, {2, 2, 2}, {0, 45, 0}, {0, 0, 0}, 0.5f, {0, 0, 1},
                     true, 9.5f - std::sqrt(2.0f), {0, 0, -1}, {0, 0, 10 - std::sqrt(2.0f)}},
        BoxSweepCase{"TouchingAndHeadingIn", {}, {2, 2, 2}, {}, {0, 1.5f, 0}, 0.5f, {0, -1, 0}, true, 0,
                     {0, 1, 0}, {0, 1, 0}},
        BoxSweepCase{"TouchingAndSlidingAlong", {}, {2, 2, 2}, {}, {0, 1.49f, 0}, 0.5f, {1, 0, 0}, false, 0,
                     {}, {}},
        BoxSweepCase{"TouchingAndLeaving", {}, {2, 2, 2}, {}, {0, 1.4f, 0}, 0.5f, {0, 1, 0}, false, 0, {}, {}},
        BoxSweepCase{"CentreInsideHeadingDeeper", {}, {2, 2, 2}, {}, {0, 0.8f, 0}, 0.5f, {0, -1, 0}, true, 0,
                     {0, 1, 0}, {0, 0.8f, 0}},
        BoxSweepCase{"TooShort", {0, 0, 150}, {2, 2, 2}, {}, {0, 0, 0}, 0.5f, {0, 0, 1}, false, 0, {}, {}}),
    [](const ::testing::TestParamInfo<BoxSweepCase>& c) { return std::string(c.param.name); });

TEST(BoxSweepTest, ABoxChildOfABodyIsMetExactlyAndShapesOtherThanBoxesStillCount) {
    PhysicsScene scene;
    GameObject& car = scene.Box("Car", {0, 0, 10}, {1, 1, 1}, 1.0f);
    car.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& bumper = scene.GetWorld().CreateObject("Bumper", &car.GetTransform());
    bumper.GetTransform().SetLocalPosition({3, 0.2f, 0});
    bumper.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    // The ball sits on the other side of the car from the bumper, so each sweep can meet just one
    // of them, both after 10 - 1 - 0.5 = 8.5.
    GameObject& ball = scene.Ball("Ball", {-3, 0, 10}, 1.0f);
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    scene.StepPhysics(1);
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().SphereCast({3, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &bumper);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ASSERT_TRUE(scene.Physics().SphereCast({-3, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &ball);
    EXPECT_NEAR(hit.distance, 8.5f, 0.01f) << "Bullet's own cast stops within a few millimetres";
}

}  // namespace
}  // namespace sky::test
