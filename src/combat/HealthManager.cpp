/*
 * Takes blows from several sources through the same steps: a hit sound, a subtraction from hp,
 * then a test for hp at or below 0 that sends the death message. The overloads differ in where the
 * damage comes from, whether an effect is spawned, whether the bar moves and which message ends
 * the life. Both deaths share m_deathReported, so whichever is sent first silences the other until
 * ResetHealth.
 */
#include "combat/HealthManager.h"

#include <algorithm>
#include <limits>

#include "combat/damageGiver.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace skyline {

namespace {
constexpr const char* kDeath = "OnDeath";
constexpr const char* kWebDeath = "OnDeathWeb";

/// Whether any component of `object` has the named operation (a broadcast would reach it).
bool Answers(const sky::GameObject& object, std::string_view operation) {
    for (const auto& component : object.Components()) {
        if (component->Type().FindOperation(operation))
            return true;
    }
    return false;
}
}  // namespace

void HealthManager::Describe(sky::TypeBuilder<HealthManager>& t) {
    using H = HealthManager;
    t.Field("HealthBar", &H::HealthBar);
    t.Field("EnemyTag", &H::EnemyTag);
    // UpdateBar divides by HP, so content must not set it to 0.
    t.Field("HP", &H::HP, [](int v) { return v > 0; }, "a maximum health above 0");
    t.Field("hp", &H::hp);
    t.Field("clips", &H::clips);
    t.Field("Took", &H::Took);
    t.Operation("OnHit", static_cast<void (H::*)(int)>(&H::OnHit));
    t.Operation("OnHitWeb", &H::OnHitWeb);
    t.Operation("Die", &H::Die);
    t.Operation("DieWeb", &H::DieWeb);
    t.Operation("ResetHealth", &H::ResetHealth);
    t.Operation("ResetTook", &H::ResetTook);
}

void HealthManager::Start() {
    ResetHealth();
}

void HealthManager::OnHit(int dmg) {
    PlayHitSound();
    TakeDamage(dmg);
    UpdateBar();
    DieIfDown();
}

void HealthManager::OnHit(int dmg, const sky::PrefabRef& fx, const sky::Vector3& pos,
                          const sky::Quaternion& rot) {
    PlayHitSound();
    TakeDamage(dmg);
    if (fx)
        fx->Instantiate(GetWorld(), pos, rot);
    DieIfDown();
}

void HealthManager::OnHit(const sky::Collision& col) {
    PlayHitSound();
    // The damage comes from the object that was hit, not from this one; without a damageGiver
    // there, hp and the bar stay as they are.
    const damageGiver* giver = col.gameObject ? col.gameObject->GetComponent<damageGiver>() : nullptr;
    if (giver) {
        // The effect needs a contact point, so a collision without contacts still does its damage
        // but shows nothing.
        if (giver->HitFx && !col.contacts.empty())
            giver->HitFx->Instantiate(GetWorld(), col.contacts.front().point,
                                      col.gameObject->GetTransform().Rotation());
        TakeDamage(giver->DamageToGive);
        UpdateBar();
    }
    DieIfDown();
}

void HealthManager::OnHitWeb(int dmg) {
    PlayHitSound();
    TakeDamage(dmg);
    UpdateBar();
    if (hp <= 0)
        DieWeb();
}

void HealthManager::Die() {
    if (m_deathReported)
        return;
    // Set before the message goes out, so a receiver that calls Die or DieWeb again returns at
    // once instead of sending a second message.
    m_deathReported = true;
    GetGameObject().SendMessage(kDeath);
}

void HealthManager::DieWeb() {
    if (m_deathReported)
        return;
    // Unanswered, the web death leaves the creature in play for its next blow to finish.
    if (!Answers(GetGameObject(), kWebDeath))
        return;
    m_deathReported = true;
    GetGameObject().SendMessage(kWebDeath);
}

void HealthManager::ResetHealth() {
    hp = HP;
    m_deathReported = false;
    UpdateBar();
}

void HealthManager::ResetTook() {
    Took = false;
}

void HealthManager::PlayHitSound() {
    if (clips.empty())
        return;
    // The upper bound is excluded, so three clips give an index of 0 to 2.
    const int index = GetWorld().GetRandom().RangeExclusive(0, static_cast<int>(clips.size()));
    const sky::GameObject* camera = GetWorld().FindWithTag("MainCamera");
    const sky::Vector3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
    GetWorld().System<sky::AudioSystem>().PlayClipAtPoint(clips[index], at, 1.0f);
}

void HealthManager::UpdateBar() {
    if (sky::Image* bar = HealthBar.Get())
        bar->SetFillAmount(static_cast<float>(hp) / static_cast<float>(HP));
}

void HealthManager::TakeDamage(int dmg) {
    // Wide arithmetic: a huge blow must not wrap a nearly dead creature back to full health.
    const long long lowered = static_cast<long long>(hp) - dmg;
    // The clamp brings the wide result back into int range: hp at the int minimum stays there
    // however much more damage arrives.
    hp = static_cast<int>(std::clamp<long long>(lowered, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void HealthManager::DieIfDown() {
    if (hp <= 0)
        Die();
}

}  // namespace skyline
