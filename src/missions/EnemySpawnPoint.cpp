/*
 * Loads the template that Describe checks against three permitted paths and instantiates it on the
 * first enable, keeping a reference that Spawned hands out, null until then or after a failed
 * load.
 */
#include "missions/EnemySpawnPoint.h"

#include "platform/content/Prefab.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void EnemySpawnPoint::Describe(sky::TypeBuilder<EnemySpawnPoint>& t) {
    t.Field(
        "enemy", &EnemySpawnPoint::enemy,
        [](const std::string& path) { return path == kStreetFighter || path == kChasingFighter || path == kShooter; },
        "one of the enemy templates content/templates/enemy.template.json, gangster.template.json or "
        "shooter.template.json");
}

void EnemySpawnPoint::OnEnable() {
    if (m_tried)
        return;
    // Set before loading, so a failed load counts as the one attempt too: later enables return at
    // once and the warning is not logged again.
    m_tried = true;
    std::string error;
    const sky::PrefabRef prefab = sky::Prefab::Load(GetWorld().Settings().Root(), enemy, error);
    if (!prefab) {
        sky::Log::Warning(sky::Concat("EnemySpawnPoint on '", GetGameObject().Path(), "': no enemy here (", error,
                                      ")"));
        return;
    }
    const sky::Transform& point = GetTransform();
    m_spawned = prefab->Instantiate(GetWorld(), point.Position(), point.Rotation(), &GetTransform());
}

}  // namespace skyline
