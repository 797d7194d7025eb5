#include "vehicles/AIVehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Mathf.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

// Deceleration the driver plans its stops with, m/s² (well inside what the brakes give).
constexpr float kPlannedDeceleration = 4.0f;
// Distance to a waypoint at which the driver heads for the next one, metres.
constexpr float kWaypointReach = 2.0f;
// Within this distance of a corner the driver slows for it, metres.
constexpr float kCornerApproach = 18.0f;
// Height above the vehicle's origin at which it looks for obstacles, metres (bonnet height).
constexpr float kLookHeight = 0.8f;
// Throttle per m/s of speed error.
constexpr float kSpeedGain = 0.5f;
// Frames between two looks ahead: at city speed a car makes under a metre in between, well inside the margin
// it keeps, and the sweeps of many cars spread over the frames.
constexpr int kLookInterval = 4;

constexpr DriveInput kParked{0.0f, 0.0f, true};

}  // namespace

void AIVehicle::Describe(sky::TypeBuilder<AIVehicle>& t) {
    using A = AIVehicle;
    t.Field("vehicleStatus", &A::vehicleStatus);
    t.Field("waypoints", &A::waypoints);
    t.Field("cruiseSpeed", &A::cruiseSpeed);
    t.Field("cornerSpeed", &A::cornerSpeed);
    t.Field("lookAhead", &A::lookAhead, [](float d) { return d > 0.0f; }, "a distance > 0 (m)");
    t.Field("stoppingDistance", &A::stoppingDistance);
    t.Field("laneHalfWidth", &A::laneHalfWidth, [](float w) { return w > 0.0f; }, "a half width > 0 (m)");
    t.Field("steerGain", &A::steerGain);
    t.Field("frontOffset", &A::frontOffset);
    t.Field("obstacleLayers", &A::obstacleLayers);
}

void AIVehicle::Awake() {
    m_control = GetComponent<VehicleControl>();
    // Drivers created together look ahead on different frames. The phase comes from where the car starts, so
    // a run replays the same whatever ran before it in the process.
    const sky::Vector3 start = GetTransform().Position();
    const long cell = std::lround(std::floor(start.x / 3.0f) + std::floor(start.z / 3.0f) * 7.0f);
    m_lookCountdown = 1 + static_cast<int>(((cell % kLookInterval) + kLookInterval) % kLookInterval);
    if (waypoints.size() >= 2)
        SetLoop(waypoints);
}

void AIVehicle::SetLoop(std::vector<sky::Vector3> points) {
    waypoints = std::move(points);
    m_next = 0;
    float nearest = std::numeric_limits<float>::max();
    const sky::Vector3 position = GetTransform().Position();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const float distance = sky::Vector3::Distance(waypoints[i], position);
        if (distance < nearest) {
            nearest = distance;
            m_next = i;
        }
    }
    // Head for the point after the nearest one when the nearest lies behind.
    if (!waypoints.empty()) {
        const sky::Vector3 toNearest = waypoints[m_next] - position;
        if (sky::Vector3::Dot(toNearest, GetTransform().Forward()) < 0.0f)
            m_next = (m_next + 1) % waypoints.size();
    }
}

void AIVehicle::Update() {
    VehicleControl* control = m_control.Get();
    if (!control)
        return;
    control->SetEngineRunning(vehicleStatus != VehicleStatus::EmptyOff);
    control->SetRollingNoise(vehicleStatus == VehicleStatus::Player);
    switch (vehicleStatus) {
        case VehicleStatus::Player:
            control->SetInput(GameControl::PlayerDriveInput(GetWorld().System<sky::InputSystem>()));
            break;
        case VehicleStatus::AI:
            if (waypoints.size() >= 2) {
                const sky::Transform& transform = GetTransform();
                control->SetInput(DriveLoop(transform.Position(), transform.Forward(), control->ForwardSpeed()));
            } else {
                control->SetInput(kParked);
            }
            break;
        case VehicleStatus::EmptyOn:
        case VehicleStatus::EmptyOff:
            m_blocked = false;
            control->SetInput(kParked);
            break;
    }
}

