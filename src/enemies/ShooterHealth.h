#pragma once
// A shooter's damage intake: a three-hit health bar that only the hero's hands ("PlayerHand") and the hammer
// ("Hammer") can lower, and only while the hero stands within 5 m. Each accepted hit plays the shooter's
// sound, lowers the bar's fill by 0.4, shows the bar and hides it again 2 s after the last hit; the third
// hit (fill at 0) kills the shooter, once, however many contacts arrive in that frame.

#include "platform/scene/Component.h"

namespace sky {
class Collider;
class GameObject;
struct Collision;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ShooterHealth : public sky::Behaviour {
    SKY_COMPONENT(ShooterHealth, sky::Behaviour)

public:
    /// Content fields "HealthBar", "Target"; operations "EnemyHealth", "offhealth".
    static void Describe(sky::TypeBuilder<ShooterHealth>& t);

    void Start() override;
    void OnTriggerEnter(sky::Collider& other) override;
    void OnCollisionEnter(const sky::Collision& collision) override;
    /// One hit, if the hero is within 5 m.
    void EnemyHealth();
    /// Stops the shooter's sound and hides the bar's container.
    void offhealth();

    sky::Ref<sky::GameObject> HealthBar;  ///< an object with an Image whose fill is the health
    sky::Ref<sky::GameObject> Target;     ///< the hero

    /// Metres from the hero beyond which hits do nothing.
    static constexpr float kReach = 5.0f;
    /// Fill lost per hit: 1 → 0.6 → 0.2 → 0.
    static constexpr float kHitLoss = 0.4f;
    /// Seconds the bar stays up after a hit.
    static constexpr float kBarTime = 2.0f;

private:
    void TakeContact(const sky::GameObject& other);
    void ShowBar(bool shown);
    bool m_dead = false;
};

}  // namespace skyline
