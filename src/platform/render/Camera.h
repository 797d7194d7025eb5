#pragma once
// A view into the scene. Every enabled camera draws, in order of depth (lowest first, so higher depths draw
// on top). The camera looks along its transform's forward (+z) with +y up; the renderer converts to OpenGL's
// axes only inside ViewMatrix. Screen points are in pixels from the bottom-left corner of the window.

#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <typename T>
class TypeBuilder;

/// What a camera does to the picture before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> kValues[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"}};
};

class Camera : public Behaviour {
    SKY_COMPONENT(Camera, Behaviour)

public:
    /// A half line in world space: from origin along a unit direction.
    struct Ray {
        Vector3 origin;
        Vector3 direction;
        /// The point `distance` metres along the ray.
        Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    static void Describe(TypeBuilder<Camera>& t);

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* Main(const World& world);

    /// Vertical field of view, degrees (1, 179).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f); }
    /// Distance to the near clip plane, metres (> 0).
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float metres) { m_nearClipPlane = metres; }
    /// Distance to the far clip plane, metres (> near).
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float metres) { m_farClipPlane = metres; }
    /// Drawing order among cameras: lower first.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    /// The clear colour for SolidColor.
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }

    /// World space to OpenGL eye space (x right, y up, looking down −z).
    Matrix4x4 ViewMatrix() const;
    /// Eye space to clip space for a picture of the given width / height.
    Matrix4x4 ProjectionMatrix(float aspect) const;

    /// Pixel x, y (from bottom-left) and the distance in front of the camera (metres along its forward) of a
    /// world point, for a screen of the given size; the current screen when no size is given.
    Vector3 WorldToScreenPoint(const Vector3& point, float screenWidth, float screenHeight) const;
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    /// The ray from the near plane through a pixel (x, y from bottom-left; z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint, float screenWidth, float screenHeight) const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The current screen size in pixels (the window's drawable size, or the configured size headless).
    std::pair<float, float> ScreenSize() const;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    float m_depth = 0.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace sky
