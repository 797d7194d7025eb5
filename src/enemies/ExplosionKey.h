#pragma once
// A blast on a key, for trying the chasing fighters' knock-downs in the play scene's enemy fixture: pressing
// `key` sets off a copy of the `explosion` template `distance` metres ahead of the hero (on the ground under
// that point), which knocks down and hurts the chasing fighters within its radius through their getDamage.

#include <string>

#include "platform/content/Prefab.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"

namespace sky {
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ExplosionKey : public sky::Behaviour {
    SKY_COMPONENT(ExplosionKey, sky::Behaviour)

public:
    /// Content fields "key", "hero", "explosion", "distance"; operation "Explode".
    static void Describe(sky::TypeBuilder<ExplosionKey>& t);

    void Start() override;
    void Update() override;
    /// One blast now.
    void Explode();

    std::string key = "X";          ///< a key name
    sky::Ref<sky::Transform> hero;  ///< the blast goes off ahead of him (the hero when unset)
    sky::PrefabRef explosion;       ///< the blast (an Explosion or Explosions template)
    float distance = 3.0f;          ///< metres ahead of the hero

private:
    sky::KeyCode m_keyCode = sky::KeyCode::None;
};

}  // namespace skyline
