#include "cameras/PlayerCamera.h"

#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {
constexpr sky::InputId kCameraX = sky::InputId::Of("Camera X");
constexpr sky::InputId kCameraY = sky::InputId::Of("Camera Y");
constexpr sky::InputId kMouseX = sky::InputId::Of("Mouse X");
constexpr sky::InputId kMouseY = sky::InputId::Of("Mouse Y");
constexpr float kInputStep = 0.02f;       ///< the orbit gains are tuned per 0.02 s of stick deflection
constexpr float kShiftSmoothTime = 0.1f;  ///< easing of the look-at shift, s
constexpr float kDistanceSmoothTime = 0.2f;
constexpr float kMetresPerPitchUp = 30.0f;  ///< looking up by this many degrees brings the camera 1 m closer
constexpr float kSwayAmplitude = 0.01f;     ///< the sway's triangle wave spans this much per m/s, degrees
constexpr float kNearOffset = 0.1f;         ///< the camera sits this far ahead of its orbit point, m
}  // namespace

void PlayerCamera::Describe(sky::TypeBuilder<PlayerCamera>& t) {
    t.Field("target", &PlayerCamera::target);
    t.Field("lineOfSightMask", &PlayerCamera::lineOfSightMask);
    t.Field("smoothTime", &PlayerCamera::smoothTime);
    t.Field("smoothRotate", &PlayerCamera::smoothRotate);
    t.Field("xSpeed", &PlayerCamera::xSpeed);
    t.Field("ySpeed", &PlayerCamera::ySpeed);
    t.Field("yMinLimit", &PlayerCamera::yMinLimit);
    t.Field("yMaxLimit", &PlayerCamera::yMaxLimit);
    t.Field("cameraDistance", &PlayerCamera::cameraDistance);
    t.Field("targetOffset", &PlayerCamera::targetOffset);
    t.Field("visibleMouseCursor", &PlayerCamera::visibleMouseCursor);
    t.Field("x", &PlayerCamera::x);
    t.Field("y", &PlayerCamera::y);
    t.Field("z", &PlayerCamera::z);
    t.Field("distance", &PlayerCamera::distance);
    t.Field("xSmooth", &PlayerCamera::xSmooth);
    t.Field("ySmooth", &PlayerCamera::ySmooth);
}

void PlayerCamera::Start() {
    m_input = &GetWorld().System<sky::InputSystem>();
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
    m_input->SetCursorVisible(visibleMouseCursor);
    const sky::Vector3 euler = GetTransform().EulerAngles();
    x = euler.y;
    y = euler.x;
}

void PlayerCamera::LateUpdate() {
    const sky::Time& time = GetWorld().GetTime();
    sky::Transform* followed = target.Get();
    if (!followed || time.timeScale == 0.0f)
        return;
    const float dt = time.DeltaTime();

    // Orbit input, pitch limits and the distance.
    float dx = 0.0f;
    float dy = 0.0f;
    if (ReadLookInput(dx, dy))
        SteerAndEase(dx, dy, dt);
    ClampPitch();
    distance = sky::Mathf::SmoothDamp(
        distance, cameraDistance + sky::Mathf::Clamp(y / kMetresPerPitchUp, -100.0f, 0.0f), distanceVelocity,
        kDistanceSmoothTime, dt);

    // Eased orbit angles with the speed sway.
    const float sway = Sway();
    xSmooth = sky::Mathf::SmoothDamp(xSmooth, x + sway, xVelocity, smoothTime, dt);
    ySmooth = sky::Mathf::SmoothDamp(ySmooth, y + sway, yVelocity, smoothTime, dt);
    zSmooth = sky::Mathf::SmoothDamp(zSmooth, sway, zVelocity, smoothTime, dt);
    rotation = sky::Quaternion::Euler(ySmooth, xSmooth, zSmooth);

    // The look-at point drifts with the stick and settles back.
    sky::Transform& camera = GetTransform();
    const sky::Vector3 shift =
        camera.Right() * sky::Mathf::Clamp(xSmooth2, -0.4f, 0.4f) +
        sky::Vector3(0.0f, targetOffset.y - sky::Mathf::Clamp(ySmooth2, -0.2f, 0.2f), 0.0f);
    targetPos = sky::Vector3::SmoothDamp(targetPos, shift, posVelocity, smoothRotate, dt);

    // Place the camera behind the look-at point, pulled in by whatever blocks the view.
    const sky::Vector3 back = rotation * sky::Vector3::Back();
    const sky::Vector3 lookAt = followed->Position() + targetPos;
    const sky::Vector3 side = rotation * sky::Vector3::Right() * targetOffset.x;
    const sky::Vector3 ahead = rotation * sky::Vector3::Forward() * kNearOffset;
    camera.SetPositionAndRotation(lookAt + side + ahead + back * UsableDistance(lookAt, back), rotation);
}

bool PlayerCamera::ReadLookInput(float& dx, float& dy) const {
    switch (GameControl::CurrentMode()) {
        case ControlMode::touch:
            dx = m_input->OnScreen().GetAxis(kCameraX);
            dy = m_input->OnScreen().GetAxis(kCameraY);
            return true;
        case ControlMode::simple:
            dx = m_input->GetAxis(kMouseX);
            dy = m_input->GetAxis(kMouseY);
            return true;
    }
    return false;
}

void PlayerCamera::SteerAndEase(float dx, float dy, float dt) {
    x += dx * xSpeed * kInputStep;
    y -= dy * ySpeed * kInputStep;
    xSmooth2 = sky::Mathf::SmoothDamp(xSmooth2, dx / 5.0f, xSmooth2Velocity, kShiftSmoothTime, dt);
    ySmooth2 = sky::Mathf::SmoothDamp(ySmooth2, dy / 5.0f, ySmooth2Velocity, kShiftSmoothTime, dt);
}

void PlayerCamera::ClampPitch() {
    if (y < -360.0f)
        y += 360.0f;
    if (y > 360.0f)
        y -= 360.0f;
    y = sky::Mathf::Clamp(y, yMinLimit, yMaxLimit);
}

float PlayerCamera::Sway() {
    if (m_bodyOwner != target) {
        m_bodyOwner = target;
        m_targetBody = target ? target->GetComponent<sky::Rigidbody>() : nullptr;
    }
    const sky::Rigidbody* body = m_targetBody.Get();
    if (!body)
        return 0.0f;
    const float wave =
        sky::Mathf::PingPong(static_cast<float>(GetWorld().GetTime().time) * kSwayAmplitude, kSwayAmplitude) -
        kSwayAmplitude * 0.5f;
    return wave * body->Velocity().Magnitude();
}

float PlayerCamera::UsableDistance(const sky::Vector3& lookAt, const sky::Vector3& back) const {
    if (lineOfSightMask == sky::LayerMask::None())
        return distance;
    sky::RaycastHit hit;
    if (m_physics->Raycast(lookAt, back, hit, distance, lineOfSightMask))
        return hit.distance;
    return distance;
}

}  // namespace skyline
