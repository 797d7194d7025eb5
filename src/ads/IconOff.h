#pragma once
// Hides an ad icon while its own panel covers the screen.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class IconOff : public sky::Behaviour {
    SKY_COMPONENT(IconOff, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<IconOff>& t);

    void OnEnable() override;
    void OnDisable() override;

    sky::Ref<sky::GameObject> iconad;
};

}  // namespace skyline
