/*
 * Represents a scene object in the crowd as an entry that does not steer. Enabling registers the
 * component with NavigationSystem, which then calls Place, Track each frame, and Unplace when the
 * mesh goes. A negative crowd id means it is off the mesh.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    const auto positive = [](float v) { return v > 0.0f; };
    t.Field("radius", &NavMeshObstacle::m_radius, positive, "a radius > 0 (m)");
    t.Field("height", &NavMeshObstacle::m_height, positive, "a height > 0 (m)");
}

void NavMeshObstacle::OnEnable() {
    GetWorld().System<NavigationSystem>().AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    GetWorld().System<NavigationSystem>().RemoveObstacle(*this);
}

void NavMeshObstacle::Place(NavCrowd& crowd) {
    CrowdAgentParams params;
    params.radius = m_radius;
    params.height = m_height;
    params.speed = 0.0f;
    params.steers = false;
    m_lastPosition = GetTransform().Position();
    m_crowdId = crowd.Add(m_lastPosition, params);
    // The pointer is set only with a valid id, so Unplace can dereference it after testing the id
    // alone.
    m_crowd = m_crowdId >= 0 ? &crowd : nullptr;
}

void NavMeshObstacle::Unplace() {
    if (IsOnNavMesh())
        m_crowd->Remove(m_crowdId);
    m_crowd = nullptr;
    m_crowdId = -1;
}

void NavMeshObstacle::Track(NavCrowd& crowd, float deltaTime) {
    // Off the mesh (in the air, beyond its edge) it is retried each frame until it comes back within reach.
    if (!IsOnNavMesh()) {
        Place(crowd);
        return;
    }
    const Vector3 position = GetTransform().Position();
    // Velocity is distance over time: 0.1 m in 0.02 s gives 5 m/s. Simulate returns early unless
    // deltaTime is positive, so this never divides by zero.
    crowd.Follow(m_crowdId, position, (position - m_lastPosition) / deltaTime);
    m_lastPosition = position;
}

}  // namespace sky
