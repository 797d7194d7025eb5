/*
 * Checks that rays, sphere casts and overlaps find the right collider at the right distance, and
 * that they keep doing so as colliders move, change shape, join or are switched off. Most tests
 * shoot along z from the origin, so an expected distance is the target's centre minus its half
 * depth, less the radius for a sphere cast. Changes to a transform are followed by a physics step
 * before the next query, while size, centre and enabled changes are also queried without one.
 * Layer masks and the trigger switch are covered by one table that runs the three kinds of query
 * against the same target.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// A layer apart from the default one, for the filter cases that need a target outside layer 0.
constexpr int kPropsLayer = 10;

TEST(PhysicsWorldTest, RaycastReportsTheNearestHit) {
    PhysicsScene scene;
    GameObject& near = scene.Box("Near", {0, 0, 5}, {2, 2, 2});
    scene.Box("Far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 3, yet the distance must come back in world units: the near face is
    // at 5 - 1 = 4.
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 3}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &near);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
    // This overload returns only whether something was hit. The limit of 3.5 ends just short of
    // the face at 4.
    EXPECT_FALSE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 3.5f)) << "beyond maxDistance";
    EXPECT_FALSE(scene.Physics().Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST(PhysicsWorldTest, QueriesSeeStaticCollidersWhereTheirTransformAndSizeSayNow) {
    PhysicsScene scene;
    GameObject& wall = scene.Box("Wall", {0, 0, 5}, {2, 2, 2});
    wall.GetTransform().SetPosition({0, 0, 8});
    // A moved transform is taken over by the step. Afterwards the front face is at 8 - 1 = 7.
    scene.StepPhysics(1);
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    // Size and centre changes must show in the next query without a step. A depth of 4 puts the
    // face at 8 - 2 = 6, and the centre offset of 1 then moves it to 7.
    wall.GetComponent<BoxCollider>()->SetSize({2, 2, 4});
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
    wall.GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    // Scaling goes through the transform again, so a step is needed. The centre is at 10 and the
    // half depth 4, which gives 6.
    wall.GetTransform().SetLocalScale({1, 1, 2});  // size and centre scale: z 8 + 2 ± 4
    scene.StepPhysics(1);
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
}

// The step copies only the static colliders whose transform moved; every way a transform can move must count.
TEST(PhysicsWorldTest, StaticCollidersFollowEveryKindOfMoveAtTheNextStep) {
    // Each case starts with the wall at z 5 under a parent at the origin, its front face at 4. The
    // action gets the wall, its parent and a second possible parent at z 2, and uses whichever it
    // needs.
    struct Case {
        const char* move;
        std::function<void(GameObject& wall, GameObject& block, GameObject& other)> apply;
        float distance;  ///< of the ray's hit after the step; < 0 for no hit
    } cases[] = {
        {"its own position", [](GameObject& wall, GameObject&, GameObject&) {
             wall.GetTransform().SetPosition({0, 0, 8});
         }, 7.0f},
        {"the parent's position", [](GameObject&, GameObject& block, GameObject&) {
             // The parent's 3 and the local 5 add up to a centre at 8, so the face is at 7.
             block.GetTransform().SetPosition({0, 0, 3});
         }, 7.0f},
        {"the parent's scale", [](GameObject&, GameObject& block, GameObject&) {
             block.GetTransform().SetLocalScale({1, 1, 2});  // centre at z 10, 4 deep
         }, 8.0f},
        {"a new parent, keeping the local pose", [](GameObject& wall, GameObject&, GameObject& other) {
             // Passing false keeps the local position instead of the world one, so the wall itself
             // moves: its centre goes to 7 and its face to 6.
             wall.GetTransform().SetParent(&other.GetTransform(), false);  // z 2 + 5
         }, 6.0f},
        {"a layer the ray ignores", [](GameObject& wall, GameObject&, GameObject&) {
             wall.SetLayer(2);
         }, -1.0f},
        {"a disable, a move, an enable", [](GameObject& wall, GameObject&, GameObject&) {
             // The move happens while the collider is disabled, so enabling it must pick up the
             // current pose and not the one it had before.
             wall.GetComponent<BoxCollider>()->SetEnabled(false);
             wall.GetTransform().SetPosition({0, 0, 8});
             wall.GetComponent<BoxCollider>()->SetEnabled(true);
         }, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        PhysicsScene scene;
        GameObject& block = scene.GetWorld().CreateObject("Block");
        GameObject& other = scene.GetWorld().CreateObject("Other");
        other.GetTransform().SetPosition({0, 0, 2});
        GameObject& wall = scene.Box("Wall", {0, 0, 5}, {2, 2, 2});
        wall.GetTransform().SetParent(&block.GetTransform());
        // Lets the wall settle as an unmoved static first, so the change below has to be noticed
        // by itself.
        scene.StepPhysics(2);
        RaycastHit hit;
        ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
        c.apply(wall, block, other);
        scene.StepPhysics(1);
        const bool hits = scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit);
        // The hit is read only after a query that returned true; the layer case expects none.
        ASSERT_EQ(c.distance >= 0.0f, hits);
        if (hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_EQ(&hit.collider->GetGameObject(), &wall);
        }
        // Moving it back is seen as well (it left the list of moved transforms after the first step).
        wall.SetLayer(0);
        wall.GetTransform().SetParent(nullptr);
        block.GetTransform().SetLocalScale({1, 1, 1});
        // With its depth of 2 the wall at z 12 has its face at 11, whatever the case did before.
        wall.GetTransform().SetPosition({0, 0, 12});
        scene.StepPhysics(1);
        ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);
    }
}

// The still colliders' tree is rebuilt after they come to rest (at once after a load, and again a second after
// more arrive): rays, sweeps and resting bodies must find every collider where they found it before.
TEST(PhysicsWorldTest, QueriesAndContactsFindEveryStaticOnceItsTreeIsRebuilt) {
    PhysicsScene scene;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            // Heights run from 1 to 5 in a mixed pattern, so hitting a wrong block usually changes
            // the distance as well. Half the height as the centre puts every base at y 0.
            const float height = 1.0f + static_cast<float>((i * 7 + j * 3) % 5);
            boxes.push_back(&scene.Box("Block", {static_cast<float>(i) * 4, height * 0.5f, static_cast<float>(j) * 4},
                                       {3, height, 3}));
        }
    }
    // Records two results per block, first a ray and then a sphere cast, in the order the blocks
    // were created. A miss is stored as null and -1, so that surveys can be compared as whole
    // lists.
    const auto survey = [&] {
        std::vector<std::pair<const GameObject*, float>> seen;
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 20; ++j) {
                // The offsets of 0.7 and -0.4 stay within the block's half width of 1.5 but avoid
                // its centre. From y 8, a block of height 3 gives a ray distance of 5 and a sphere
                // cast of 4.8.
                const Vector3 above{static_cast<float>(i) * 4 + 0.7f, 8, static_cast<float>(j) * 4 - 0.4f};
                RaycastHit hit;
                const bool down = scene.Physics().Raycast(above, Vector3::Down(), hit, 10);
                seen.emplace_back(down ? &hit.collider->GetGameObject() : nullptr, down ? hit.distance : -1);
                const bool swept = scene.Physics().SphereCast(above, 0.2f, Vector3::Down(), hit, 10);
                seen.emplace_back(swept ? &hit.collider->GetGameObject() : nullptr, swept ? hit.distance : -1);
            }
        }
        return seen;
    };
    const auto before = survey();
    for (size_t k = 0; k < boxes.size(); ++k)
        ASSERT_EQ(before[k * 2].first, boxes[k]) << "the ray above block " << k;
    scene.StepPhysics(3);
    // The comparison is exact, floats included: stepping may change how the blocks are searched
    // but not a single answer.
    EXPECT_EQ(survey(), before);

    // A slab that joins later lies over the first row; a ball dropped on a block comes to rest on it.
    GameObject& slab = scene.Box("Slab", {38, 7, 0}, {80, 0.5f, 3});
    GameObject& ball = scene.Ball("Ball", {39.2f, 12, 40.9f}, 0.5f);  // beside the survey's lines
    scene.StepPhysics(150);
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({12.7f, 9, 0}, Vector3::Down(), hit, 10));
    EXPECT_EQ(&hit.collider->GetGameObject(), &slab);
    auto after = survey();
    for (size_t k = 0; k < after.size(); ++k) {
        // Two entries per block make k / 2 the block number, i * 20 + j, and the remainder by 20
        // is j.
        const bool underTheSlab = k / 2 % 20 == 0;
        EXPECT_EQ(after[k].first == &slab, underTheSlab) << "query " << k;
        if (!underTheSlab) {
            EXPECT_EQ(after[k], before[k]) << "query " << k;
        }
    }
    // Block 10, 10 lies under the ball. Its base is at y 0, so its height is also its top: (70 +
    // 30) % 5 is 0, which makes it 1 high and the ball rest at 1.5.
    const float blockTop = boxes[10 * 20 + 10]->GetComponent<BoxCollider>()->Size().y;
    EXPECT_NEAR(ball.GetTransform().Position().y, blockTop + 0.5f, 0.05f);
}

TEST(PhysicsWorldTest, RaycastNamesTheChildColliderOfACompoundBody) {
    PhysicsScene scene;
    GameObject& car = scene.Box("Car", {0, 0, 10}, {1, 1, 1}, 1.0f);
    // Without this the car would fall during the step below, and the ray heights are fixed at y 0.
    car.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& bumper = scene.GetWorld().CreateObject("Bumper", &car.GetTransform());
    bumper.GetTransform().SetLocalPosition({3, 0, 0});
    bumper.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &bumper);
    // The child has no body of its own, so a hit on it must report the parent's.
    EXPECT_EQ(hit.GetRigidbody(), car.GetComponent<Rigidbody>());
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &car);
    // Scaling a child reshapes its part of the compound.
    bumper.GetTransform().SetLocalScale({1, 1, 4});
    scene.StepPhysics(1);
    ASSERT_TRUE(scene.Physics().Raycast({3, 0, 0}, {0, 0, 1}, hit));
    // The bumper is now 4 deep around z 10, so its face is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

// One target in front of the origin; each query must find it exactly when its mask and trigger switch allow.
struct FilterCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    int layer;
    bool trigger;
    LayerMask mask;
    QueryTriggers triggers;
    // One answer for the three kinds of query, which must agree on filtering.
    bool expected;
};

class QueryFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QueryFilterTest, EachQueryHonoursMaskAndTriggerSwitch) {
    const FilterCase& c = GetParam();
    PhysicsScene scene;
    GameObject& target = scene.Box("Target", {0, 0, 5}, {2, 2, 2}, 0.0f, c.layer);
    target.GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
    PhysicsWorld& physics = scene.Physics();
    RaycastHit hit;
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers), c.expected)
        << "Raycast";
    EXPECT_EQ(physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers), c.expected)
        << "SphereCast";
    std::vector<Collider*> found;
    // The centre lies on the target's front face at z 4, so the sphere overlaps it for certain and
    // only the filter can exclude it.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 4}, 0.5f, found, c.mask, c.triggers), c.expected ? 1u : 0u)
        << "OverlapSphere";
}

// Related cases differ in one setting, so a failure points at its cause: the two IgnoreRaycast
// cases only in the mask, TriggerCounted and TriggerIgnored only in the switch. The last case
// shows that ignoring triggers leaves solid colliders visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryFilterTest,
    ::testing::Values(
        FilterCase{"DefaultLayerDefaultMask", 0, false, LayerMask::DefaultRaycastLayers(),
                   QueryTriggers::Collide, true},
        FilterCase{"IgnoreRaycastDefaultMask", kIgnoreRaycastLayer, false, LayerMask::DefaultRaycastLayers(),
                   QueryTriggers::Collide, false},
        FilterCase{"IgnoreRaycastNamedInMask", kIgnoreRaycastLayer, false, LayerMask::Of(kIgnoreRaycastLayer),
                   QueryTriggers::Collide, true},
        FilterCase{"OtherLayerOnly", kPropsLayer, false, LayerMask::Of(8), QueryTriggers::Collide, false},
        FilterCase{"OwnLayerOnly", kPropsLayer, false, LayerMask::Of(kPropsLayer), QueryTriggers::Collide,
                   true},
        FilterCase{"EmptyMask", 0, false, LayerMask::None(), QueryTriggers::Collide, false},
        FilterCase{"TriggerCounted", 0, true, LayerMask::All(), QueryTriggers::Collide, true},
        FilterCase{"TriggerIgnored", 0, true, LayerMask::All(), QueryTriggers::Ignore, false},
        FilterCase{"SolidWithTriggersIgnored", 0, false, LayerMask::All(), QueryTriggers::Ignore, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PhysicsWorldTest, QueriesReachLayersThatIgnoreTheDefaultLayer) {
    PhysicsScene scene(nlohmann::json{
        {"layers", {{"12", "Ghosts"}}},
        {"ignoredLayerPairs", nlohmann::json::array({nlohmann::json::array({"Default", "Ghosts"})})}});
    constexpr int kGhosts = 12;
    // The ghost has a body under gravity, but no step is run, so it is still at z 5 for the
    // queries.
    scene.Box("Ghost", {0, 0, 5}, {2, 2, 2}, 1.0f, kGhosts);
    PhysicsWorld& physics = scene.Physics();
    const LayerMask ghosts = LayerMask::Of(kGhosts);
    RaycastHit hit;
    // Ignored layer pairs govern contacts between colliders. A query is filtered by its own mask,
    // so the ignored pair must not hide the ghost.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ghosts)) << "Raycast";
    EXPECT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, ghosts)) << "SphereCast";
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere({0, 0, 4}, 0.5f, found, ghosts), 1u) << "OverlapSphere";
}

TEST(PhysicsWorldTest, MaskedOutColliderDoesNotHideTheOneBehind) {
    PhysicsScene scene;
    scene.Box("Glass", {0, 0, 3}, {2, 2, 0.2f}, 0.0f, kIgnoreRaycastLayer);
    GameObject& wall = scene.Box("Wall", {0, 0, 6}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &wall);
    ASSERT_TRUE(scene.Physics().SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &wall);
    // The sphere's centre stops one radius before the wall's face: 5 - 0.3 = 4.7.
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
}

TEST(PhysicsWorldTest, OverlapSphereListsCollidersInCreationOrder) {
    PhysicsScene scene;
    // Created far from each other in an order unrelated to position, then re-enabled out of order.
    const std::vector<std::pair<const char*, float>> layout = {{"C", 3}, {"A", -3}, {"D", 0}, {"B", 1.5f}};
    for (const auto& [name, x] : layout)
        scene.Box(name, {x, 0, 0}, {1, 1, 1});
    GameObject& ball = scene.Ball("Ball", {-1.5f, 0, 0}, 0.5f);
    // Keeps the ball in place during the step, so a moving body is listed together with the static
    // boxes.
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    // Switching C off and on again must not send it to the end of the list.
    scene.GetWorld().Find("C")->GetComponent<BoxCollider>()->SetEnabled(false);
    scene.GetWorld().Find("C")->GetComponent<BoxCollider>()->SetEnabled(true);
    scene.StepPhysics(1);
    std::vector<Collider*> found;
    ASSERT_EQ(scene.Physics().OverlapSphere({0, 0, 0}, 10.0f, found), 5u);
    std::vector<std::string> names;
    for (const Collider* c : found)
        names.push_back(c->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "D", "B", "Ball"}));
    // The vector still holds the five earlier results. The query must replace them, or the first
    // entry below would be C.
    ASSERT_EQ(scene.Physics().OverlapSphere({1.5f, 0, 0}, 0.1f, found), 1u) << "only what the sphere touches";
    EXPECT_EQ(found[0]->GetGameObject().Name(), "B");
}

TEST(PhysicsWorldTest, ZeroLengthDirectionHitsNothingQuietly) {
    PhysicsScene scene;
    scene.Box("Around", {0, 0, 0}, {4, 4, 4});
    RaycastHit hit;
    EXPECT_FALSE(scene.Physics().Raycast({0, 0, -5}, Vector3::Zero(), hit));
    EXPECT_FALSE(scene.Physics().SphereCast({0, 0, -5}, 0.5f, Vector3::Zero(), hit));
    // A zero direction counts as an ordinary miss, unlike the non-finite input in the next test,
    // which is logged.
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error), 0);
}

TEST(PhysicsWorldTest, NonFiniteQueriesAreRefusedWithAnError) {
    PhysicsScene scene;
    scene.Box("Around", {0, 0, 0}, {4, 4, 4});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    RaycastHit hit;
    std::vector<Collider*> found;
    EXPECT_FALSE(scene.Physics().Raycast({nan, 0, -5}, {0, 0, 1}, hit));
    EXPECT_FALSE(scene.Physics().SphereCast({0, 0, -5}, 0.5f, {0, inf, 1}, hit));
    EXPECT_EQ(scene.Physics().OverlapSphere({0, nan, 0}, 1.0f, found), 0u);
    // Each refusal is logged once under the name of its own query, so the caller can tell which
    // one received the bad value.
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: Raycast refused"), 1);
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: SphereCast refused"), 1);
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: OverlapSphere refused"), 1);
}

TEST(PhysicsWorldTest, ForEachColliderVisitsEnabledColliders) {
    PhysicsScene scene;
    scene.Box("A", {0, 0, 0}, {1, 1, 1});
    scene.Ball("B", {3, 0, 0}, 0.5f);
    scene.Box("C", {6, 0, 0}, {1, 1, 1}).GetComponent<BoxCollider>()->SetEnabled(false);
    std::vector<std::string> names;
    scene.Physics().ForEachCollider([&](const Collider& c) { names.push_back(c.GetGameObject().Name()); });
    // The disabled box is left out, and the other two come in creation order without any step
    // having been run.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Ground rays of a character standing anywhere on one street-sized box must measure the same short distance.
TEST(PhysicsLargeShapeTest, ShortRaysOnALargeBoxMeasureExactly) {
    PhysicsScene scene;
    scene.Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    scene.StepPhysics();
    // Spots at the middle, near a corner and in between, all within the box's half width of 200.
    const Vector3 feet[] = {{0, 0, 0}, {13.7f, 0, -151.2f}, {-190, 0, 187.5f}, {99.9f, 0, 3.3f}};
    for (const Vector3& f : feet) {
        SCOPED_TRACE(testing::Message() << f.x << ", " << f.z);
        RaycastHit hit;
        // The ray starts 0.1 above the ground's top at y 0 and may reach 0.3. An error that grew
        // with the 400 wide shape would exceed the 1e-3 tolerance or lose the hit.
        ASSERT_TRUE(scene.Physics().Raycast(f + Vector3{0, 0.1f, 0}, Vector3::Down(), hit, 0.3f));
        EXPECT_NEAR(0.1f, hit.distance, 1e-3f);
        EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
    }
}

}  // namespace
}  // namespace sky::test
