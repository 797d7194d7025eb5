#pragma once
// Something moving that agents steer round (the hero, a car): a cylinder that follows its object over the
// mesh. It does not cut the mesh, so paths still lead through where it stands; agents avoid it locally.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

class NavCrowd;

class NavMeshObstacle : public Behaviour {
    SKY_COMPONENT(NavMeshObstacle, Behaviour)

public:
    static void Describe(TypeBuilder<NavMeshObstacle>& t);

    void OnEnable() override;
    void OnDisable() override;

    float Radius() const { return m_radius; }
    float Height() const { return m_height; }
    /// Standing on the mesh where agents can see it.
    bool IsOnNavMesh() const { return m_crowdId >= 0; }

private:
    friend class NavigationSystem;
    void Place(NavCrowd& crowd);
    void Unplace();
    void Track(NavCrowd& crowd, float deltaTime);

    float m_radius = 0.5f;  ///< metres
    float m_height = 2.0f;  ///< metres

    NavCrowd* m_crowd = nullptr;
    int m_crowdId = -1;
    Vector3 m_lastPosition;
};

}  // namespace sky
