/*
 * Each frame a living shooter with a target measures the distance, and in range it switches its
 * animation on and turns; onHit and Die arrive from outside as named operations. Die sets m_dead,
 * which ends the aiming in Update and makes a second Die do nothing.
 */
#include "enemies/EnemyShoot.h"

#include "enemies/EnemyTarget.h"
#include "enemies/KillReport.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/MinimapMarker.h"

namespace skyline {

namespace {
const int kShootHash = sky::Animator::StringToHash("Shoot");
const int kHitHash = sky::Animator::StringToHash("Hit");
const int kDeadHash = sky::Animator::StringToHash("Dead");
}  // namespace

void EnemyShoot::Describe(sky::TypeBuilder<EnemyShoot>& t) {
    t.Field("Target", &EnemyShoot::Target);
    t.Field("anim", &EnemyShoot::anim);
    t.Field("shoot", &EnemyShoot::shoot);
    t.Operation("onHit", &EnemyShoot::onHit);
    t.Operation("Die", &EnemyShoot::Die);
}

void EnemyShoot::Start() {
    DefaultToHero(GetWorld(), Target);
}

void EnemyShoot::Update() {
    sky::GameObject* target = Target.Get();
    if (m_dead || !target)
        return;
    sky::Transform& transform = GetTransform();
    const sky::Vector3 at = target->GetTransform().Position();
    // Exactly 20 m already counts as out of range; "Shoot" is not cleared on the way out.
    if (sky::Vector3::Distance(transform.Position(), at) >= kRange)
        return;
    if (anim)
        anim->SetBool(kShootHash, true);
    // Aiming at a point at the shooter's own height keeps the body upright when the target is
    // above or below.
    transform.LookAt({at.x, transform.Position().y, at.z});
}

void EnemyShoot::onHit() {
    if (anim)
        anim->SetTrigger(kHitHash);
}

void EnemyShoot::Die() {
    if (m_dead)
        return;
    m_dead = true;
    if (anim)
        anim->SetTrigger(kDeadHash);
    sky::World& world = GetWorld();
    if (shoot)
        world.Destroy(*shoot);
    if (auto* marker = GetComponent<sky::MinimapMarker>())
        world.Destroy(*marker);
    // The delay keeps the object in place for the death animation and for the report on the next
    // line.
    world.Destroy(GetGameObject(), kBodyRemovalDelay);
    ReportKill(GetGameObject());
}

}  // namespace skyline
