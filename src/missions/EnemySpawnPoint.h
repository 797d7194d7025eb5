#pragma once
// Where one enemy of a level's group stands. The first time the group is switched on, the point brings its
// enemy to life from the template it names, as a child at its own pose, so switching the group off and on
// again shows the same enemy rather than a new one. A template that cannot be read is reported once and
// leaves the point empty.

#include <string>

#include "platform/scene/Component.h"

namespace sky {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class EnemySpawnPoint : public sky::Behaviour {
    SKY_COMPONENT(EnemySpawnPoint, sky::Behaviour)

public:
    /// Content field "enemy": the template path.
    static void Describe(sky::TypeBuilder<EnemySpawnPoint>& t);

    static constexpr const char* kStreetFighter = "content/templates/enemy.template.json";
    static constexpr const char* kChasingFighter = "content/templates/gangster.template.json";
    static constexpr const char* kShooter = "content/templates/shooter.template.json";

    void OnEnable() override;

    /// The enemy brought to life here, or null (not yet, or its template could not be read).
    sky::GameObject* Spawned() const { return m_spawned.Get(); }

    std::string enemy;  ///< template of the enemy: one of the three kinds above

private:
    sky::Ref<sky::GameObject> m_spawned;
    bool m_tried = false;
};

}  // namespace skyline
