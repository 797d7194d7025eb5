#pragma once
// The water round the city and the void under it: a trigger volume that ends whoever falls into it. The
// city's edge is a quay wall with water beyond, and everything below the streets is this volume too, as the
// last resort should anything ever drop through the map. A "Player"-tagged body entering it dies the way a
// beaten one does (the "OnDeath" broadcast), so the level fails with its panel; it is told once, and its body
// is held where it went under.

#include <vector>

#include "platform/scene/Component.h"

namespace sky {
class Collider;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class FallDeathZone : public sky::Behaviour {
    SKY_COMPONENT(FallDeathZone, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<FallDeathZone>& t);

    void OnTriggerEnter(sky::Collider& other) override;

private:
    std::vector<sky::Ref<sky::GameObject>> m_ended;  ///< who has already been told
};

}  // namespace skyline
