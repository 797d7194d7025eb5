/*
 * Places a camera on an orbit around a followed transform. Start looks up the input and physics
 * systems, and LateUpdate does nothing until it has. Each running frame reads the look axes, moves
 * the pivot, then sets the camera behind it. That order matters, since the sight-line ray starts
 * at the new pivot and uses the new angles.
 */
#include "platform/camera/FreeLookRig.h"

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {
constexpr float kNearestDistance = 0.3f;  ///< the camera never comes closer to its look-at point, m
constexpr float kWallGap = 0.2f;          ///< kept between the camera and what blocks its view, m

/// 0 → 1 with zero slope at both ends.
float SmoothStep01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// Only distance and switchTime carry a range check here; an inverted pair of pitch limits is
// accepted and put in order by Start.
void FreeLookRig::Describe(TypeBuilder<FreeLookRig>& t) {
    t.Field("follow", &FreeLookRig::m_follow);
    t.Field("offset", &FreeLookRig::m_offset);
    t.Field(
        "distance", &FreeLookRig::m_distance, [](float d) { return d > 0.0f; }, "a distance above 0 m");
    t.Field("yaw", &FreeLookRig::m_yaw);
    t.Field("pitch", &FreeLookRig::m_pitch);
    t.Field("minPitch", &FreeLookRig::m_minPitch);
    t.Field("maxPitch", &FreeLookRig::m_maxPitch);
    t.Field("lookSpeed", &FreeLookRig::m_lookSpeed);
    t.Field("xAxis", &FreeLookRig::m_xAxis);
    t.Field("yAxis", &FreeLookRig::m_yAxis);
    t.Field(
        "switchTime", &FreeLookRig::m_switchTime, [](float s) { return s >= 0.0f; }, "0 s or more");
    t.Field("lineOfSightMask", &FreeLookRig::m_lineOfSightMask);
}

void FreeLookRig::Start() {
    m_input = &GetWorld().System<InputSystem>();
    m_physics = &GetWorld().System<PhysicsWorld>();
    m_xAxisId = InputSystem::AxisId(m_xAxis);
    m_yAxisId = InputSystem::AxisId(m_yAxis);
    // Marks the ease as finished, so the first target is taken at once instead of being glided to.
    m_switchElapsed = m_switchTime;
    if (m_minPitch > m_maxPitch)
        std::swap(m_minPitch, m_maxPitch);
}

void FreeLookRig::SetFollow(Transform* target) {
    if (target == m_follow.Get())
        return;
    m_follow = target;
    // Easing starts from the current pivot, so a switch made halfway through another continues
    // without a jump. Before the first pivot exists there is nothing to ease from, and the elapsed
    // time is set to the end.
    m_switchFrom = m_pivot;
    m_switchElapsed = m_hasPivot ? 0.0f : m_switchTime;
}

Vector3 FreeLookRig::TargetPivot(const Transform& target) const {
    return target.Position() + m_offset;
}

void FreeLookRig::LateUpdate() {
    const Time& time = GetWorld().GetTime();
    const Transform* target = m_follow.Get();
    if (!target || time.timeScale == 0.0f || !m_input)
        return;
    const float dt = time.unscaledDeltaTime;
    ReadLook(dt);

    // The orbit centre: on the target, or on the way to it after a switch.
    const Vector3 wanted = TargetPivot(*target);
    if (!m_hasPivot) {
        m_pivot = wanted;
        m_hasPivot = true;
    } else if (m_switchElapsed < m_switchTime) {
        m_switchElapsed += dt;
        // This branch runs only when switchTime is above zero, so the division is valid. The
        // target end is recomputed each frame, so the ease follows a moving target; a quarter of
        // the way through time, the pivot has covered about 0.16 of the gap.
        m_pivot = Vector3::Lerp(m_switchFrom, wanted, SmoothStep01(m_switchElapsed / m_switchTime));
    } else {
        m_pivot = wanted;
    }

    const Quaternion rotation = Quaternion::Euler(m_pitch, m_yaw, 0.0f);
    Transform& camera = GetTransform();
    camera.SetPositionAndRotation(m_pivot - rotation * Vector3::Forward() * ClearDistance(), rotation);
}

void FreeLookRig::ReadLook(float dt) {
    // Wrapping keeps yaw within one turn: 350 degrees plus 20 becomes 10.
    m_yaw = Mathf::Repeat(m_yaw + m_input->GetAxis(m_xAxisId) * m_lookSpeed * dt, 360.0f);
    m_pitch = Mathf::Clamp(m_pitch - m_input->GetAxis(m_yAxisId) * m_lookSpeed * dt, m_minPitch, m_maxPitch);
}

float FreeLookRig::ClearDistance() const {
    if (m_lineOfSightMask == LayerMask::None())
        return m_distance;
    const Vector3 back = Quaternion::Euler(m_pitch, m_yaw, 0.0f) * Vector3::Back();
    RaycastHit hit;
    if (!m_physics->Raycast(m_pivot, back, hit, m_distance, m_lineOfSightMask, QueryTriggers::Ignore))
        return m_distance;
    // A hit at 2.5 m puts the camera at 2.3 m; one at 0.4 m would give 0.2 and is raised to 0.3.
    return Mathf::Clamp(hit.distance - kWallGap, kNearestDistance, m_distance);
}

}  // namespace sky
