#pragma once
// An interstitial each time its object is shown.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class SelectionSceneAds : public sky::Behaviour {
    SKY_COMPONENT(SelectionSceneAds, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<SelectionSceneAds>& t);

    void OnEnable() override;

    AdPlacement placeholderName = AdPlacement::Default;
};

}  // namespace skyline
