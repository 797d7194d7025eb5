#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"

namespace sky {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the navigation module uses 32-bit polygon ids");

namespace {

// Search nodes for placement and surface moves; paths themselves are searched by the crowd's own queue.
constexpr int kQueryNodes = 2048;
// Beyond these multiples of its radius an agent ignores other agents and walls, and stops shortening its
// path.
constexpr float kCollisionRangeRadii = 12.0f;
constexpr float kPathOptimisationRadii = 30.0f;
constexpr float kSeparationWeight = 2.0f;
// A destination that moves less than this keeps its path and only slides its end.
constexpr float kRepathDistance = 0.25f;
// A followed position further than this from where the surface move ended is a jump: the agent is re-placed.
constexpr float kFollowSnapDistance = 0.5f;
constexpr float kSpeedChangeEpsilon = 1e-3f;
// A path query walks at most this many polygons and keeps this many corners (the city's longest street
// crosses about a hundred).
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxPathCorners = 128;
// How far inside its stopping distance a braking agent comes to rest, metres.
constexpr float kArrivalMargin = 0.1f;

// How thoroughly each agent samples velocities to steer clear of the others, by the number of steering
// agents: a few walk with the finest sampling; in a crowd each gets less, and with the others this close
// the coarser choice can hardly be told apart. Levels index Detour's avoidance parameter slots.
struct AvoidanceLevel {
    int upToAgents;  ///< the level holds while at most this many agents steer
    unsigned char divisions, rings, depth;
};
constexpr AvoidanceLevel kAvoidanceLevels[] = {
    {12, 7, 2, 5},
    {24, 7, 2, 3},
    {64, 5, 2, 2},
    {INT32_MAX, 5, 2, 1},
};
static_assert(std::size(kAvoidanceLevels) <= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS);

int AvoidanceLevelFor(int steering) {
    int level = 0;
    while (steering > kAvoidanceLevels[level].upToAgents)
        ++level;
    return level;
}

const float* Raw(const Vector3& v) {
    return &v.x;
}
Vector3 FromRaw(const float* v) {
    return {v[0], v[1], v[2]};
}

dtCrowdAgentParams ToDetour(const CrowdAgentParams& params, float speed, int avoidanceLevel) {
    dtCrowdAgentParams out{};
    out.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceLevel);
    out.radius = params.radius;
    out.height = params.height;
    out.maxAcceleration = params.acceleration;
    out.maxSpeed = speed;
    out.collisionQueryRange = params.radius * kCollisionRangeRadii;
    out.pathOptimizationRange = params.radius * kPathOptimisationRadii;
    // Separation spreads a walking crowd out; near the goal it would hold every agent off its stopping point
    // (it reaches out to the collision range), so braking agents only keep from overlapping.
    const bool braking = speed < params.speed;
    out.separationWeight = params.steers && !braking ? kSeparationWeight : 0.0f;
    out.updateFlags = params.steers ? (DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO)
                                    : 0;
    return out;
}

float HorizontalDistance(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}
void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavCrowd::NavCrowd() = default;
NavCrowd::~NavCrowd() = default;

bool NavCrowd::Init(const NavMesh& mesh, int maxAgents, float maxAgentRadius, std::string& error) {
    m_crowd.reset(dtAllocCrowd());
    m_query.reset(dtAllocNavMeshQuery());
    if (!m_crowd || !m_query || !m_crowd->init(maxAgents, maxAgentRadius, &mesh.Detour()) ||
        dtStatusFailed(m_query->init(&mesh.Detour(), kQueryNodes))) {
        error = Concat("navigation: could not set up a crowd of ", maxAgents, " agents (out of memory)");
        m_crowd.reset();
        return false;
    }
    for (size_t i = 0; i < std::size(kAvoidanceLevels); ++i) {
        dtObstacleAvoidanceParams avoidance = *m_crowd->getObstacleAvoidanceParams(static_cast<int>(i));
        avoidance.adaptiveDivs = kAvoidanceLevels[i].divisions;
        avoidance.adaptiveRings = kAvoidanceLevels[i].rings;
        avoidance.adaptiveDepth = kAvoidanceLevels[i].depth;
        m_crowd->setObstacleAvoidanceParams(static_cast<int>(i), &avoidance);
    }
    m_slots.assign(static_cast<size_t>(maxAgents), Slot{});
    m_steering = 0;
    m_avoidanceLevel = 0;
    return true;
}

const dtQueryFilter& NavCrowd::Filter() const {
    return *m_crowd->getFilter(0);
}

bool NavCrowd::FindNearest(const Vector3& position, unsigned int& ref, Vector3& out) const {
    return FindNearest(position, m_crowd->getQueryExtents(), ref, out);
}

bool NavCrowd::FindNearest(const Vector3& position, const float* halfExtents, unsigned int& ref,
                           Vector3& out) const {
    ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_query->findNearestPoly(Raw(position), halfExtents, &Filter(), &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    out = FromRaw(nearest);
    return true;
}

bool NavCrowd::NearestPoint(const Vector3& position, Vector3& out) const {
    unsigned int ref = 0;
    return FindNearest(position, ref, out);
}

bool NavCrowd::NearestPoint(const Vector3& position, const Vector3& halfExtents, Vector3& out) const {
    unsigned int ref = 0;
    return FindNearest(position, Raw(halfExtents), ref, out);
}

bool NavCrowd::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
    corners.clear();
    unsigned int start = 0;
    unsigned int end = 0;
    Vector3 startPoint;
    Vector3 endPoint;
    if (!FindNearest(from, start, startPoint) || !FindNearest(to, end, endPoint))
        return false;
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    if (dtStatusFailed(m_query->findPath(start, end, Raw(startPoint), Raw(endPoint), &Filter(), polygons,
                                         &polygonCount, kMaxPathPolygons)) ||
        polygonCount == 0) {
        return false;
    }
    // A partial path ends on its last polygon: the corridor's end is the point on it nearest the target.
    Vector3 reached = endPoint;
    if (polygons[polygonCount - 1] != end) {
        float closest[3];
        if (dtStatusFailed(m_query->closestPointOnPoly(polygons[polygonCount - 1], Raw(endPoint), closest,
                                                       nullptr))) {
            return false;
        }
        reached = FromRaw(closest);
    }
    float points[kMaxPathCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(m_query->findStraightPath(Raw(startPoint), Raw(reached), polygons, polygonCount, points,
                                                 nullptr, nullptr, &cornerCount, kMaxPathCorners))) {
        return false;
    }
    corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(FromRaw(points + 3 * i));
    return !corners.empty();
}

Vector3 NavCrowd::PathEnd(int id) const {
    return FromRaw(m_crowd->getAgent(id)->corridor.getTarget());
}

int NavCrowd::Add(const Vector3& position, const CrowdAgentParams& params) {
    unsigned int ref = 0;
    Vector3 placed;
    if (!FindNearest(position, ref, placed))
        return -1;
    const dtCrowdAgentParams detour = ToDetour(params, params.speed, m_avoidanceLevel);
    const int id = m_crowd->addAgent(Raw(placed), &detour);
    if (id < 0)
        return -1;
    SlotOf(id) = Slot{params, false, {}, params.speed, true};
    m_steering += params.steers;
    return id;
}

void NavCrowd::Remove(int id) {
    m_steering -= SlotOf(id).params.steers;
    m_crowd->removeAgent(id);
    SlotOf(id) = Slot{};
}

void NavCrowd::SetParams(int id, const CrowdAgentParams& params) {
    m_steering += static_cast<int>(params.steers) - static_cast<int>(SlotOf(id).params.steers);
    SlotOf(id).params = params;
    ApplyParams(id, params.stopped ? 0.0f : params.speed);
}

void NavCrowd::ApplyParams(int id, float speed) {
    Slot& slot = SlotOf(id);
    slot.appliedSpeed = speed;
    const dtCrowdAgentParams detour = ToDetour(slot.params, speed, m_avoidanceLevel);
    m_crowd->updateAgentParameters(id, &detour);
}

void NavCrowd::ApplyAvoidanceLevel() {
    const int level = AvoidanceLevelFor(m_steering);
    if (level == m_avoidanceLevel)
        return;
    m_avoidanceLevel = level;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].inUse)
            ApplyParams(static_cast<int>(i), m_slots[i].appliedSpeed);
    }
}

