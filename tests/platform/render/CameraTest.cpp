/*
 * Compares the camera's mappings between world, screen and clip space with plain pinhole
 * arithmetic. Projection is checked first against points worked out by hand, then ScreenPointToRay
 * is fed WorldToScreenPoint's own output, so the round trip must end at the starting point. The
 * last tests read the raw projection-times-view matrix and the lookup of the main camera. Each
 * test gets a fresh world from the fixture, so Camera::Main sees just the cameras that test added.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(TypeRegistry::Instance()); }

    // The default tag keeps a camera out of Camera::Main, so a test has to ask for "MainCamera"
    // explicitly.
    Camera& AddCamera(const Vector3& position, const Vector3& euler, const char* tag = "Untagged") {
        GameObject& object = m_world->CreateObject("Camera");
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }

    test::TestWorld m_world{nlohmann::json::object()};
};

TEST_F(CameraTest, WorldToScreenPointPlacesPointsWhereAPinholeWould) {
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 0});  // looking along +z, 60° vertical field of view
    const float tanHalf = std::tan(30.0f * Mathf::kDeg2Rad);
    const float aspect = kWidth / kHeight;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // Screen y grows upwards from the bottom edge, and z is depth along the view rather than
    // distance. At depth 10 the view is 10 * 0.577 = 5.77 tall and 5.77 * 16 / 9 = 10.26 wide on
    // either side of the axis.
    const Case cases[] = {
        {{0, 0, 10}, {kWidth / 2, kHeight / 2, 10}},                // straight ahead: the centre
        {{0, 10 * tanHalf, 10}, {kWidth / 2, kHeight, 10}},         // top edge of the view
        {{-10 * tanHalf * aspect, 0, 10}, {0, kHeight / 2, 10}},    // left edge
        {{5 * tanHalf * aspect, -5 * tanHalf, 5}, {kWidth, 0, 5}},  // bottom-right corner
        {{0, 0, -4}, {kWidth / 2, kHeight / 2, -4}},                // behind: negative depth
    };
    for (const Case& c : cases) {
        const Vector3 screen = camera.WorldToScreenPoint(c.world, kWidth, kHeight);
        EXPECT_NEAR(screen.x, c.screen.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(screen.y, c.screen.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
    // A camera turned right and looking down, away from the origin.
    Camera& camera = AddCamera({3, 8, -5}, {35, 40, 0});
    camera.SetFieldOfView(50.0f);
    for (const Vector3& target : {Vector3{4, 0, 2}, Vector3{10, 2, 1}, Vector3{6, 5, 3}}) {
        const Vector3 screen = camera.WorldToScreenPoint(target, kWidth, kHeight);
        const Camera::Ray ray = camera.ScreenPointToRay(screen, kWidth, kHeight);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane and passes through the target.
        EXPECT_NEAR(Vector3::Dot(ray.origin - Vector3{3, 8, -5}, camera.GetTransform().Forward()),
                    camera.NearClipPlane(), 1e-4f);
        // The dot product is a distance along the ray only because the direction has unit length.
        // GetPoint then gives the point of the ray nearest the target, so what remains is the
        // ray's sideways miss.
        const float along = Vector3::Dot(target - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(ray.GetPoint(along), target), 1e-3f);
    }
}

TEST_F(CameraTest, ViewAndProjectionPutNearerPointsAtSmallerDepthInsideTheClipBox) {
    Camera& camera = AddCamera({1, 2, 3}, {10, 200, 0});
    const Matrix4x4 viewProjection = camera.ProjectionMatrix(kWidth / kHeight) * camera.ViewMatrix();
    const auto ndcDepth = [&](float distance) {
        const Vector3 p = camera.GetTransform().Position() + camera.GetTransform().Forward() * distance;
        // The matrix is stored column by column, so every fourth element from 2 forms the z row
        // and from 3 the w row. The point's own w is 1, which adds m[14] and m[15] whole.
        const float* m = viewProjection.Data();
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        return z / w;
    };
    // Depth after the divide by w runs from -1 at the near plane to 1 at the far plane.
    EXPECT_NEAR(ndcDepth(camera.NearClipPlane()), -1.0f, 1e-3f);
    EXPECT_NEAR(ndcDepth(camera.FarClipPlane()), 1.0f, 1e-3f);
    EXPECT_LT(ndcDepth(5.0f), ndcDepth(50.0f));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    // An untagged camera is not a fallback: without a tagged one the result is null.
    EXPECT_EQ(Camera::Main(m_world.GetWorld()), nullptr);
    Camera& main = AddCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::Main(m_world.GetWorld()), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(m_world.GetWorld()), nullptr);
}

}  // namespace
}  // namespace sky
