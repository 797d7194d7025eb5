/*
 * Checks how scene contents become instances in a draw list, and which batch key each instance
 * lands under. The fixture tests fill a small world and let the render system build the list from
 * the main camera. The plain tests need no world: they call AddInstance on lists of their own,
 * setting the detail view or shadow reach beforehand, and read the resulting key. Batches outlive
 * a Clear, so a batch that exists may be empty, and lookups and counts have to allow for that.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "support/CityFixture.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Instance());
        m_camera = test::CityFixture::AddMainCamera(m_world.GetWorld(), {0, 5, -10}, {0, 0, 0})
                       .GetComponent<Camera>();
    }

    // Leaves the object wherever CreateObject puts it, and accepts a null material. Despite the
    // name, the mesh can be any primitive.
    MeshRenderer& AddBox(const std::shared_ptr<Material>& material, PrimitiveMesh mesh = PrimitiveMesh::Box) {
        auto& renderer = m_world->CreateObject("Box").AddComponent<MeshRenderer>();
        renderer.SetMaterial(material);
        renderer.SetMesh(mesh);
        return renderer;
    }

    // Refills the one shared list and returns a reference to it, so a second call changes what an
    // earlier result shows.
    const DrawList& Build() {
        m_world->System<RenderSystem>().BuildDrawList(*m_camera, m_list);
        return m_list;
    }

    // Returns the first batch in use with this mesh and material. The key has further fields, such
    // as castShadows, so where those split a pair into several batches the caller must search for
    // itself. The pointer leads into the list and should not be kept across another build.
    static const InstanceBatch* Find(const DrawList& list, PrimitiveMesh mesh, const Material* material) {
        for (const InstanceBatch& batch : list.Batches()) {
            if (batch.key.mesh == mesh && batch.key.material == material && !batch.instances.empty())
                return &batch;
        }
        return nullptr;
    }

    test::TestWorld m_world{nlohmann::json::object()};
    Camera* m_camera = nullptr;
    DrawList m_list;
};

// Five batches are expected: 100 casting concrete boxes, 7 cylinders, 1 concrete box that casts no
// shadow, 3 glass boxes and 1 box without a material, 112 instances in all. The disabled renderer
// and the inactive object add nothing.
TEST_F(DrawListTest, InstancesGroupByMeshMaterialAndShadowCasting) {
    auto concrete = std::make_shared<Material>("concrete");
    auto glass = std::make_shared<Material>("glass");
    // The alpha of 0.4 is what makes the glass batch blended.
    glass->SetColor({0.5f, 0.7f, 0.9f, 0.4f});
    for (int i = 0; i < 100; ++i) {
        MeshRenderer& box = AddBox(concrete);
        box.SetTint({0.5f + i * 0.005f, 1, 1, 1});  // tints vary per instance without splitting the batch
        box.GetTransform().SetPosition({0, 0, static_cast<float>(i)});  // a row down the view
    }
    for (int i = 0; i < 7; ++i)
        AddBox(concrete, PrimitiveMesh::Cylinder);
    AddBox(concrete).SetCastShadows(false);
    for (int i = 0; i < 3; ++i)
        AddBox(glass);
    AddBox(nullptr);
    AddBox(concrete).SetEnabled(false);
    m_world->CreateObject("Hidden").AddComponent<MeshRenderer>().GetGameObject().SetActive(false);

    const DrawList& list = Build();
    EXPECT_EQ(list.ActiveBatchCount(), 5u);
    EXPECT_EQ(list.InstanceCount(), 100u + 7u + 1u + 3u + 1u);
    size_t castingBoxes = 0;
    for (const InstanceBatch& batch : list.Batches()) {
        // Find will not do here: the box that casts no shadow has the same mesh and material, so
        // castShadows must be compared too.
        if (batch.key.mesh == PrimitiveMesh::Box && batch.key.material == concrete.get() &&
            batch.key.castShadows) {
            castingBoxes = batch.instances.size();
            // Instances keep the order in which the boxes were created, so index 42 is the box at
            // z = 42 with red 0.5 + 0.21 = 0.71.
            EXPECT_FLOAT_EQ(batch.instances[42].model.GetPosition().z, 42.0f);
            EXPECT_FLOAT_EQ(batch.instances[42].color.r, 0.5f + 42 * 0.005f);
        }
    }
    EXPECT_EQ(castingBoxes, 100u);
    const InstanceBatch* glassBatch = Find(list, PrimitiveMesh::Box, glass.get());
    ASSERT_NE(glassBatch, nullptr);
    EXPECT_TRUE(glassBatch->key.blended);
    EXPECT_EQ(glassBatch->instances.size(), 3u);
    // A missing material is a key of its own, not a reason to skip the renderer.
    ASSERT_NE(Find(list, PrimitiveMesh::Box, nullptr), nullptr);
}

// The scale is 360 / tan 30° = 623.5, and size in pixels is metres * 623.5 / distance. The cases
// put the switch to coarse somewhere between 31 and 42 pixels without fixing the exact value. The
// post counts by its length: its thickness covers only a few pixels at 30 m, yet it stays full.
TEST(DrawListDetailTest, RoundShapesCoveringFewPixelsAreCutCoarse) {
    // 720 pixels tall under a 60° field of view: one metre one metre away covers 623.5 pixels.
    const DetailView view{Vector3::Zero(), 623.5f};
    struct Case {
        const char* what;
        PrimitiveMesh mesh;
        Matrix4x4 model;
        MeshDetail detail;
    };
    const Case cases[] = {
        {"a 1 m ball 10 m away: 62 pixels", PrimitiveMesh::Sphere, DrawList::SphereAt({0, 0, 10}, 0.5f),
         MeshDetail::Full},
        {"the ball 20 m away: 31 pixels", PrimitiveMesh::Sphere, DrawList::SphereAt({0, 0, 20}, 0.5f),
         MeshDetail::Coarse},
        {"a 2 m tall post 30 m away: 42 pixels", PrimitiveMesh::Cylinder,
         DrawList::CylinderBetween({0, -1, 30}, {0, 1, 30}, 0.1f), MeshDetail::Full},
        {"the post 40 m away", PrimitiveMesh::Cylinder, DrawList::CylinderBetween({0, -1, 40}, {0, 1, 40}, 0.1f),
         MeshDetail::Coarse},
        {"a box is the same at either cut", PrimitiveMesh::Box, Matrix4x4::TRS({0, 0, 900}, Quaternion::Identity(), Vector3::One()),
         MeshDetail::Full},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.SetDetailView(view);
        list.AddInstance(c.mesh, nullptr, Color::White(), c.model, true, true);
        // Stops the test here on an empty list, because the next line indexes the first batch.
        ASSERT_EQ(list.ActiveBatchCount(), 1u) << c.what;
        EXPECT_EQ(list.Batches()[0].key.detail, c.detail) << c.what;
    }
    DrawList unseen;
    unseen.AddInstance(PrimitiveMesh::Sphere, nullptr, Color::White(), DrawList::SphereAt({0, 0, 900}, 0.5f), true,
                       true);
    EXPECT_EQ(unseen.Batches()[0].key.detail, MeshDetail::Full) << "a list seen from nowhere cuts finely";
    DrawList shadow;
    // Setting an empty view differs from setting none: it makes even a ball 10 m across, with its
    // centre 1 m away, coarse.
    shadow.SetDetailView({});
    shadow.AddInstance(PrimitiveMesh::Sphere, nullptr, Color::White(), DrawList::SphereAt({0, 0, 1}, 5.0f), true,
                       true);
    EXPECT_EQ(shadow.Batches()[0].key.detail, MeshDetail::Coarse) << "a shadow map cuts every round shape coarse";
}

TEST(DrawListShadowTest, OnlyReceiversReachingIntoTheShadowedPartOfTheViewAreShadowed) {
    // The shadowed part of the view: a ball of 10 m round a point 20 m ahead.
    const ShadowBox::Reach reach{{0, 0, 20}, 10.0f};
    struct Case {
        const char* what;
        PrimitiveMesh mesh;
        Matrix4x4 model;
        bool receives;
        bool shadowed;
    };
    // The size is the full edge length, so a box reaches half of it to either side of its centre.
    const auto box = [](const Vector3& centre, const Vector3& size) {
        return Matrix4x4::TRS(centre, Quaternion::Identity(), size);
    };
    // What counts is the distance from the ball's centre to the nearest point of the shape. The
    // poking box is centred 11.3 m away, but its nearest edge at x = 5, z = 25 is only 7.1 m off.
    // The box just clear begins at z = 30.1, 10.1 m away. The one near the cube's corner comes no
    // closer than (8, 8, 8), which is 13.9 m. The street spans z = 0 to 400 and so contains the
    // ball's centre, and the sphere begins at z = 29.5, 9.5 m away.
    const Case cases[] = {
        {"inside the ball", PrimitiveMesh::Box, box({0, 0, 20}, Vector3::One()), true, true},
        {"a box whose corner pokes in", PrimitiveMesh::Box, box({8.0f, 0, 28.0f}, {6, 6, 6}), true, true},
        {"just clear of it", PrimitiveMesh::Box, box({0, 0, 31.6f}, {3, 3, 3}), true, false},
        {"near the corner of the ball's cube, outside the ball", PrimitiveMesh::Box,
         box({8.5f, 8.5f, 28.5f}, Vector3::One()), true, false},
        {"a long street reaching in from far away", PrimitiveMesh::Box, box({0, 0, 200}, {10, 1, 400}), true, true},
        {"inside, but not receiving shadows", PrimitiveMesh::Box, box({0, 0, 20}, Vector3::One()), false, false},
        {"a sphere's own size counts", PrimitiveMesh::Sphere, DrawList::SphereAt({0, 0, 34}, 4.5f), true, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.SetShadowReach(reach);
        list.AddInstance(c.mesh, nullptr, Color::White(), c.model, true, c.receives);
        ASSERT_EQ(list.ActiveBatchCount(), 1u) << c.what;
        EXPECT_EQ(list.Batches()[0].key.shadowed, c.shadowed) << c.what;
    }
    // No reach is set on this list, so even a receiver at the middle of the ball above stays
    // unshadowed.
    DrawList unshadowed;
    unshadowed.AddInstance(PrimitiveMesh::Box, nullptr, Color::White(), box({0, 0, 20}, Vector3::One()), true, true);
    EXPECT_FALSE(unshadowed.Batches()[0].key.shadowed) << "without shadows this frame nothing is shadowed";

    // Shadowed and unshadowed instances of one material are two batches.
    DrawList mixed;
    mixed.SetShadowReach(reach);
    for (const float z : {20.0f, 25.0f, 300.0f})
        mixed.AddInstance(PrimitiveMesh::Box, nullptr, Color::White(), box({0, 0, z}, Vector3::One()), true, true);
    // The boxes at 20 and 25 share the shadowed batch, and the one at 300 opens the second.
    // Batches stand in order of first use, which the two checks below rely on.
    ASSERT_EQ(mixed.ActiveBatchCount(), 2u);
    EXPECT_EQ(mixed.Batches()[0].instances.size(), 2u);
    EXPECT_FALSE(mixed.Batches()[1].key.shadowed);
}

TEST_F(DrawListTest, ASharedMaterialChangedByCopyRecoloursEveryRendererUsingIt) {
    auto heroLook = std::make_shared<Material>("hero");
    auto red = std::make_shared<Material>("red");
    red->SetColor({1, 0, 0, 1});
    AddBox(heroLook);
    AddBox(heroLook, PrimitiveMesh::Capsule);
    // The copy comes after both renderers took the material and before the list is built. The
    // batches are still found under the hero material's address, but their colour is red's, so
    // colours are read at build time.
    heroLook->CopyPropertiesFrom(*red);
    const DrawList& list = Build();
    for (const PrimitiveMesh mesh : {PrimitiveMesh::Box, PrimitiveMesh::Capsule}) {
        const InstanceBatch* batch = Find(list, mesh, heroLook.get());
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->instances[0].color, (Color{1, 0, 0, 1}));
    }
}

TEST_F(DrawListTest, MannequinsLinesAndParticlesBecomeInstances) {
    auto outfit = std::make_shared<Material>("outfit");
    auto skin = std::make_shared<Material>("skin");
    test::CityFixture::AddMannequin(m_world.GetWorld(), {0, 0, 0}, outfit, skin);
    auto& rope = m_world->CreateObject("Rope").AddComponent<LineRenderer>();
    rope.SetPositions({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}});
    rope.SetWidth(0.1f);
    auto& sparks = m_world->CreateObject("Sparks").AddComponent<ParticleSystem>();
    // Empties the system first, so that the particles counted below are exactly the 12 emitted
    // next.
    sparks.Clear();
    sparks.Emit(12);

    const DrawList& list = Build();
    // The head ball and the neck wear the skin; every other limb the outfit.
    const InstanceBatch* skinSpheres = Find(list, PrimitiveMesh::Sphere, skin.get());
    ASSERT_NE(skinSpheres, nullptr);
    // The head joint and the head ball: the neck's joint lies inside the chest's thicker ball, the only one
    // drawn there.
    EXPECT_EQ(skinSpheres->instances.size(), 2u);
    const InstanceBatch* outfitSpheres = Find(list, PrimitiveMesh::Sphere, outfit.get());
    ASSERT_NE(outfitSpheres, nullptr);
    EXPECT_EQ(outfitSpheres->instances.size(), 16u);  // one ball for each of the other bones
    const InstanceBatch* outfitCylinders = Find(list, PrimitiveMesh::Cylinder, outfit.get());
    ASSERT_NE(outfitCylinders, nullptr);
    EXPECT_EQ(outfitCylinders->instances.size(), 13u + 2u);  // 13 limbs and 2 feet

    // Neither the rope nor the sparks were given a material, while the mannequin has two, so the
    // null key picks out the rope among the cylinders. Three positions make two segments.
    const InstanceBatch* ropeSegments = Find(list, PrimitiveMesh::Cylinder, nullptr);
    ASSERT_NE(ropeSegments, nullptr);
    ASSERT_EQ(ropeSegments->instances.size(), 2u);
    // The first segment runs from (0,0,0) to (0,2,0): centred at y = 1, 0.1 m thick, 1 m half height.
    const Matrix4x4& segment = ropeSegments->instances[0].model;
    EXPECT_NEAR(segment.GetPosition().y, 1.0f, 1e-5f);
    // Multiplying a vector leaves out the translation, so the x axis gives the thickness and the y
    // axis half the segment's length.
    EXPECT_NEAR(segment.MultiplyVector({1, 0, 0}).Magnitude(), 0.1f, 1e-5f);
    EXPECT_NEAR(segment.MultiplyVector({0, 1, 0}).y, 1.0f, 1e-5f);

    const InstanceBatch* billboards = Find(list, PrimitiveMesh::Quad, nullptr);
    ASSERT_NE(billboards, nullptr);
    EXPECT_EQ(billboards->key.shading, Shading::Unlit);
    EXPECT_EQ(billboards->instances.size(), 12u);
    // Billboards face the camera: their normal (−z of the quad) points back along the camera's forward.
    const Vector3 normal = billboards->instances[0].model.MultiplyVector(Vector3::Back()).Normalized();
    EXPECT_NEAR(Vector3::Dot(normal, m_camera->GetTransform().Forward()), -1.0f, 1e-4f);
}

// Batch a is used again after the first Clear and b is not. By the last Clear, b has been found
// empty twice and a only once: b is gone and a remains. A single idle Clear therefore does not
// cost a batch its place.
TEST(DrawListBatchesTest, ClearKeepsBatchesForReuseAndDropsThoseUnusedForAWholeFrame) {
    DrawList list;
    Material a;
    Material b;
    list.AddInstance(PrimitiveMesh::Box, &a, Color::White(), {}, true, true);
    list.AddInstance(PrimitiveMesh::Box, &b, Color::White(), {}, true, true);
    list.Clear();
    EXPECT_EQ(list.Batches().size(), 2u);  // kept, empty, ready for the next frame
    EXPECT_EQ(list.ActiveBatchCount(), 0u);
    list.AddInstance(PrimitiveMesh::Box, &a, Color::White(), {}, true, true);
    list.Clear();
    list.Clear();
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].key.material, &a);
    // The kept batch is filled again from nothing: one instance, with none left from earlier
    // frames.
    list.AddInstance(PrimitiveMesh::Box, &a, Color::White(), {}, true, true);
    EXPECT_EQ(list.Batches()[0].instances.size(), 1u);
}

}  // namespace
}  // namespace sky
