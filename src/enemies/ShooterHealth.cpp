/*
 * Turns contacts into hits on a bar whose fill is the only health value kept. Trigger and
 * collision contacts both pass the tag check in TakeContact to reach EnemyHealth, which lowers the
 * bar and passes the hit or the death on to EnemyShoot. A timer then runs offhealth to hide the
 * bar.
 */
#include "enemies/ShooterHealth.h"

#include "enemies/EnemyShoot.h"
#include "enemies/EnemyTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace skyline {

void ShooterHealth::Describe(sky::TypeBuilder<ShooterHealth>& t) {
    t.Field("HealthBar", &ShooterHealth::HealthBar);
    t.Field("Target", &ShooterHealth::Target);
    t.Operation("EnemyHealth", &ShooterHealth::EnemyHealth);
    t.Operation("offhealth", &ShooterHealth::offhealth);
}

void ShooterHealth::Start() {
    DefaultToHero(GetWorld(), Target);
}

void ShooterHealth::OnTriggerEnter(sky::Collider& other) {
    TakeContact(other.GetGameObject());
}

void ShooterHealth::OnCollisionEnter(const sky::Collision& collision) {
    if (collision.gameObject)
        TakeContact(*collision.gameObject);
}

void ShooterHealth::TakeContact(const sky::GameObject& other) {
    if (other.Tag() == "PlayerHand" || other.Tag() == "Hammer")
        EnemyHealth();
}

void ShooterHealth::EnemyHealth() {
    sky::GameObject* target = Target.Get();
    // Without a target the distance cannot be measured, so the hit is ignored.
    if (m_dead || !target ||
        sky::Vector3::Distance(GetTransform().Position(), target->GetTransform().Position()) >= kReach) {
        return;
    }
    if (auto* audio = GetComponent<sky::AudioSource>())
        audio->Play();
    // Each hit shows the bar for another kBarTime seconds.
    CancelInvoke("offhealth");
    // Hits at 0 s and 1.5 s hide the bar at 3.5 s; without the cancel the first timer would hide
    // it at 2 s.
    Invoke("offhealth", kBarTime);
    ShowBar(true);
    sky::Image* bar = HealthBar ? HealthBar->GetComponent<sky::Image>() : nullptr;
    if (bar)
        bar->SetFillAmount(bar->FillAmount() - kHitLoss);
    auto* shooter = GetComponent<EnemyShoot>();
    // Without a bar image there is no health to count down, so the first accepted hit kills.
    if (!bar || bar->FillAmount() <= 0.0f) {
        // Set before the component is destroyed, so a contact that still arrives cannot report the
        // death twice.
        m_dead = true;
        if (shooter)
            shooter->Die();
        GetWorld().Destroy(*this);
    } else if (shooter) {
        shooter->onHit();
    }
}

void ShooterHealth::offhealth() {
    if (auto* audio = GetComponent<sky::AudioSource>())
        audio->Stop();
    ShowBar(false);
}

void ShooterHealth::ShowBar(bool shown) {
    // The bar's parent is what is switched, so anything else under it appears and goes with the
    // bar.
    sky::Transform* container = HealthBar ? HealthBar->GetTransform().Parent() : nullptr;
    if (container)
        container->GetGameObject().SetActive(shown);
}

}  // namespace skyline
