#pragma once
// The web projectile's contact: whatever it touches first is staggered (the default stagger) and loses its
// whole health to a web hit, if its own object carries those components; then the projectile is gone (a wall
// spends it too). A splash is left where it struck when the projectile names one.

#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
class Collider;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class WebHitBox : public sky::Behaviour {
    SKY_COMPONENT(WebHitBox, sky::Behaviour)

public:
    /// Content field "Splash" (an effect template, optional).
    static void Describe(sky::TypeBuilder<WebHitBox>& t);

    void OnTriggerEnter(sky::Collider& other) override;

    /// True once the projectile has struck (it is removed at the end of that frame).
    bool IsSpent() const { return m_spent; }

    sky::PrefabRef Splash;  ///< effect left at the point of impact

private:
    bool m_spent = false;
};

}  // namespace skyline
