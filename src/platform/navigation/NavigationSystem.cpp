/*
 * Owns the mesh and the crowd on it, and keeps lists of the enabled agents and obstacles. A loaded
 * scene yields triangles, these become a mesh through the cache, and everything listed is then
 * placed on a new crowd. Each simulated frame feeds obstacle and agent state into the crowd,
 * updates it, and lets the agents take the result. Components hold places in the current crowd, so
 * they are unplaced before it is replaced.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr const char* kSettingsSection = "navigation";
constexpr const char* kCacheFolder = "navcache";

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : Subsystem(world) {
    std::string error;
    // On failure m_settings is left untouched and so keeps its defaults; one bad key discards the
    // whole section.
    if (!NavMeshSettings::FromSection(world.Settings().Section(kSettingsSection), "project settings",
                                      m_settings, error)) {
        Log::Error(Concat(error, "; using the default navigation settings"));
    }
    // Without a data directory the cache path stays empty, which turns caching off.
    if (!world.Options().dataDir.empty()) {
        m_cacheDirectory = (std::filesystem::path(world.Options().dataDir) / kCacheFolder).string();
    }
    // Only avoids regrowth; the lists may still hold more components than the crowd has room for.
    m_agents.reserve(static_cast<size_t>(m_settings.maxAgents));
    m_obstacles.reserve(static_cast<size_t>(m_settings.maxAgents));
}

// Defined here because the header only forward-declares NavMesh and NavCrowd, and unique_ptr needs
// the complete types to delete them. Members are destroyed in reverse order, so the crowd goes
// before its mesh.
NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::BuildFromTriangles(const std::vector<Vector3>& vertices,
                                          const std::vector<int>& indices, std::string& error) {
    bool built = false;
    std::unique_ptr<NavMesh> mesh =
        NavMeshCache(m_cacheDirectory, GetWorld().Settings().Limits()).LoadOrBuild(vertices, indices, m_settings, built, error);
    if (!mesh)
        return false;
    // The new crowd is completed in a local first, so a failure up to here leaves the current
    // mesh, crowd and placements as they were.
    auto crowd = std::make_unique<NavCrowd>();
    if (!crowd->Init(*mesh, m_settings.maxAgents, m_settings.maxAgentRadius, error))
        return false;
    if (built)
        ++m_buildCount;
    for (NavMeshAgent* agent : m_agents)
        agent->Unplace();
    for (NavMeshObstacle* obstacle : m_obstacles)
        obstacle->Unplace();
    // The crowd is swapped first, so the old one is destroyed while the mesh it was initialised
    // with still exists.
    m_crowd = std::move(crowd);
    m_mesh = std::move(mesh);
    PlaceEverything();
    return true;
}

void NavigationSystem::SceneLoaded() {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    if (const PhysicsWorld* physics = GetWorld().FindSystem<PhysicsWorld>()) {
        physics->ForEachCollider([&](const Collider& collider) {
            if (collider.IsNavigationStatic())
                collider.AppendWorldTriangles(vertices, indices);
        });
    }
    // The old scene's mesh is dropped before anything can fail, so a scene without static
    // triangles, or one whose build fails, ends with no mesh rather than the previous one.
    for (NavMeshAgent* agent : m_agents)
        agent->Unplace();
    for (NavMeshObstacle* obstacle : m_obstacles)
        obstacle->Unplace();
    m_crowd.reset();
    m_mesh.reset();
    if (indices.empty())
        return;
    std::string error;
    if (!BuildFromTriangles(vertices, indices, error))
        Log::Error(Concat("navigation: scene mesh: ", error));
}

void NavigationSystem::PlaceEverything() {
    // Agents and obstacles share the maxAgents places, so obstacles get theirs first.
    for (NavMeshObstacle* obstacle : m_obstacles)
        obstacle->Place(*m_crowd);
    for (NavMeshAgent* agent : m_agents)
        agent->Place(*m_crowd);
}

bool NavigationSystem::SamplePosition(const Vector3& position, Vector3& out) const {
    return m_crowd && m_crowd->NearestPoint(position, out);
}

bool NavigationSystem::SamplePosition(const Vector3& position, const Vector3& halfExtents, Vector3& out) const {
    return m_crowd && m_crowd->NearestPoint(position, halfExtents, out);
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const {
    // Cleared before the crowd is tested, so a call without a mesh leaves no corners from an
    // earlier path.
    corners.clear();
    return m_crowd && m_crowd->FindPath(from, to, corners);
}

void NavigationSystem::Simulate(float deltaTime) {
    if (!m_crowd || deltaTime <= 0.0f)
        return;
    // Obstacles are moved first, so the crowd update works with their positions and velocities of
    // this frame.
    for (NavMeshObstacle* obstacle : m_obstacles)
        obstacle->Track(*m_crowd, deltaTime);
    for (NavMeshAgent* agent : m_agents) {
        if (agent->IsOnNavMesh())
            agent->BeforeCrowdUpdate(deltaTime);
    }
    m_crowd->Update(deltaTime);
    // Placement is tested again, as it may differ from what it was before the update.
    for (NavMeshAgent* agent : m_agents) {
        if (agent->IsOnNavMesh())
            agent->AfterCrowdUpdate(deltaTime);
    }
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    m_agents.push_back(&agent);
    // Without a crowd the agent is only listed; PlaceEverything places it once a mesh is made.
    if (m_crowd)
        agent.Place(*m_crowd);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.Unplace();
    Erase(m_agents, &agent);
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    m_obstacles.push_back(&obstacle);
    if (m_crowd)
        obstacle.Place(*m_crowd);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    obstacle.Unplace();
    Erase(m_obstacles, &obstacle);
}

}  // namespace sky
