#pragma once
// Walks its object over the navigation mesh: give it a destination and it plans a path, steers round other
// agents and obstacles, brakes to a stop at the stopping distance and turns the object toward its motion.
// Disabling it stops it where it stands (the path is dropped); enabling it again puts it back on the mesh at
// the object's position. The object's origin is taken to be at its feet.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

class NavCrowd;
struct CrowdAgentParams;

class NavMeshAgent : public Behaviour {
    SKY_COMPONENT(NavMeshAgent, Behaviour)

public:
    static void Describe(TypeBuilder<NavMeshAgent>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Walks to the mesh point nearest `destination`; false (and nothing changes) while the agent is disabled
    /// or off the mesh, or when no mesh is near the destination.
    bool SetDestination(const Vector3& destination);
    /// Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    /// Moves object and agent at once to the mesh point nearest `position`, dropping the path; false off
    /// mesh.
    bool Warp(const Vector3& position);

    /// The destination as placed on the mesh (the object's position without one).
    Vector3 Destination() const;
    /// Where the path ends: the destination, or the reachable point nearest it when it cannot be reached (the
    /// object's position without a path).
    Vector3 PathEnd() const;
    /// Actual velocity, metres per second (zero while not on the mesh).
    Vector3 Velocity() const;
    /// The velocity the agent wants along its path, avoidance included.
    Vector3 DesiredVelocity() const;
    /// Path length left to the destination, metres (0 without one).
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    /// Enabled and standing on a mesh.
    bool IsOnNavMesh() const { return m_crowdId >= 0; }

    bool IsStopped() const { return m_stopped; }
    /// A stopped agent brakes to a halt but keeps its path; clearing it walks on.
    void SetStopped(bool stopped);
    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Whether the agent moves the object (false: root motion or physics move it and the agent follows).
    bool UpdatePosition() const { return m_updatePosition; }
    void SetUpdatePosition(bool update) { m_updatePosition = update; }
    /// Whether the agent turns the object toward its motion.
    bool UpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool update) { m_updateRotation = update; }

private:
    friend class NavigationSystem;
    CrowdAgentParams Params() const;
    void PushParams();
    void Place(NavCrowd& crowd);
    void Unplace();
    void BeforeCrowdUpdate(float deltaTime);
    void AfterCrowdUpdate(float deltaTime);

    float m_speed = 3.5f;             ///< top speed, metres per second
    float m_angularSpeed = 360.0f;    ///< turn rate toward the motion, degrees per second
    float m_acceleration = 8.0f;      ///< metres per second²
    float m_stoppingDistance = 0.0f;  ///< metres of path left at which the agent has arrived
    float m_radius = 0.4f;            ///< metres, for avoidance
    float m_height = 1.8f;            ///< metres
    bool m_updatePosition = true;
    bool m_updateRotation = true;
    bool m_stopped = false;

    NavCrowd* m_crowd = nullptr;  ///< the system's crowd while placed (the system outlives its agents' slots)
    int m_crowdId = -1;
    Vector3 m_lastPosition;
};

}  // namespace sky
