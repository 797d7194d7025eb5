#pragma once
// Agents walking one navigation mesh together (Detour's crowd): paths, steering, avoidance of each other
// (sampled more coarsely as the crowd grows), braking to a stop at a stopping distance. Agents are numbered
// slots; a slot is free again after Remove.
// Pure library: NavigationSystem ties the slots to scene components.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Vector3.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sky {

class NavMesh;

/// How one agent moves.
struct CrowdAgentParams {
    float radius = 0.4f;            ///< body radius for avoidance, metres [> 0, <= the crowd's maximum]
    float height = 1.8f;            ///< body height, metres [> 0]
    float speed = 3.5f;             ///< top speed, metres per second [>= 0]
    float acceleration = 8.0f;      ///< speed change per second, metres per second² [> 0]
    float stoppingDistance = 0.0f;  ///< path length left at which the agent has arrived, metres [>= 0]
    bool stopped = false;           ///< brakes to a halt while keeping its path
    bool steers = true;             ///< false: an obstacle that others avoid but that never steers itself
};

class NavCrowd {
public:
    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Sets up a crowd of up to `maxAgents` on `mesh` (which must outlive it); false with a message on
    /// failure.
    bool Init(const NavMesh& mesh, int maxAgents, float maxAgentRadius, std::string& error);

    /// A new agent on the mesh point nearest to `position`; −1 when no mesh is near or the crowd is full.
    int Add(const Vector3& position, const CrowdAgentParams& params);
    void Remove(int id);
    void SetParams(int id, const CrowdAgentParams& params);
    const CrowdAgentParams& Params(int id) const { return SlotOf(id).params; }

    /// Starts walking to the mesh point nearest `destination`; false when no mesh is near it.
    bool SetDestination(int id, const Vector3& destination);
    /// Forgets the destination; the agent brakes to a halt.
    void ClearDestination(int id);
    /// Moves the agent at once to the mesh point nearest `position`, dropping its path; false off the mesh.
    bool Warp(int id, const Vector3& position);
    /// Moves the agent to `position` as its owner moved it (root motion, physics), keeping its path.
    void Follow(int id, const Vector3& position, const Vector3& velocity);

    /// Advances every agent by `deltaTime` seconds.
    void Update(float deltaTime);

    /// Where the agent stands on the mesh.
    Vector3 Position(int id) const;
    /// Its actual velocity, metres per second.
    Vector3 Velocity(int id) const;
    /// The velocity it wants along its path, with avoidance of the others.
    Vector3 DesiredVelocity(int id) const;
    /// The destination as placed on the mesh (valid while HasDestination).
    Vector3 Destination(int id) const;
    bool HasDestination(int id) const { return SlotOf(id).hasDestination; }
    /// Length of the path still ahead (the straight line for any part not yet planned), metres; 0 without
    /// one.
    float RemainingDistance(int id) const;
    /// A path is planned (possibly in part, while the rest is being searched).
    bool HasPath(int id) const;
    /// The full path is still being searched.
    bool PathPending(int id) const;

    /// The mesh point nearest `position` within the placement reach; false when there is none.
    bool NearestPoint(const Vector3& position, Vector3& out) const;
    /// The mesh point nearest `position` within a box of these half extents (metres) round it.
    bool NearestPoint(const Vector3& position, const Vector3& halfExtents, Vector3& out) const;
    /// The corners of the straight path from `from` to `to` (both placed on the mesh), ending at `to` or at
    /// the reachable point nearest it; false when either end is off the mesh.
    bool FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;
    /// Where the planned path ends: the destination, or, when the destination cannot be reached, the
    /// reachable point nearest to it (valid while HasPath).
    Vector3 PathEnd(int id) const;

private:
    struct Slot {
        CrowdAgentParams params;
        bool hasDestination = false;
        Vector3 destination;
        float appliedSpeed = -1.0f;  ///< the top speed last given to Detour (braking lowers it)
        bool inUse = false;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    /// The slot of an agent id (one that Add returned and Remove has not freed).
    const Slot& SlotOf(int id) const {
        SKY_ASSERT(id >= 0 && static_cast<size_t>(id) < m_slots.size(), "an agent id Add returned");
        return m_slots[static_cast<size_t>(id)];
    }
    Slot& SlotOf(int id) { return const_cast<Slot&>(std::as_const(*this).SlotOf(id)); }
    bool FindNearest(const Vector3& position, unsigned int& ref, Vector3& out) const;
    bool FindNearest(const Vector3& position, const float* halfExtents, unsigned int& ref, Vector3& out) const;
    void ApplyParams(int id, float speed);
    /// Steering gets coarser as the crowd grows (see kAvoidanceLevels).
    void ApplyAvoidanceLevel();
    void ApplyBraking();
    const dtQueryFilter& Filter() const;

    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
    std::vector<Slot> m_slots;
    int m_steering = 0;        ///< agents in use that steer (obstacles do not)
    int m_avoidanceLevel = 0;  ///< the avoidance parameter slot every agent uses
};

}  // namespace sky
