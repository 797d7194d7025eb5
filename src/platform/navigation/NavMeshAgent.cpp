/*
 * Ties a scene object to one numbered slot in a shared crowd simulation. The agent keeps its own
 * tuning values and copies them into the crowd when it is placed and again after each setter.
 * While it has no slot, queries fall back to its own position, zero or false, and commands do
 * nothing or return false. Around a crowd step, BeforeCrowdUpdate feeds outside movement in and
 * AfterCrowdUpdate writes the simulated position and heading back; both use the crowd pointer
 * unchecked, so they need an agent that Place has put on the mesh.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Below this speed the agent keeps its heading instead of turning toward jitter.
constexpr float kTurnMinSpeed = 0.1f;

// Zero fails here but passes NotNegative; NaN fails both, since comparisons with it are false.
bool Positive(float v) {
    return v > 0.0f;
}
bool NotNegative(float v) {
    return v >= 0.0f;
}

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::m_speed, NotNegative, "a speed >= 0 (m/s)");
    t.Field("angularSpeed", &NavMeshAgent::m_angularSpeed, NotNegative, "a turn rate >= 0 (degrees/s)");
    t.Field("acceleration", &NavMeshAgent::m_acceleration, Positive, "an acceleration > 0 (m/s²)");
    t.Field("stoppingDistance", &NavMeshAgent::m_stoppingDistance, NotNegative, "a distance >= 0 (m)");
    t.Field("radius", &NavMeshAgent::m_radius, Positive, "a radius > 0 (m)");
    t.Field("height", &NavMeshAgent::m_height, Positive, "a height > 0 (m)");
    t.Field("updatePosition", &NavMeshAgent::m_updatePosition);
    t.Field("updateRotation", &NavMeshAgent::m_updateRotation);
    t.Operation("ResetPath", &NavMeshAgent::ResetPath);
}

// An agent that starts switched off (an enemy not yet woken) still needs the scene's mesh when it wakes, and
// the mesh is built when the scene has loaded only if the system exists by then.
void NavMeshAgent::Awake() {
    GetWorld().System<NavigationSystem>();
}

void NavMeshAgent::OnEnable() {
    GetWorld().System<NavigationSystem>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    GetWorld().System<NavigationSystem>().RemoveAgent(*this);
}

// Leaves `steers` at its default of true, so an agent placed from here steers itself instead of
// being a passive obstacle.
CrowdAgentParams NavMeshAgent::Params() const {
    CrowdAgentParams params;
    params.radius = m_radius;
    params.height = m_height;
    params.speed = m_speed;
    params.acceleration = m_acceleration;
    params.stoppingDistance = m_stoppingDistance;
    params.stopped = m_stopped;
    return params;
}

// Without a slot nothing is lost: the members keep the new values and Place passes them on through
// Params().
void NavMeshAgent::PushParams() {
    if (IsOnNavMesh())
        m_crowd->SetParams(m_crowdId, Params());
}

void NavMeshAgent::Place(NavCrowd& crowd) {
    m_lastPosition = GetTransform().Position();
    m_crowdId = crowd.Add(m_lastPosition, Params());
    // A full crowd or a distant mesh gives −1, and the pointer then stays null so that later calls
    // take their off-mesh branch.
    m_crowd = m_crowdId >= 0 ? &crowd : nullptr;
    if (!IsOnNavMesh()) {
        Log::Warning(Concat("navigation: agent ", GetGameObject().Path(), " at (", m_lastPosition.x, ", ",
                            m_lastPosition.y, ", ", m_lastPosition.z,
                            ") is not near the navigation mesh (or the crowd is full); it stays put"));
    }
}

// Works for an agent that was never placed too. The tuning and the stopped flag survive for the
// next Place.
void NavMeshAgent::Unplace() {
    if (IsOnNavMesh())
        m_crowd->Remove(m_crowdId);
    m_crowd = nullptr;
    m_crowdId = -1;
}

// Does not lift SetStopped(true): a stopped agent takes the new path but stays braked until
// SetStopped(false).
bool NavMeshAgent::SetDestination(const Vector3& destination) {
    return IsOnNavMesh() && m_crowd->SetDestination(m_crowdId, destination);
}

void NavMeshAgent::ResetPath() {
    if (IsOnNavMesh())
        m_crowd->ClearDestination(m_crowdId);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!IsOnNavMesh() || !m_crowd->Warp(m_crowdId, position))
        return false;
    // Moving the baseline along keeps the jump out of the next measured velocity; a 10 m warp over
    // a 0.02 s step would otherwise read as 500 m/s.
    m_lastPosition = m_crowd->Position(m_crowdId);
    GetTransform().SetPosition(m_lastPosition);
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    return IsOnNavMesh() && m_crowd->HasDestination(m_crowdId) ? m_crowd->Destination(m_crowdId)
                                                               : GetTransform().Position();
}
Vector3 NavMeshAgent::PathEnd() const {
    return IsOnNavMesh() && m_crowd->HasPath(m_crowdId) ? m_crowd->PathEnd(m_crowdId) : GetTransform().Position();
}
Vector3 NavMeshAgent::Velocity() const {
    return IsOnNavMesh() ? m_crowd->Velocity(m_crowdId) : Vector3::Zero();
}
Vector3 NavMeshAgent::DesiredVelocity() const {
    return IsOnNavMesh() ? m_crowd->DesiredVelocity(m_crowdId) : Vector3::Zero();
}
// 0 also means no path or no slot, so on its own it does not prove arrival.
float NavMeshAgent::RemainingDistance() const {
    return IsOnNavMesh() ? m_crowd->RemainingDistance(m_crowdId) : 0.0f;
}
bool NavMeshAgent::HasPath() const {
    return IsOnNavMesh() && m_crowd->HasPath(m_crowdId);
}
bool NavMeshAgent::PathPending() const {
    return IsOnNavMesh() && m_crowd->PathPending(m_crowdId);
}

void NavMeshAgent::SetStopped(bool stopped) {
    m_stopped = stopped;
    PushParams();
}
void NavMeshAgent::SetSpeed(float speed) {
    // With the constant as first argument, std::max turns NaN into 0 as well as negative values.
    m_speed = std::max(0.0f, speed);
    PushParams();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    m_acceleration = std::max(Mathf::kEpsilon, acceleration);
    PushParams();
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    m_stoppingDistance = std::max(0.0f, distance);
    PushParams();
}
void NavMeshAgent::SetRadius(float radius) {
    m_radius = std::max(Mathf::kEpsilon, radius);
    PushParams();
}
void NavMeshAgent::SetHeight(float height) {
    m_height = std::max(Mathf::kEpsilon, height);
    PushParams();
}

void NavMeshAgent::BeforeCrowdUpdate(float deltaTime) {
    if (m_updatePosition)
        return;
    // Something else moves the object (root motion, physics): the agent starts from where it really is.
    const Vector3 position = GetTransform().Position();
    // Velocity is the distance moved since the last baseline over the step, so deltaTime must be
    // above 0: 0.1 m in 0.02 s gives 5 m/s.
    m_crowd->Follow(m_crowdId, position, (position - m_lastPosition) / deltaTime);
    m_lastPosition = position;
}

void NavMeshAgent::AfterCrowdUpdate(float deltaTime) {
    Transform& transform = GetTransform();
    if (m_updatePosition) {
        m_lastPosition = m_crowd->Position(m_crowdId);
        transform.SetPosition(m_lastPosition);
    }
    if (!m_updateRotation)
        return;
    const Vector3 velocity = m_crowd->Velocity(m_crowdId);
    // Height is dropped so that the agent stays upright on slopes; purely vertical motion gives a
    // zero heading, which the speed test below stops before LookRotation.
    const Vector3 heading{velocity.x, 0.0f, velocity.z};
    if (heading.Magnitude() < kTurnMinSpeed)
        return;
    // The turn is capped per step: 120 degrees/s over 0.02 s allows at most 2.4 degrees.
    transform.SetRotation(Quaternion::RotateTowards(transform.Rotation(), Quaternion::LookRotation(heading),
                                                    m_angularSpeed * deltaTime));
}

}  // namespace sky