DriveInput AIVehicle::DriveLoop(const sky::Vector3& position, const sky::Vector3& forward, float speed) {
    AdvanceWaypoints(position);

    // Steering: towards a point a little way along the loop.
    const sky::Vector3 local = GetTransform().InverseTransformDirection(SteeringPoint(position) - position);
    const float headingError = std::atan2(local.x, local.z);
    const float steer = std::clamp(headingError * steerGain, -1.0f, 1.0f);

    // Speed: cruise, slower into a corner, and no faster than lets it stop short of what is ahead.
    float wanted = cruiseSpeed;
    if (sky::Vector3::Distance(position, waypoints[m_next]) < kCornerApproach)
        wanted = sky::Mathf::Lerp(cruiseSpeed, cornerSpeed, CornerSharpness());
    const float range = stoppingDistance + speed * speed / (2.0f * kPlannedDeceleration) + lookAhead;
    if (--m_lookCountdown <= 0) {
        m_lookCountdown = kLookInterval;
        m_gap = ClearRoadAhead(position, forward, range);
    } else {
        m_gap -= std::max(0.0f, speed) * GetWorld().GetTime().DeltaTime();
    }
    const float gap = m_gap;
    m_blocked = gap < stoppingDistance;
    if (gap < range)
        wanted = std::min(wanted, std::sqrt(2.0f * kPlannedDeceleration * std::max(0.0f, gap - stoppingDistance)));

    // Hold still on the hand brake rather than creep (or reverse) at a standstill.
    if (wanted < 0.5f && speed < 1.0f)
        return kParked;
    return {std::clamp((wanted - speed) * kSpeedGain, -1.0f, 1.0f), steer, false};
}

float AIVehicle::ClearRoadAhead(const sky::Vector3& position, const sky::Vector3& forward, float range) const {
    const sky::PhysicsWorld* physics = GetWorld().FindSystem<sky::PhysicsWorld>();
    if (!physics)
        return std::numeric_limits<float>::max();
    // The sweep starts clear of the own bumper; anything already inside it reads as touching (distance 0).
    const sky::Vector3 origin =
        position + forward * (frontOffset + laneHalfWidth) + sky::Vector3::Up() * kLookHeight;
    sky::RaycastHit hit;
    if (!physics->SphereCast(origin, laneHalfWidth, forward, hit, range, obstacleLayers,
                             sky::QueryTriggers::Ignore))
        return std::numeric_limits<float>::max();
    return hit.distance;
}

void AIVehicle::AdvanceWaypoints(const sky::Vector3& position) {
    const size_t count = waypoints.size();
    const sky::Vector3& previous = waypoints[(m_next + count - 1) % count];
    const sky::Vector3& next = waypoints[m_next];
    const sky::Vector3 segment = next - previous;
    const float along = sky::Vector3::Dot(position - previous, segment);
    if (sky::Vector3::Distance(position, next) < kWaypointReach || along >= segment.SqrMagnitude())
        m_next = (m_next + 1) % count;
}

sky::Vector3 AIVehicle::SteeringPoint(const sky::Vector3& position) const {
    const size_t count = waypoints.size();
    sky::Vector3 from = waypoints[(m_next + count - 1) % count];
    const sky::Vector3 segment = waypoints[m_next] - from;
    const float lengthSquared = std::max(segment.SqrMagnitude(), 1e-6f);
    const float t = sky::Mathf::Clamp01(sky::Vector3::Dot(position - from, segment) / lengthSquared);
    from = from + segment * t;
    // Walk lookAhead metres along the loop from the closest point of the current segment.
    float remaining = lookAhead;
    size_t index = m_next;
    for (size_t walked = 0; walked < count; ++walked) {
        const sky::Vector3 leg = waypoints[index] - from;
        const float length = leg.Magnitude();
        if (length >= remaining)
            return from + leg * (remaining / std::max(length, 1e-6f));
        remaining -= length;
        from = waypoints[index];
        index = (index + 1) % count;
    }
    return from;
}

float AIVehicle::CornerSharpness() const {
    const size_t count = waypoints.size();
    const sky::Vector3 in = waypoints[m_next] - waypoints[(m_next + count - 1) % count];
    const sky::Vector3 out = waypoints[(m_next + 1) % count] - waypoints[m_next];
    return sky::Mathf::Clamp01(sky::Vector3::Angle(in, out) / 90.0f);
}

}  // namespace skyline