bool NavCrowd::SetDestination(int id, const Vector3& destination) {
    Slot& slot = SlotOf(id);
    dtCrowdAgent* agent = m_crowd->getEditableAgent(id);
    if (slot.hasDestination && HasPath(id) &&
        Vector3::Distance(destination, slot.destination) < kRepathDistance) {
        if (agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
            agent->corridor.moveTargetPosition(Raw(destination), m_query.get(), &Filter())) {
            dtVcopy(agent->targetPos, agent->corridor.getTarget());
            slot.destination = FromRaw(agent->targetPos);
        }
        return true;
    }
    unsigned int ref = 0;
    Vector3 placed;
    if (!FindNearest(destination, ref, placed) || !m_crowd->requestMoveTarget(id, ref, Raw(placed)))
        return false;
    slot.hasDestination = true;
    slot.destination = placed;
    return true;
}

void NavCrowd::ClearDestination(int id) {
    SlotOf(id).hasDestination = false;
    m_crowd->resetMoveTarget(id);
}

bool NavCrowd::Warp(int id, const Vector3& position) {
    unsigned int ref = 0;
    Vector3 placed;
    if (!FindNearest(position, ref, placed))
        return false;
    dtCrowdAgent* agent = m_crowd->getEditableAgent(id);
    m_crowd->resetMoveTarget(id);
    agent->corridor.reset(ref, Raw(placed));
    agent->boundary.reset();
    dtVcopy(agent->npos, Raw(placed));
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    agent->ncorners = 0;
    agent->nneis = 0;
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    SlotOf(id).hasDestination = false;
    return true;
}

