#pragma once
// A stand-in blast for trying the chasing fighters before the real explosions exist: pressing `key` knocks
// down every chasing fighter whose body lies within `radius` of the point `distance` metres ahead of the
// hero, through its getDamage(`damage`), and throws the falling bodies outwards. Fighters are found by the
// hit boxes on their bodies (on the `hurtLayers`).

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/scene/LayerMask.h"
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
    /// Content fields "key", "hero", "hurtLayers", "distance", "radius", "damage", "push"; operation "Explode".
    static void Describe(sky::TypeBuilder<ExplosionKey>& t);

    void Start() override;
    void Update() override;
    /// One blast now.
    void Explode();

    std::string key = "X";          ///< a key name
    sky::Ref<sky::Transform> hero;  ///< the blast goes off ahead of him (the hero when unset)
    sky::LayerMask hurtLayers;      ///< where the fighters' body hit boxes are
    float distance = 3.0f;          ///< metres ahead of the hero
    float radius = 7.0f;            ///< metres
    int damage = 80;
    float push = 7.0f;  ///< m/s given to the bodies, outwards and up

private:
    sky::KeyCode m_keyCode = sky::KeyCode::None;
};

}  // namespace skyline
