// Culling on the CPU: what a camera's draw list and the sun's shadow-caster list keep and throw out.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Frustum.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShadowBox.h"
#include "platform/scene/TypeBuilder.h"
#include "support/CityFixture.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// The camera list and the shadow-caster list are built into the same m_list, so the counts depend
// on each build starting it afresh.
class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Instance());
        // At the origin looking along +z; 60° tall at 16:9, so the view is ±10.26 m wide 10 m ahead.
        m_camera = test::CityFixture::AddMainCamera(World(), Vector3::Zero(), Vector3::Forward() * 10.0f)
                       .GetComponent<Camera>();
    }

    sky::World& World() { return m_world.GetWorld(); }
    RenderSystem& Render() { return World().System<RenderSystem>(); }

    // The position is in world space even under a parent. The box mesh is 1 m wide, so under an
    // unscaled parent the size is its edge in metres.
    MeshRenderer& AddBox(const Vector3& position, float size, Transform* parent = nullptr) {
        GameObject& box = World().CreateObject("Box", parent);
        box.GetTransform().SetPosition(position);
        box.GetTransform().SetLocalScale(Vector3::One() * size);
        return box.AddComponent<MeshRenderer>();
    }

    // Culls anew on each call, so a test can move something and ask again.
    size_t Drawn() {
        Render().BuildDrawList(*m_camera, m_list);
        return m_list.InstanceCount();
    }

    test::TestWorld m_world{nlohmann::json::object()};
    Camera* m_camera = nullptr;
    DrawList m_list;
};

TEST_F(FrustumTest, CameraDrawsOnlyWhatTouchesItsView) {
    struct Case {
        const char* what;
        Vector3 position;
        float size;
        bool drawn;
    };
    // Two rules are at work: a box must touch the view, and it must not be too small on screen.
    // Half the view's width is 1.026 times the depth. The box at x = -11 has its right edge at
    // -10, inside the 10.26 allowed at z = 10. The one at -12.5 ends at -11.5, outside even the
    // 11.29 allowed at its far face, z = 11.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"behind but around the eye", {0, 0, -0.5f}, 2, true},
        {"far to the left", {-30, 0, 10}, 1, false},
        {"centre left of the view, right edge inside", {-11, 0, 10}, 2, true},
        {"just left of the view", {-12.5f, 0, 10}, 2, false},
        {"above", {0, 30, 10}, 1, false},
        {"beyond the far plane", {0, 0, 1200}, 1, false},
        {"a 5 cm box 10 m ahead: five pixels", {0, 0, 10}, 0.05f, true},
        {"a 5 cm box 500 m ahead: a tenth of a pixel", {0, 0, 500}, 0.05f, false},
        {"a 1 m box 300 m ahead: under four pixels, still drawn", {0, 0, 300}, 1, true},
    };
    for (const Case& c : cases) {
        MeshRenderer& box = AddBox(c.position, c.size);
        EXPECT_EQ(Drawn(), c.drawn ? 1u : 0u) << c.what;
        // Takes the box out again, so that the next case's count is about its own box alone.
        box.GetGameObject().SetActive(false);
    }
}

TEST_F(FrustumTest, MovedRenderersAreCulledWhereTheyAreNow) {
    MeshRenderer& box = AddBox({0, 0, -10}, 1);
    EXPECT_EQ(Drawn(), 0u);
    box.GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(Drawn(), 1u) << "bounds follow the renderer's own move";

    GameObject& street = World().CreateObject("Street");
    AddBox({0, 0, 10}, 1, &street.GetTransform());
    EXPECT_EQ(Drawn(), 2u);
    // Only the parent is moved, so the child has to be culled by a move that was not made on its
    // own transform.
    street.GetTransform().SetPosition({0, 0, -50});
    EXPECT_EQ(Drawn(), 1u) << "bounds follow a parent's move";

    // At x = -14 the plane reaches to x = -9, inside the 10.26 m half width at z = 10. The 1 m box
    // would end at -13.5 and stay out, so only the new mesh can account for the count of 1.
    box.SetMesh(PrimitiveMesh::Plane);  // 10 m across instead of 1: reaches into the view from beside it
    box.GetTransform().SetPosition({-14, 0, 10});
    EXPECT_EQ(Drawn(), 1u) << "bounds follow a change of mesh";
}

