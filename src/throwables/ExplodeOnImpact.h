#pragma once
// Makes a body blow up when it is struck hard: the thrown vehicle on its first hard landing, an explosive
// prop (a barrel, a gas canister) when something hits it or it is flung against something.
//
// The first contact whose relative speed reaches minImpactSpeed while the body moves under physics (not
// while it is carried, kinematic) spawns the explosion template (an object with Explosions or Explosion) at
// the contact point, and the blast effect template (flash, smoke, debris, sound) with it; both are removed
// `lifetime` seconds later (the pushing explosion removes itself at its blast, the still one stays inert).
// Then it is spent until the object is activated again (the vehicle's throw copy is hidden and shown again
// for every throw); a prop with hideOnBlast disappears.

#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
struct Collision;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ExplodeOnImpact : public sky::Behaviour {
    SKY_COMPONENT(ExplodeOnImpact, sky::Behaviour)

public:
    /// Content fields "explosion", "effect", "lifetime" (> 0), "minImpactSpeed" (>= 0), "hideOnBlast";
    /// operation "Blow".
    static void Describe(sky::TypeBuilder<ExplodeOnImpact>& t);

    void Awake() override;
    /// Re-arms the object for its next flight.
    void OnEnable() override;
    void OnCollisionEnter(const sky::Collision& collision) override;

    /// Blows up at `point` now (once per arming).
    void BlowAt(const sky::Vector3& point);
    /// Blows up at the object's own position.
    void Blow();

    bool IsArmed() const { return m_armed; }

    sky::PrefabRef explosion;     ///< the explosion object spawned at the impact
    sky::PrefabRef effect;        ///< the blast's look and sound, optional
    float lifetime = 3.0f;        ///< s until what was spawned is removed
    float minImpactSpeed = 6.0f;  ///< m/s of relative speed that counts as a hard impact
    bool hideOnBlast = false;     ///< the object disappears when it blows up

private:
    /// A copy of `prefab` at `point`, removed `lifetime` seconds later.
    void Spawn(const sky::PrefabRef& prefab, const sky::Vector3& point);

    bool m_armed = true;
    sky::Rigidbody* m_body = nullptr;
};

}  // namespace skyline
