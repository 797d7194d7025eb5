#pragma once
// The world's navigation: the mesh of the current scene (built from triangles, or read back from the mesh
// cache in the data directory's "navcache" folder), and the crowd that moves every enabled NavMeshAgent and
// keeps it clear of every NavMeshObstacle. Runs in step 5 of the frame, before the animators, on scaled time.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class NavCrowd;
class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;

class NavigationSystem final : public Subsystem {
public:
    /// Reads the "navigation" settings section (defaults when absent; a bad section is logged and ignored).
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    /// Makes the mesh of these triangles the world's mesh (from the cache when it holds it) and puts every
    /// enabled agent and obstacle on it; false with a message when the mesh cannot be built.
    bool BuildFromTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                            std::string& error);

    /// Whether a mesh is loaded.
    bool HasMesh() const { return m_crowd != nullptr; }
    /// How many meshes this world had to build (cache hits do not count).
    int MeshBuildCount() const { return m_buildCount; }
    /// The settings the mesh and crowd were made with.
    const NavMeshSettings& Settings() const { return m_settings; }
    /// The mesh point nearest `position` within reach of an agent's placement; false when there is none.
    bool SamplePosition(const Vector3& position, Vector3& out) const;
    /// The mesh point nearest `position` within a box of these half extents (metres) round it.
    bool SamplePosition(const Vector3& position, const Vector3& halfExtents, Vector3& out) const;
    /// The corners of the walkable straight path from `from` to `to` (or to the reachable point nearest it),
    /// for whoever plans a route without an agent; false without a mesh or when an end is off it.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;

    void Simulate(float deltaTime) override;
    /// Builds (or reads back) the mesh of the new scene from its navigation-static colliders.
    void SceneLoaded() override;

    // Called by the components in their enable and disable hooks.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

private:
    void PlaceEverything();

    NavMeshSettings m_settings;
    std::string m_cacheDirectory;
    std::unique_ptr<NavMesh> m_mesh;
    std::unique_ptr<NavCrowd> m_crowd;
    // Components remove themselves in OnDisable, so these never hold a component that is gone.
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
    int m_buildCount = 0;
};

}  // namespace sky
