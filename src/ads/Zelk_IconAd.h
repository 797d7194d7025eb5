#pragma once
// An icon ad on its own object while it is shown, blinked off for half a second every 8 seconds.

#include "platform/scene/Coroutine.h"
#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Zelk_IconAd : public sky::Behaviour {
    SKY_COMPONENT(Zelk_IconAd, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<Zelk_IconAd>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int sceneIndex = 0;

private:
    sky::Coroutine IconCycle();
};

}  // namespace skyline
