#include "cameras/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MannequinRenderer.h"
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
constexpr float kSightRadius = 0.2f;  ///< the view is tested with a sphere this wide: the camera's near box fits
constexpr float kSightMargin = 0.05f;  ///< the look-at point stops this far short of a ceiling, m
constexpr float kBodyLift = 0.4f;      ///< the hero's body is clear this far up his own up axis, m
constexpr float kClearMargin = 0.15f;  ///< a pulled-in camera eases out once the view is this much longer, m
constexpr float kEaseOutTime = 0.35f;  ///< smooth time of the camera easing back out, s
constexpr float kFadeStart = 1.0f;     ///< the hero starts to fade when the camera is this close to his body, m
constexpr float kFadeGone = 0.4f;      ///< ... and is gone at this distance, m
constexpr float kBodyMiddle = 0.9f;    ///< the middle of the hero's body above his feet, m
constexpr float kFullTurn = 360.0f;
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
    WrapYaw();
    if (!m_settled)
        Settle();
    distance = sky::Mathf::SmoothDamp(distance, RestingDistance(), distanceVelocity, kDistanceSmoothTime, dt);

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
    const sky::Vector3 lookAt = ClearLookAt(*followed, targetPos);
    const sky::Vector3 side = rotation * sky::Vector3::Right() * targetOffset.x;
    const sky::Vector3 ahead = rotation * sky::Vector3::Forward() * kNearOffset;
    const sky::Vector3 position = lookAt + side + ahead + back * UsableDistance(lookAt, back, dt);
    camera.SetPositionAndRotation(position, rotation);
    FadeTarget(*followed, position);
}

float PlayerCamera::RestingDistance() const {
    return cameraDistance + sky::Mathf::Clamp(y / kMetresPerPitchUp, -100.0f, 0.0f);
}

void PlayerCamera::Settle() {
    m_settled = true;
    xSmooth = x;
    ySmooth = y;
    zSmooth = 0.0f;
    xVelocity = yVelocity = zVelocity = distanceVelocity = 0.0f;
    distance = RestingDistance();
    targetPos = {0.0f, targetOffset.y, 0.0f};
    posVelocity = sky::Vector3::Zero();
    m_sightDistance = distance;
}

void PlayerCamera::WrapYaw() {
    const float turns = std::floor(x / kFullTurn);
    if (turns == 0.0f)
        return;
    x -= turns * kFullTurn;
    xSmooth -= turns * kFullTurn;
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

sky::Vector3 PlayerCamera::ClearLookAt(const sky::Transform& followed, const sky::Vector3& offset) const {
    const sky::Vector3 wanted = followed.Position() + offset;
    if (lineOfSightMask == sky::LayerMask::None())
        return wanted;
    // From the middle of the hero's body (clear of the surface he stands or crawls on) toward the wanted
    // point: a low ceiling in between stops the look-at point under it.
    const sky::Vector3 body = followed.Position() + followed.Up() * kBodyLift;
    const sky::Vector3 toWanted = wanted - body;
    const float length = toWanted.Magnitude();
    if (length < 1e-4f)
        return wanted;
    const sky::Vector3 direction = toWanted / length;
    sky::RaycastHit hit;
    if (!m_physics->SphereCast(body, kSightRadius, direction, hit, length, lineOfSightMask,
                               sky::QueryTriggers::Ignore))
        return wanted;
    return body + direction * std::max(hit.distance - kSightMargin, 0.0f);
}

float PlayerCamera::UsableDistance(const sky::Vector3& lookAt, const sky::Vector3& back, float dt) {
    float clear = distance;
    sky::RaycastHit hit;
    if (lineOfSightMask != sky::LayerMask::None() &&
        m_physics->SphereCast(lookAt, kSightRadius, back, hit, distance, lineOfSightMask,
                              sky::QueryTriggers::Ignore)) {
        clear = hit.distance;
    }
    if (clear < m_sightDistance) {
        // In at once: the view must never pass through a wall.
        m_sightDistance = clear;
        m_sightVelocity = 0.0f;
        m_pulledIn = true;
    } else if (m_pulledIn && clear > m_sightDistance + kClearMargin) {
        m_sightDistance = sky::Mathf::SmoothDamp(m_sightDistance, clear, m_sightVelocity, kEaseOutTime, dt);
        if (m_sightDistance >= clear - 1e-3f)
            m_pulledIn = false;
    } else if (!m_pulledIn) {
        m_sightDistance = clear;
    }
    return m_sightDistance;
}

void PlayerCamera::FadeTarget(const sky::Transform& followed, const sky::Vector3& cameraPosition) {
    if (m_lookOwner != target) {
        m_lookOwner = target;
        m_targetLook = followed.GetComponent<sky::MannequinRenderer>();
    }
    sky::MannequinRenderer* look = m_targetLook.Get();
    if (!look)
        return;
    const float gap = sky::Vector3::Distance(cameraPosition, followed.Position() + followed.Up() * kBodyMiddle);
    look->SetOpacity(sky::Mathf::Clamp((gap - kFadeGone) / (kFadeStart - kFadeGone), 0.0f, 1.0f));
}

}  // namespace skyline
