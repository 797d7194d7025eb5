/*
 * Builds colliders from scene JSON and from code, then judges them by their effects: ray hits,
 * resting heights, error text and the world-space triangles they append. The loading tests wrap
 * components in a one-object scene and either read them back or expect a refusal. The others
 * create objects through PhysicsScene and change or step them. The expected numbers follow from
 * each shape's position, size and centre, so changing a shape means working out its assertions
 * again.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// With a single object, every error path starts with /objects/0/components and the component's
// index. The explicit array call keeps the object list a list, since braces around one JSON value
// can be read as that value itself.
nlohmann::json SceneWith(const nlohmann::json& components, const nlohmann::json& position = {0, 0, 0}) {
    return {{"objects", nlohmann::json::array(
                            {{{"name", "Thing"}, {"position", position}, {"components", components}}})}};
}

TEST(ColliderTest, ContentFieldsBuildTheBodyAndItsShapes) {
    PhysicsScene scene;
    // The object sits at y 10, so the box of height 4 centred 2 above it spans y 10 to 14.
    // Direction 2 lays the capsule along z, where height 3 puts its tips at -1.5 and 1.5.
    scene.Test().LoadSceneJson(SceneWith(
        {{{"type", "Rigidbody"},
          {"mass", 3.0},
          {"useGravity", false},
          {"constraints", {"FreezeRotationX", "FreezeRotationZ"}}},
         {{"type", "BoxCollider"}, {"size", {2, 4, 2}}, {"center", {0, 2, 0}}, {"navigationStatic", true}},
         {{"type", "CapsuleCollider"},
          {"radius", 0.25},
          {"height", 3.0},
          {"direction", 2},
          {"isTrigger", true}}},
        {0, 10, 0}));
    GameObject& thing = *scene.GetWorld().Find("Thing");
    auto& body = *thing.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
    EXPECT_TRUE(HasAll(body.Constraints(),
                       RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ));
    EXPECT_FALSE(HasAll(body.Constraints(), RigidbodyConstraints::FreezeRotationY));
    EXPECT_TRUE(thing.GetComponent<BoxCollider>()->IsNavigationStatic());
    EXPECT_FALSE(thing.GetComponent<CapsuleCollider>()->IsNavigationStatic());

    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({0, 20, 0}, {0, -1, 0}, hit, 100.0f, LayerMask::All(),
                                        QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.y, 14.0f, 1e-3f) << "box of height 4 centred 2 above the object";
    EXPECT_EQ(hit.GetRigidbody(), &body);
    // The trigger switch keeps its default here, so the capsule counts. Its tip at z -1.5 comes
    // before the box face at z -1.
    ASSERT_TRUE(scene.Physics().Raycast({0, 10, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, thing.GetComponent<CapsuleCollider>()) << "the capsule trigger lies along z";
    EXPECT_NEAR(hit.point.z, -1.5f, 1e-3f);
    // Gravity is off in the JSON, so stepping must leave the body at its loaded height.
    scene.StepPhysics(5);
    EXPECT_FLOAT_EQ(thing.GetTransform().Position().y, 10.0f);
}

// Negative sizes and other impossible shapes are refused at load with file, JSON path and expectation.
TEST(ColliderTest, ImpossibleShapesAreRefusedAtLoad) {
    // Each entry holds a component, the JSON path the error must name and a piece of the
    // expectation it must state. FreezeAll is 126, which is 2+4+8+16+32+64, so a mask of 1 has a
    // bit outside it.
    const std::vector<std::tuple<nlohmann::json, std::string, std::string>> cases = {
        {{{"type", "BoxCollider"}, {"size", {1, -2, 1}}}, "/objects/0/components/0/size", "no negative edge"},
        {{{"type", "SphereCollider"}, {"radius", -1}}, "/objects/0/components/0/radius", "a radius >= 0"},
        {{{"type", "CapsuleCollider"}, {"height", -3}}, "/objects/0/components/0/height", "a height >= 0"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}}, "/objects/0/components/0/direction", "1 (y)"},
        {{{"type", "Rigidbody"}, {"mass", 0}}, "/objects/0/components/0/mass", "a mass > 0"},
        {{{"type", "MeshCollider"}, {"indices", {0, 1}}}, "/objects/0/components/0/indices", "three indices"},
        {{{"type", "Rigidbody"}, {"constraints", {"FreezeEverything"}}},
         "/objects/0/components/0/constraints/0",
         "FreezeRotationX"},
        {{{"type", "Rigidbody"}, {"constraints", 4294967298ull}},  // 2^32 + 2 is not FreezePositionX
         "/objects/0/components/0/constraints",
         "the bits of FreezeAll"},
        {{{"type", "Rigidbody"}, {"constraints", 1}},
         "/objects/0/components/0/constraints",
         "FreezeAll (126)"},
    };
    for (const auto& [component, path, expectation] : cases) {
        SCOPED_TRACE(component.dump());
        PhysicsScene scene;
        const std::string error =
            scene.Test().TryLoadSceneJson(SceneWith(nlohmann::json::array({component})));
        EXPECT_NE(error.find("test scene"), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(expectation), std::string::npos) << error;
    }
}

// Every face of a box must point away from its centre for the navigation mesh to see its top as floor.
TEST(ColliderTest, BoxAppendsTwelveOutwardTrianglesInWorldSpace) {
    PhysicsScene scene;
    GameObject& box = scene.Box("Crate", {10, 1, 0}, {4, 2, 6});
    // A quarter turn about y swaps the horizontal edges: half of 6 reaches 3 along x, half of 4
    // reaches 2 along z.
    box.GetTransform().SetEulerAngles({0, 90, 0});
    std::vector<Vector3> vertices = {{9, 9, 9}};  // appending keeps what was there
    std::vector<int> indices = {0, 0, 0};
    box.GetComponent<BoxCollider>()->AppendWorldTriangles(vertices, indices);
    // One seeded vertex plus 8 corners; below, one seeded triangle plus 12 new ones.
    ASSERT_EQ(vertices.size(), 9u);
    ASSERT_EQ(indices.size(), 3u + 36u);
    const Vector3 centre{10, 1, 0};
    int upward = 0;
    // Triangle 0 is the seeded one. New indices must count the vertex already present, or they
    // would pick wrong corners.
    for (size_t t = 1; t < 13; ++t) {
        const Vector3& a = vertices[indices[3 * t]];
        const Vector3& b = vertices[indices[3 * t + 1]];
        const Vector3& c = vertices[indices[3 * t + 2]];
        // The winding decides the normal's direction. A positive dot product with the line from
        // box centre to triangle centre means it faces outward.
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
        upward += normal.Normalized().y > 0.99f ? 1 : 0;
    }
    EXPECT_EQ(upward, 2);
    for (size_t i = 1; i < vertices.size(); ++i) {
        EXPECT_NEAR(std::fabs(vertices[i].x - 10.0f), 3.0f, 1e-4f) << "the 6 m side turned onto x";
        EXPECT_NEAR(std::fabs(vertices[i].z), 2.0f, 1e-4f);
    }
}

TEST(ColliderTest, MeshCollidesAndAppendsItsTriangles) {
    PhysicsScene scene;
    GameObject& ground = scene.GetWorld().CreateObject("Ground");
    ground.GetTransform().SetPosition({0, 1, 0});
    auto& mesh = ground.AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh.SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
    // Indices 1 and 2 have no vertex. The refusal must leave the first mesh in place, as the
    // indices appended below confirm.
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}}, {0, 1, 2}));
    EXPECT_EQ(scene.Test().Log().Count(LogLevel::Error, "physics: mesh of 'Ground' refused"), 1);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    mesh.AppendWorldTriangles(vertices, indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(vertices[2].y, 1.0f);

    GameObject& ball = scene.Ball("Ball", {0, 3, 0}, 0.5f);
    scene.StepPhysics(60);
    // The mesh lies at y 1, so a ball of radius 0.5 rests at 1.5.
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.5f, 0.05f);
}

TEST(ColliderTest, AddingABodyLaterTurnsStaticCollidersIntoItsParts) {
    PhysicsScene scene;
    GameObject& crate = scene.Box("Crate", {0, 5, 0}, {1, 1, 1});
    scene.StepPhysics(5);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 5.0f);
    auto& body = crate.AddComponent<Rigidbody>();
    scene.StepPhysics(5);
    EXPECT_LT(crate.GetTransform().Position().y, 5.0f);
    RaycastHit hit;
    ASSERT_TRUE(scene.Physics().Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetRigidbody(), &body);
    // Removing the body leaves a static collider behind.
    scene.GetWorld().Destroy(body);
    scene.StepPhysics(1);
    // The height is sampled one step after the removal, and five more steps must not change it.
    const float y = crate.GetTransform().Position().y;
    scene.StepPhysics(5);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, y);
    ASSERT_TRUE(scene.Physics().Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

}  // namespace
}  // namespace sky::test