void NavCrowd::Follow(int id, const Vector3& position, const Vector3& velocity) {
    dtCrowdAgent* agent = m_crowd->getEditableAgent(id);
    agent->corridor.movePosition(Raw(position), m_query.get(), &Filter());
    if (HorizontalDistance(agent->corridor.getPos(), Raw(position)) > kFollowSnapDistance) {
        const Slot slot = SlotOf(id);
        if (!Warp(id, position))
            return;
        if (slot.hasDestination)
            SetDestination(id, slot.destination);
    }
    dtVcopy(agent->npos, agent->corridor.getPos());
    dtVcopy(agent->vel, Raw(velocity));
}

void NavCrowd::ApplyBraking() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (!slot.inUse || !slot.params.steers)
            continue;
        const int id = static_cast<int>(i);
        float speed = slot.params.stopped ? 0.0f : slot.params.speed;
        if (slot.hasDestination && slot.params.stoppingDistance > 0.0f) {
            // The highest speed from which the agent can still halt at the stopping distance. It brakes for a
            // point a little inside it: braking for the stopping distance itself, the last centimetres take so
            // long (and the neighbours' push so easily holds it off) that it would seem never to arrive.
            const float halt = std::max(0.0f, slot.params.stoppingDistance - kArrivalMargin);
            const float room = std::max(0.0f, RemainingDistance(id) - halt);
            speed = std::min(speed, std::sqrt(2.0f * slot.params.acceleration * room));
        }
        if (std::fabs(speed - slot.appliedSpeed) > kSpeedChangeEpsilon)
            ApplyParams(id, speed);
    }
}

void NavCrowd::Update(float deltaTime) {
    if (!m_crowd || deltaTime <= 0.0f)
        return;
    ApplyAvoidanceLevel();
    ApplyBraking();
    m_crowd->update(deltaTime, nullptr);
}

Vector3 NavCrowd::Position(int id) const {
    return FromRaw(m_crowd->getAgent(id)->npos);
}
Vector3 NavCrowd::Velocity(int id) const {
    return FromRaw(m_crowd->getAgent(id)->vel);
}
Vector3 NavCrowd::DesiredVelocity(int id) const {
    return FromRaw(m_crowd->getAgent(id)->nvel);
}
Vector3 NavCrowd::Destination(int id) const {
    return SlotOf(id).destination;
}

float NavCrowd::RemainingDistance(int id) const {
    if (!SlotOf(id).hasDestination)
        return 0.0f;
    const dtCrowdAgent* agent = m_crowd->getAgent(id);
    const float* from = agent->npos;
    float distance = 0.0f;
    for (int i = 0; i < agent->ncorners; ++i) {
        distance += dtVdist(from, &agent->cornerVerts[i * 3]);
        from = &agent->cornerVerts[i * 3];
    }
    const bool reachesEnd =
        agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!reachesEnd)
        distance += dtVdist(from, agent->targetPos);
    return distance;
}

bool NavCrowd::HasPath(int id) const {
    const dtCrowdAgent* agent = m_crowd->getAgent(id);
    return SlotOf(id).hasDestination &&
           agent->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           agent->targetState != DT_CROWDAGENT_TARGET_NONE;
}

bool NavCrowd::PathPending(int id) const {
    const unsigned char state = m_crowd->getAgent(id)->targetState;
    return SlotOf(id).hasDestination &&
           (state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

}  // namespace sky
