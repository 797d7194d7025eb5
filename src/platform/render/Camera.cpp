/*
 * Turns the object's transform and the lens fields into matrices for drawing, and into conversions
 * between world points and pixels. WorldToScreenPoint and ScreenPointToRay apply the same pinhole
 * mapping in opposite directions, so a change to one must be mirrored in the other. The camera is
 * tracked by the render system from OnEnable to OnDisable, and the overloads without a size ask
 * that system for the screen's dimensions.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::m_fieldOfView);
    t.Field("nearClipPlane", &Camera::m_nearClipPlane);
    t.Field("farClipPlane", &Camera::m_farClipPlane);
    t.Field("depth", &Camera::m_depth);
    t.Field("clearFlags", &Camera::m_clearFlags);
    t.Field("backgroundColor", &Camera::m_backgroundColor);
}

Camera* Camera::Main(const World& world) {
    GameObject* object = world.FindWithTag("MainCamera");
    if (!object)
        return nullptr;
    // Only the one object found is considered: if it has no camera, or its camera is disabled, the
    // result is null and no other tagged object is tried.
    Camera* camera = object->GetComponent<Camera>();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The object's scale is replaced by one, so a scaled parent or object does not stretch the
    // picture.
    Matrix4x4 view =
        Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()).AffineInverse();
    // The world's forward is +z; OpenGL's eye looks down −z: mirror z (rows of the z output).
    for (int column = 0; column < 4; ++column)
        view.m[column][2] = -view.m[column][2];
    return view;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    return Matrix4x4::Perspective(m_fieldOfView, aspect, m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point, float screenWidth, float screenHeight) const {
    const Transform& transform = GetTransform();
    // Position in the camera's own axes, with scale left out as in ViewMatrix; local.z is metres
    // along the forward.
    const Vector3 local = transform.Rotation().Inverse() * (point - transform.Position());
    const float tanHalf = std::tan(m_fieldOfView * Mathf::kDeg2Rad * 0.5f);
    const float aspect = screenWidth / screenHeight;
    // Points behind the camera keep the mirrored projection a pinhole gives; z < 0 tells callers.
    const float depth = std::fabs(local.z) > Mathf::kEpsilon ? local.z : Mathf::kEpsilon;
    // With a 90° field of view tanHalf is 1. On an 800 × 400 screen, local (2, 1, 2) gives ndc
    // (0.5, 0.5) and so the result (600, 300, 2).
    const float ndcX = local.x / (depth * tanHalf * aspect);
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenWidth, (ndcY + 1.0f) * 0.5f * screenHeight, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
    const auto [width, height] = ScreenSize();
    return WorldToScreenPoint(point, width, height);
}

Camera::Ray Camera::ScreenPointToRay(const Vector3& screenPoint, float screenWidth,
                                     float screenHeight) const {
    const Transform& transform = GetTransform();
    const float tanHalf = std::tan(m_fieldOfView * Mathf::kDeg2Rad * 0.5f);
    const float aspect = screenWidth / screenHeight;
    // The same example backwards: pixel (600, 300) gives ndc (0.5, 0.5) and local (1, 0.5, 1),
    // which points the same way as (2, 1, 2).
    const float ndcX = screenPoint.x / screenWidth * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / screenHeight * 2.0f - 1.0f;
    const Vector3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    const Vector3 direction = transform.Rotation() * local.Normalized();
    // Uses local before normalisation: its z is 1, so scaling by the near distance lands on the
    // flat near plane. The unit direction would fall short of it away from the screen's centre.
    const Vector3 origin = transform.Position() + transform.Rotation() * (local * m_nearClipPlane);
    return {origin, direction};
}

Camera::Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const auto [width, height] = ScreenSize();
    return ScreenPointToRay(screenPoint, width, height);
}

void Camera::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
}

void Camera::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

// The sizes are converted to float here so that the callers' width / height is not an integer
// division.
std::pair<float, float> Camera::ScreenSize() const {
    const RenderSystem& system = GetWorld().System<RenderSystem>();
    return {static_cast<float>(system.ScreenWidth()), static_cast<float>(system.ScreenHeight())};
}

}  // namespace sky
