#pragma once
// The health of a creature (the hero or an enemy) and the damage operations through which every blow, web
// hit and explosion hurts it. It does not decide what death looks like: when health runs out it broadcasts
// "OnDeath" (or "OnDeathWeb") to its own object, and the creature's own components answer.
//
// Every damage operation plays a random hit sound at the main camera (so it is heard at full loudness),
// lowers hp (never clamped: it may go below 0) and, except the variant with an effect, moves the bar to
// hp / HP. Death is reported once per life: a second blow in the same frame, or any blow after the death
// message before the receivers' removals take effect, lowers hp but sends nothing (ResetHealth starts a new
// life). A web death that nothing on the object answers does not count as reported, so such a creature stays
// in play at hp <= 0 until its next blow of another kind sends "OnDeath".

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"

namespace sky {
class Image;
struct Collision;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class HealthManager : public sky::Behaviour {
    SKY_COMPONENT(HealthManager, sky::Behaviour)

public:
    /// Content fields "HealthBar", "EnemyTag", "HP" (> 0), "hp", "clips", "Took"; operations "OnHit" (int),
    /// "OnHitWeb" (int), "Die", "DieWeb", "ResetHealth", "ResetTook".
    static void Describe(sky::TypeBuilder<HealthManager>& t);

    /// Full health and a full bar.
    void Start() override;

    /// A blow of `dmg`: hit sound, health down, bar, "OnDeath" at 0 or below.
    void OnHit(int dmg);
    /// A blow of `dmg` with an effect spawned at `pos`, `rot` (a copy of `fx`); the bar is left as it was.
    void OnHit(int dmg, const sky::PrefabRef& fx, const sky::Vector3& pos, const sky::Quaternion& rot);
    /// A collision: the other object's damageGiver (if any) gives the damage and the effect at the first
    /// contact; "OnDeath" at 0 or below either way.
    void OnHit(const sky::Collision& col);
    /// A web hit of `dmg`: as OnHit, but ends in "OnDeathWeb".
    void OnHitWeb(int dmg);
    /// Broadcasts "OnDeath" to this object (once per life).
    void Die();
    /// Broadcasts "OnDeathWeb" to this object (once per life, if something answers it).
    void DieWeb();
    /// hp back to HP, full bar, a new life.
    void ResetHealth();
    /// Clears the Took latch.
    void ResetTook();

    /// True once a death message has been delivered in this life.
    bool DeathReported() const { return m_deathReported; }

    sky::Ref<sky::Image> HealthBar;                            ///< optional bar, filled to hp / HP
    std::string EnemyTag;                                      ///< declared for scenes; nothing reads it
    int HP = 100;                                              ///< maximum health
    int hp = 0;                                                ///< current health; HP from the first frame
    std::vector<std::shared_ptr<const sky::AudioClip>> clips;  ///< hit sounds, one at random per hit
    bool Took = false;                                         ///< a latch that ResetTook clears

private:
    void PlayHitSound();
    void UpdateBar();
    void TakeDamage(int dmg);
    void DieIfDown();

    bool m_deathReported = false;  ///< a death message went out in this life
};

}  // namespace skyline