TEST_F(FrustumTest, MannequinsOutOfViewAreLeftOut) {
    auto outfit = std::make_shared<Material>("outfit");
    GameObject& character = test::CityFixture::AddMannequin(World(), {0, -1, 5}, outfit, outfit);
    const size_t parts = Drawn();
    EXPECT_GT(parts, 20u);
    character.GetTransform().SetPosition({0, -1, -5});
    EXPECT_EQ(Drawn(), 0u);
    // Only the raised hand reaches into the view from below it.
    character.GetTransform().SetPosition({0, -5.6f, 5});
    EXPECT_EQ(Drawn(), 0u);
    Transform* hand =
        character.GetComponent<MannequinRenderer>()->BoneTransform(MannequinRenderer::Bone::LeftHand);
    // At 5 m the view's lower edge lies at y = -2.89, so a hand at -2.5 is inside while the
    // character's root stays at -5.6. The full count returns: a mannequin is kept or left out as a
    // whole, by bounds that follow its bones.
    hand->SetPosition({0, -2.5f, 5});
    EXPECT_EQ(Drawn(), parts);
}

TEST(ShadowBoxTest, TheSunsBoxHoldsTheShadowedReachOfTheView) {
    // Whatever the sun's angle, every point of the ball that gets shadows is inside the shadow map's box, and
    // the ball holds the far corners of the shadowed part of the view.
    const ShadowBox::ViewShape view{{3, 2, 1}, Vector3{0.3f, -0.4f, 1}.Normalized(), 0.577f, 16.0f / 9.0f};
    const ShadowBox::Reach reach = ShadowBox::ReachOf(view, 70.0f);
    const Vector3 farCentre = view.position + view.forward * 70.0f;
    EXPECT_LE((farCentre - reach.centre).Magnitude(), reach.radius);
    EXPECT_LE((view.position - reach.centre).Magnitude(), reach.radius);
    // The directions are not unit length, and they run from straight down to almost level.
    for (const Vector3& sun : {Vector3::Down(), Vector3{1, -1, 0.5f}, Vector3{-0.2f, -0.05f, 1}}) {
        const Frustum box(ShadowBox::ViewProjection(view, sun, 70.0f, 1024));
        for (const Vector3& offset : {Vector3::Right(), Vector3::Left(), Vector3::Up(), Vector3::Down(),
                                      Vector3::Forward(), Vector3::Back()}) {
            // Stays 2% inside the ball's surface, so that rounding at the box's faces cannot
            // decide the result.
            const Vector3 point = reach.centre + offset * (reach.radius * 0.98f);
            // Zero extents turn the box test into a test of a single point.
            EXPECT_TRUE(box.Intersects({point, Vector3::Zero()}))
                << "sun (" << sun.x << ", " << sun.y << ", " << sun.z << "), offset (" << offset.x << ", "
                << offset.y << ", " << offset.z << ")";
        }
    }
}

TEST_F(FrustumTest, ShadowCastersAreThoseInTheSunsBox) {
    // The sun straight overhead: its box holds the 70 m of view ahead and the casters above and below it.
    const Matrix4x4 sun = ShadowBox::ViewProjection(
        {Vector3::Zero(), Vector3::Forward(), 0.577f, 16.0f / 9.0f}, Vector3::Down(), 70.0f, 1024);
    struct Case {
        const char* what;
        Vector3 position;
        bool casts;
    };
    // The second and third boxes are outside the camera's own view, yet must be listed because
    // their shadows can fall into it.
    const Case cases[] = {
        {"in view", {0, 0, 10}, true},
        {"behind the camera, over the shadowed ground", {0, 0, -5}, true},
        {"tall above the view", {0, 60, 30}, true},
        {"far behind", {0, 0, -300}, false},
        {"far to the side", {300, 0, 30}, false},
    };
    for (const Case& c : cases) {
        MeshRenderer& box = AddBox(c.position, 1);
        Render().BuildShadowCasterList(Frustum(sun), m_list);
        EXPECT_EQ(m_list.InstanceCount(), c.casts ? 1u : 0u) << c.what;
        // The same box in the same place is tried again with casting switched off, so for the
        // cases inside the sun's box the flag alone explains the drop to zero.
        box.SetCastShadows(false);
        Render().BuildShadowCasterList(Frustum(sun), m_list);
        EXPECT_EQ(m_list.InstanceCount(), 0u) << c.what << ", not casting";
        box.GetGameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace sky
